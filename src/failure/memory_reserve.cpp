#include "failure/memory_reserve.h"

#include <cstddef>
#include <cstdlib>
#include <new>

namespace korvanth {

namespace {

// Far more than the exception, the report and closing the destinations take; above
// the C library's threshold for a mapping of its own, so that giving it back returns
// the address space itself, whatever the heap has become.
constexpr std::size_t reserveBytes = 256 * 1024;

void* reserve = nullptr;

// The first failed allocation gives the reserve back and fails at once, rather than
// try again and go on with nothing held back for the report. A failure after that one
// is an ordinary bad_alloc.
void giveBackTheReserve() {
    std::free(reserve);
    reserve = nullptr;
    std::set_new_handler(nullptr);
    throw std::bad_alloc();
}

}  // namespace

bool holdMemoryReserve() {
    // Taken from the C library, not operator new, whose failure is the handler's to see.
    reserve = std::malloc(reserveBytes);
    if (reserve == nullptr) return false;
    std::set_new_handler(giveBackTheReserve);
    return true;
}

}  // namespace korvanth

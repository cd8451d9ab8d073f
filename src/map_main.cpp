// korvanth-map: draws the hex maps of a listing written by korvanth and exports its data.
#include <unistd.h>

#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "map_program/map_command.h"
#include "platform/signals.h"
#include "platform/standard_descriptors.h"

namespace {

// Memory kept back from the start and given up when an allocation fails, so that the
// exception that carries the failure, the clean-up and the report of it still find some.
constexpr std::size_t reserveBytes = 64 * 1024;
void* reserve = nullptr;

void onNoMemory() {
    if (reserve == nullptr) {
        // Given up already, or never had: not even the exception would find memory, so
        // the report is written as it stands.
        constexpr char report[] = "korvanth-map: out of memory\n";
        [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, report, sizeof report - 1);
        _exit(1);
    }
    std::free(reserve);
    reserve = nullptr;
    throw std::bad_alloc();
}

}  // namespace

int main(int argc, char** argv) {
    if (!korvanth::fillClosedStandardDescriptors()) return 1;
    reserve = std::malloc(reserveBytes);
    std::set_new_handler(onNoMemory);
    // A conversion that is asked to stop removes what it has begun before it ends.
    korvanth::installSignalHandlers();
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return korvanth::runMapCommand(arguments, KORVANTH_VERSION);
}

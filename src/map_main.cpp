// korvanth-map: draws the hex maps of a listing written by korvanth and exports its data.
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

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

// A conversion holds some megabytes at once (the quadrant read back, then every file's
// text until the folder is committed) and touches each page of them once: with the
// allocator's defaults those are about 1,100 page faults, a third of a conversion's time,
// and every large text that grows is mapped anew and unmapped again. So the heap grows
// in one large step, in which large blocks are made too, freed memory stays for the next
// text, and the step is asked for in huge pages, where the system gives them when asked
// (Linux's transparent huge pages, "madvise"): one fault then makes 2 MiB. Measured on
// nine sectors: 1,086 faults became about 290, and the conversion took 0.84 times as
// long (tmpfs, 60 alternated pairs); the keeping alone, without huge pages, 1,036 faults
// and 0.96 times.
constexpr std::size_t heapStep = 16 * 1024 * 1024;
constexpr std::uintptr_t hugePage = 2 * 1024 * 1024;

// Volatile: a block that is never read would otherwise not be asked for at all.
void* volatile beforeHugePages = nullptr;

void growHeapInOneStep() {
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(2 * heapStep));
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(4 * heapStep));
    // A block of the step makes the heap grow by it now; freed, it is kept, as the trim
    // threshold is above it. The allocator writes only at its two ends, and a huge page is
    // made only where no small page was before. Where the address space is too small for
    // the step, the heap grows as it comes.
    void* probe = std::malloc(heapStep);
    if (probe == nullptr) return;
    const auto grown = reinterpret_cast<std::uintptr_t>(probe);
    const auto start = (grown + hugePage - 1) & ~(hugePage - 1);
    const auto end = reinterpret_cast<std::uintptr_t>(sbrk(0)) & ~(hugePage - 1);
    std::free(probe);
    // A block from anywhere but the top of the program's heap (a checking tool's own
    // allocator, or a mapping when the heap could not grow) leaves the heap as it is.
    if (end <= start || end - grown > 2 * heapStep) return;
    // Only a wish: where huge pages are not to be had, all stays in small ones.
    ::madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
    // The heap up to the first whole huge page is taken by a block that is never used, so
    // that what the conversion asks for next starts in huge pages; untouched, it costs
    // no memory.
    beforeHugePages = std::malloc(start - grown - 2 * sizeof(void*));
}

}  // namespace

int main(int argc, char** argv) {
    if (!korvanth::fillClosedStandardDescriptors()) return 1;
    growHeapInOneStep();
    reserve = std::malloc(reserveBytes);
    std::set_new_handler(onNoMemory);
    // A conversion that is asked to stop removes what it has begun before it ends.
    korvanth::installSignalHandlers();
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return korvanth::runMapCommand(arguments, KORVANTH_VERSION);
}

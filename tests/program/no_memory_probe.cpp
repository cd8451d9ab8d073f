// Preloaded into the program to stand for a machine without memory to spare: the
// program's start-up allocation fails politely. Where the C++ runtime is a shared
// library its nothrow operator new is replaced; a program that carries the runtime in
// itself calls that one directly, so there the C library's malloc refuses the size of
// that allocation instead.
#include <cstddef>
#include <new>

#include "control/program_driver.h"

#ifdef KORVANTH_STATIC_RUNTIME
extern "C" void* __libc_malloc(std::size_t size);

extern "C" void* malloc(std::size_t size) {
    return size == sizeof(korvanth::Program) ? nullptr : __libc_malloc(size);
}
#else
void* operator new(std::size_t, const std::nothrow_t&) noexcept { return nullptr; }
#endif

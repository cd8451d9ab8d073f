// Preloaded into the program to stand for a machine without memory to spare: every
// allocation that may fail politely does.
#include <cstddef>
#include <new>

void* operator new(std::size_t, const std::nothrow_t&) noexcept { return nullptr; }

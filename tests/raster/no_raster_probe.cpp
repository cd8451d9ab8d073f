// A preload that stands for a machine without librsvg: every dlopen of it fails, as it
// does where the package is not installed.
#include <dlfcn.h>

#include <cstring>

extern "C" void* dlopen(const char* file, int mode) {
    using Open = void* (*)(const char*, int);
    static const Open real = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "dlopen"));
    if (file != nullptr && std::strstr(file, "librsvg") != nullptr) return nullptr;
    return real(file, mode);
}

// A failed property ends the run with a message, so that the fuzzer keeps the input.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace korvanth {

inline void fuzzCheck(bool holds, const char* property) {
    if (!holds) {
        std::fprintf(stderr, "property broken: %s\n", property);
        std::abort();
    }
}

}  // namespace korvanth

#include "common/digit_text.h"

#include <charconv>

namespace korvanth {

char* putLongMagnitude(char* at, std::uint64_t magnitude) {
    return std::to_chars(at, at + 20, magnitude).ptr;
}

}  // namespace korvanth

// The bit patterns of floats and doubles, as std::bit_cast gives them; Emscripten's C++
// library does not have std::bit_cast yet.
#pragma once

#include <cstdint>
#include <cstring>

namespace korvanth {

inline std::uint32_t floatBits(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

inline float floatFromBits(std::uint32_t bits) {
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

inline std::uint64_t doubleBits(double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

inline double doubleFromBits(std::uint64_t bits) {
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

/// 2^exponent, for an exponent of a normal double (-1022 to 1023).
inline double powerOfTwo(int exponent) {
    return doubleFromBits(static_cast<std::uint64_t>(exponent + 1023) << 52);
}

}  // namespace korvanth

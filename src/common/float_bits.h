// The bit patterns of floats and doubles, as std::bit_cast gives them; Emscripten's C++
// library does not have std::bit_cast yet.
#pragma once

#include <cstdint>
#include <cstring>

namespace korvanth {

/// The value whose bit pattern is `from`'s, as std::bit_cast gives it.
template <typename To, typename From>
To bitCast(From from) {
    static_assert(sizeof(To) == sizeof(From), "a bit pattern keeps its size");
    To to{};
    std::memcpy(&to, &from, sizeof to);
    return to;
}

/// 2^exponent, for an exponent of a normal double (-1022 to 1023).
inline double powerOfTwo(int exponent) {
    return bitCast<double>(static_cast<std::uint64_t>(exponent + 1023) << 52);
}

}  // namespace korvanth

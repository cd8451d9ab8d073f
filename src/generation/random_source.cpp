#include "generation/random_source.h"

#include "common/float_bits.h"

namespace korvanth {

namespace {

constexpr std::uint64_t multiplier = 16598013;  // hexadecimal FD43FD
constexpr std::uint64_t increment = 12820163;   // hexadecimal C39EC3
constexpr std::uint32_t stateMask = 0xFFFFFF;   // the state is 24 bits: modulus 2^24
constexpr float stateCount = 16777216.0f;       // 2^24

}  // namespace

std::uint32_t nextState(RandomSource& source) {
    source.generatorState =
        static_cast<std::uint32_t>((source.generatorState * multiplier + increment) & stateMask);
    return source.generatorState;
}

float draw(RandomSource& source) {
    return static_cast<float>(nextState(source)) / stateCount;  // exact: 24 bits
}

void seedFromTimeOfDay(RandomSource& source, TimeOfDay time) {
    const int hundredthsSinceMidnight =
        ((time.hours * 60 + time.minutes) * 60 + time.seconds) * 100 + time.hundredths;
    // The count is below 2^24, so it is exact in float; the quotient is rounded once.
    const float t = static_cast<float>(hundredthsSinceMidnight) / 100.0f;
    const std::uint64_t bits = bitCast<std::uint64_t>(static_cast<double>(t));
    const std::uint32_t mixed = static_cast<std::uint32_t>(((bits >> 48) ^ (bits >> 32)) & 0xFFFF);
    source.generatorState = (source.generatorState & 0xFF) | (mixed << 8);
}

}  // namespace korvanth

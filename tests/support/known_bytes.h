// Test data for writes and reads that must arrive whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace korvanth::testing {

/// Bytes that differ from their neighbours, so a lost, doubled or shifted block shows.
inline std::string knownBytes(std::size_t count) {
    std::string bytes(count, '\0');
    std::uint32_t state = 12345;
    for (char& byte : bytes) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<char>(state >> 24);
    }
    return bytes;
}

}  // namespace korvanth::testing

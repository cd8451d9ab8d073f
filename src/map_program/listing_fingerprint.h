// A listing's fingerprint, by which a campaign names the listing it belongs to.
#pragma once

#include <string>
#include <string_view>

namespace korvanth {

/// The SHA-256 of `bytes` in 64 lower-case hexadecimal digits, as sha256sum prints it.
std::string listingSha256(std::string_view bytes);

}  // namespace korvanth

// Small text helpers shared by the picture and data writers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace korvanth {

/// Appends `text` with the characters that XML and HTML reserve written as entities.
void appendEscaped(std::string& out, std::string_view text);

/// Appends a whole number in decimal.
void appendInteger(std::string& out, std::int64_t value);

/// Appends a coordinate with one decimal: "123.4", "-0.5".
void appendTenths(std::string& out, double value);

/// Appends a length with up to four decimals, for the few that tenths would put out of step.
void appendPrecise(std::string& out, double value);

/// Appends the shortest decimal text that reads back as the same float: "812.5", "12345680".
void appendFloat(std::string& out, float value);

}  // namespace korvanth

// How a single-precision number is written: the seven-digit number text, the number
// item with its sign position and trailing blank, and the nine-place numeric field.
// Rounding is half up on the float's exact value.
#pragma once

#include <string>

namespace korvanth {

/// Seven significant digits, fixed or exponent form: "12.25", ".05", "1.234568E+07".
std::string numberText(float value);

/// Sign position ("-" or a blank), the number text, one blank: " 12 ", "-3 ".
std::string numberItem(float value);

/// The "#########" field: rounded to a whole number, right-aligned in nine places,
/// "%" and the whole text when it does not fit.
std::string numericFieldText(float value);

}  // namespace korvanth

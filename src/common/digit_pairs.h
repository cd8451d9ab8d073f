// "00" to "99", two characters each: the writers of numbers put their digits in two at a
// time, without a division for each digit.
#pragma once

namespace korvanth {

inline constexpr char digitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

}  // namespace korvanth

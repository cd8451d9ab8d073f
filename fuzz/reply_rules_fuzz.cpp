// Any bytes as a typed reply: the number and text rules must not crash or hang, must
// be deterministic, and must agree with the C library wherever both read a decimal.
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "control/reply_rules.h"
#include "fuzz_check.h"

namespace korvanth {
namespace {

bool sameReply(const NumberReply& a, const NumberReply& b) {
    return a.outcome == b.outcome &&
           std::bit_cast<std::uint32_t>(a.value) == std::bit_cast<std::uint32_t>(b.value);
}

// strtof reads the same decimal notation once blanks are gone and D is E; only the
// letters E and D keep it off its hexadecimal, infinity and NaN forms.
std::optional<std::string> plainDecimal(std::string_view reply) {
    std::string text;
    for (char c : reply) {
        if (c == ' ') continue;
        if (c == 'd' || c == 'D') c = 'e';
        const bool allowed =
            (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E';
        if (!allowed) return std::nullopt;
        text.push_back(c);
    }
    if (text.empty()) return std::nullopt;
    return text;
}

void checkAgainstStrtof(std::string_view reply, const NumberReply& number) {
    const std::optional<std::string> text = plainDecimal(reply);
    if (!text) return;
    char* end = nullptr;
    const float expected = std::strtof(text->c_str(), &end);
    const bool whole = end == text->c_str() + text->size();
    switch (number.outcome) {
        case NumberReply::Outcome::Value:
            // Both round once to the nearest float, denormals included; -0 reads as 0.
            fuzzCheck(whole && number.value == expected, "an accepted decimal has strtof's value");
            break;
        case NumberReply::Outcome::Overflow:
            fuzzCheck(whole && std::isinf(expected), "an overflow is one for strtof too");
            break;
        case NumberReply::Outcome::Refused:
            fuzzCheck(!whole, "a refused decimal is one strtof cannot read whole");
            break;
    }
}

}  // namespace
}  // namespace korvanth

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace korvanth;
    const std::string_view reply(reinterpret_cast<const char*>(data), size);

    const NumberReply number = parseNumberReply(reply);
    if (number.outcome == NumberReply::Outcome::Value) {
        fuzzCheck(std::isfinite(number.value), "a number reply's value is finite");
    }
    fuzzCheck(sameReply(number, parseNumberReply(reply)), "a number reply reads the same twice");
    checkAgainstStrtof(reply, number);

    const std::optional<std::string> text = parseTextReply(reply);
    const std::optional<std::string> again = parseTextReply(reply);
    fuzzCheck(text.has_value() == again.has_value() && (!text || *text == *again),
              "a text reply reads the same twice");
    if (text) {
        // No longer than what was typed, so a reply within the editor's 255 stays within.
        fuzzCheck(text->size() <= size, "a text is no longer than its reply");
        fuzzCheck(reply.find(*text) != std::string_view::npos, "a text is a piece of its reply");
    }
    return 0;
}

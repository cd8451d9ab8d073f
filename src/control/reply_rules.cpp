/*
 * Turns one typed reply into a float or a text, or says why it cannot be read. A number loses its
 * blanks, then goes by its first character to the ampersand path or the decimal path; both check
 * the whole form first and leave the rounding to the readers of common/float_text.h. A text keeps
 * its inner blanks and is judged by its quotes and commas. Nothing here throws on a bad reply or
 * asks again: the outcome tells the caller.
 */
#include "control/reply_rules.h"

#include <utility>

#include "common/float_text.h"

namespace korvanth {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isOctalDigit(char c) { return c >= '0' && c <= '7'; }
bool isHexDigit(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

NumberReply refused() { return {NumberReply::Outcome::Refused, 0}; }
NumberReply overflow() { return {NumberReply::Outcome::Overflow, 0}; }
NumberReply valueOf(float value) {
    // -0 reads as plain 0.
    return {NumberReply::Outcome::Value, value == 0 ? 0.0f : value};
}

// Blanks between the characters of a number do not count, so they go first.
std::string withoutBlanks(std::string_view reply) {
    std::string text;
    for (char c : reply) {
        // Only the space is dropped, so "1 2 E 3" reads as 12E3, while a tab stays in and gets the
        // number refused.
        if (c != ' ') {
            text.push_back(c);
        }
    }
    return text;
}

// Hexadecimal digits go to the float in one correctly rounded step.
NumberReply hexValue(std::string_view digits) {
    const FloatReading reading = readHexWhole(digits);
    if (reading.outcome == FloatReading::Outcome::Overflow) return overflow();
    if (reading.outcome != FloatReading::Outcome::Value) return refused();
    return valueOf(reading.value);
}

// Octal is regrouped into hexadecimal digits, three bits at a time into four, so that
// a value of any length is still rounded only once.
NumberReply octalValue(std::string_view digits) {
    std::string bits;
    for (char c : digits) {
        const int digit = c - '0';
        bits.push_back((digit & 4) ? '1' : '0');
        bits.push_back((digit & 2) ? '1' : '0');
        bits.push_back((digit & 1) ? '1' : '0');
    }
    // The zeros go in front, where they leave the value alone, and the outer remainder adds none
    // when the length already fits. For &17 the bits 001111 get two zeros, giving 00001111, then
    // 0F, which is 15.
    bits.insert(0, (4 - bits.size() % 4) % 4, '0');
    std::string hex;
    for (std::size_t at = 0; at < bits.size(); at += 4) {
        int nibble = 0;
        for (std::size_t bit = at; bit < at + 4; ++bit) {
            nibble = nibble * 2 + (bits[bit] - '0');
        }
        hex.push_back("0123456789ABCDEF"[nibble]);
    }
    return hexValue(hex);
}

// Expects the ampersand still in front. Without H or O the digits are octal, and a bare "&", "&H"
// or "&O" is refused. A sign is not a digit here, so "&H-1" is refused too.
NumberReply ampersandNumber(std::string_view text) {
    text.remove_prefix(1);
    bool hex = false;
    if (!text.empty() && upper(text.front()) == 'H') {
        hex = true;
        text.remove_prefix(1);
    } else if (!text.empty() && upper(text.front()) == 'O') {
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return refused();
    }
    // The digits must be checked before the conversion, because octalValue subtracts '0' from each
    // character without looking at it.
    for (char c : text) {
        if (hex ? !isHexDigit(c) : !isOctalDigit(c)) {
            return refused();
        }
    }
    return hex ? hexValue(text) : octalValue(text);
}

// The parts of a decimal number as views into the parsed text, which must outlive them.
struct DecimalShape {
    bool valid = false;
    bool negative = false;
    std::string_view integerDigits;
    std::string_view fractionDigits;
    bool exponentNegative = false;
    std::string_view exponentDigits;
};

// Cuts the leading digits off the caller's view, so that the next step starts right after them;
// the result may be empty.
std::string_view takeDigits(std::string_view& text) {
    std::size_t count = 0;
    while (count < text.size() && isDigit(text[count])) {
        ++count;
    }
    const std::string_view digits = text.substr(0, count);
    text.remove_prefix(count);
    return digits;
}

// Takes one sign at most and returns true for a minus. In "--5" the second minus stays and makes
// the number invalid.
bool takeSign(std::string_view& text) {
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        const bool negative = text.front() == '-';
        text.remove_prefix(1);
        return negative;
    }
    return false;
}

DecimalShape decimalShape(std::string_view text) {
    DecimalShape shape;
    shape.negative = takeSign(text);
    shape.integerDigits = takeDigits(text);
    if (!text.empty() && text.front() == '.') {
        text.remove_prefix(1);
        shape.fractionDigits = takeDigits(text);
    }
    // One side of the point may be empty but not both: "5." and ".5" pass, "." does not. The early
    // returns leave valid at false.
    if (shape.integerDigits.empty() && shape.fractionDigits.empty()) {
        return shape;
    }
    if (!text.empty() && (upper(text.front()) == 'E' || upper(text.front()) == 'D')) {
        text.remove_prefix(1);
        shape.exponentNegative = takeSign(text);
        shape.exponentDigits = takeDigits(text);
        if (shape.exponentDigits.empty()) {
            return shape;
        }
    }
    // Anything left over refuses the whole reply, as the ".3" of "1.2.3" does.
    shape.valid = text.empty();
    return shape;
}

NumberReply decimalNumber(std::string_view text) {
    const DecimalShape shape = decimalShape(text);
    if (!shape.valid) {
        return refused();
    }
    // The number is rebuilt in one plain form: no plus signs, a point in every case, and e for
    // either exponent letter. "+1.5D+3" becomes "1.5e3".
    std::string cleaned;
    if (shape.negative) {
        cleaned.push_back('-');
    }
    cleaned.append(shape.integerDigits);
    cleaned.push_back('.');
    cleaned.append(shape.fractionDigits);
    if (!shape.exponentDigits.empty()) {
        cleaned.push_back('e');
        if (shape.exponentNegative) {
            cleaned.push_back('-');
        }
        cleaned.append(shape.exponentDigits);
    }
    // The decimal text is rounded straight to the nearest float, never through a double,
    // whatever the locale; a value too small for a float is zero.
    const FloatReading reading = readDecimalFloat(cleaned);
    if (reading.outcome == FloatReading::Outcome::Overflow) return overflow();
    if (reading.outcome != FloatReading::Outcome::Value) return refused();
    return valueOf(reading.value);
}

}  // namespace

NumberReply parseNumberReply(std::string_view reply) {
    const std::string text = withoutBlanks(reply);
    // Enter alone is therefore a value, not a refusal.
    if (text.empty()) {
        return valueOf(0);
    }
    if (text.front() == '&') {
        return ampersandNumber(text);
    }
    return decimalNumber(text);
}

TextReply readTextReply(std::string_view reply) {
    const std::size_t start = reply.find_first_not_of(' ');
    if (start == std::string_view::npos) {
        return {};
    }
    reply.remove_prefix(start);
    if (reply.front() == '"') {
        reply.remove_prefix(1);
        // Quotes are looked at before commas, so a comma between them is plain text. Without a
        // closing quote everything to the end is kept, trailing blanks included.
        const std::size_t closing = reply.find('"');
        if (closing == std::string_view::npos) {
            return {TextReply::Outcome::Text, std::string(reply)};
        }
        const std::string_view after = reply.substr(closing + 1);
        if (after.find_first_not_of(' ') != std::string_view::npos) {
            // A comma after the quotes is one outside them.
            return {after.find(',') != std::string_view::npos ? TextReply::Outcome::CommaOutsideQuotes
                                                              : TextReply::Outcome::TextAfterClosingQuote,
                    {}};
        }
        return {TextReply::Outcome::Text, std::string(reply.substr(0, closing))};
    }
    if (reply.find(',') != std::string_view::npos) {
        return {TextReply::Outcome::CommaOutsideQuotes, {}};
    }
    // The first character is known not to be blank, so the search for the last one always finds
    // something.
    return {TextReply::Outcome::Text, std::string(reply.substr(0, reply.find_last_not_of(' ') + 1))};
}

std::optional<std::string> parseTextReply(std::string_view reply) {
    TextReply read = readTextReply(reply);
    // Both kinds of refusal become the same empty result; a caller that needs the reason uses
    // readTextReply.
    if (read.outcome != TextReply::Outcome::Text) return std::nullopt;
    return std::move(read.text);
}

}  // namespace korvanth

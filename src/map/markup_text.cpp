#include "map/markup_text.h"

#include <cmath>

#include "common/float_text.h"

namespace korvanth {

void appendEscaped(std::string& out, std::string_view text) {
    for (char character : text) {
        switch (character) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += character;
        }
    }
}

TextBatch beginBatch(std::string& out, std::string& room) {
    TextBatch batch = beginBatch(out, room.data(), room.size());
    batch.ownRoom = &room;
    return batch;
}

void makeRoomSlowly(TextBatch& batch, std::size_t bytes) {
    appendBatch(batch);
    if (batch.ownRoom == nullptr || batch.ownRoom->size() >= bytes) return;
    batch.ownRoom->resize(bytes);
    batch.room = batch.at = batch.ownRoom->data();
    batch.end = batch.room + bytes;
}

void appendJsonText(std::string& out, std::string_view text, JsonPlace place) {
    const auto appendCode = [&out](unsigned code) {
        out += "\\u";
        for (const int shift : {12, 8, 4, 0}) out += "0123456789abcdef"[(code >> shift) & 15];
    };
    const bool script = place == JsonPlace::Script;
    out += '"';
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char character = text[at];
        const auto code = static_cast<unsigned char>(character);
        if (code < 0x20 || (script && (character == '<' || character == '>' || character == '&'))) {
            appendCode(code);
            continue;
        }
        // U+2028 and U+2029 are E2 80 A8 and E2 80 A9 in UTF-8.
        if (script && code == 0xE2 && at + 2 < text.size() && text[at + 1] == '\x80' &&
            (text[at + 2] == '\xA8' || text[at + 2] == '\xA9')) {
            appendCode(text[at + 2] == '\xA8' ? 0x2028 : 0x2029);
            at += 2;
            continue;
        }
        if (character == '"' || character == '\\') out += '\\';
        out += character;
    }
    out += '"';
}

void appendTenths(std::string& out, double value) {
    char buffer[tenthsRoom];
    out.append(buffer, static_cast<std::size_t>(putTenths(buffer, nearestInteger(value * 10)) - buffer));
}

void appendPrecise(std::string& out, double value) {
    const std::int64_t tenThousandths = nearestInteger(value * 10000);
    const std::int64_t magnitude = tenThousandths < 0 ? -tenThousandths : tenThousandths;
    if (tenThousandths < 0) out += '-';
    appendWholeNumber(out, magnitude / 10000);
    std::int64_t fraction = magnitude % 10000;
    if (fraction == 0) return;
    out += '.';
    for (std::int64_t place = 1000; fraction != 0; place /= 10) {
        out += static_cast<char>('0' + fraction / place);
        fraction %= place;
    }
}

void appendFloat(std::string& out, float value) {
    // The exports' counts are whole numbers of a few digits, whose shortest text is their
    // digits: below 100000 the fixed form is never longer than the exponent form, five
    // characters at least ("1e+05"), so they need not go through the general search.
    // Negative zero, with its sign, goes there too.
    if (value >= 0 && value < 100000.0f && value == std::trunc(value) && !std::signbit(value)) {
        appendWholeNumber(out, static_cast<std::int64_t>(value));
        return;
    }
    out += shortestFloatText(value);
}

}  // namespace korvanth

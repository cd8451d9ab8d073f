// Small text helpers shared by the picture and data writers.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "common/digit_text.h"

namespace korvanth {

/// Appends `text` with the characters that XML and HTML reserve written as entities.
void appendEscaped(std::string& out, std::string_view text);

/// Where a JSON text goes: a file of its own, or inside an HTML <script> element, where
/// "</script>" or "<!--" would end or change the element and U+2028 and U+2029 end a
/// line of older scripts.
enum class JsonPlace { File, Script };

/// Appends `text` as a JSON string: quoted, with quotes, backslashes and control
/// characters escaped; in a script also <, > and & (as \u003c and so on) and U+2028/9.
void appendJsonText(std::string& out, std::string_view text, JsonPlace place = JsonPlace::File);

/// The nearest whole number, halves away from zero, as std::llround gives it.
inline std::int64_t nearestInteger(double value) {
    // Within 2^52 the fraction left by truncation is exact, so comparing it with one half
    // decides as llround does, without the call into the maths library that llround is.
    constexpr double exactBelow = 4503599627370496.0;
    if (!(value > -exactBelow && value < exactBelow)) return std::llround(value);
    std::int64_t whole = static_cast<std::int64_t>(value);
    const double fraction = value - static_cast<double>(whole);
    if (fraction >= 0.5) ++whole;
    if (fraction <= -0.5) --whole;
    return whole;
}

/// Text put together in a room of its own and appended to `out` a batch at a time: the
/// pieces go in with no call for each, and the output grows by a batch instead of by a
/// piece, which costs more than making the pieces.
struct TextBatch {
    std::string* out = nullptr;
    char* room = nullptr;  // where the batch is put together
    char* end = nullptr;   // the end of the room
    char* at = nullptr;    // where the next character goes
    std::string* ownRoom =
        nullptr;  // the string the room is, which widens for a large piece; null: fixed room
};

/// A batch into `out` put together in `size` bytes at `room`, a buffer of the caller's.
inline TextBatch beginBatch(std::string& out, char* room, std::size_t size) {
    return {&out, room, room + size, room, nullptr};
}

/// A batch into `out` put together in the characters of `room`, which widens for a piece
/// larger than it.
TextBatch beginBatch(std::string& out, std::string& room);

/// Appends what the batch holds to its output and begins the next batch.
inline void appendBatch(TextBatch& batch) {
    batch.out->append(batch.room, static_cast<std::size_t>(batch.at - batch.room));
    batch.at = batch.room;
}

/// Appends the batch and widens a room of its own to `bytes`, for makeRoom.
void makeRoomSlowly(TextBatch& batch, std::size_t bytes);

/// Makes sure that `bytes` more can be put at the batch's place, appending the batch so far
/// when they might not fit. A fixed room must hold them.
inline void makeRoom(TextBatch& batch, std::size_t bytes) {
    if (static_cast<std::size_t>(batch.end - batch.at) < bytes) makeRoomSlowly(batch, bytes);
}

/// Room for the text of any number of tenths, its sign included.
inline constexpr std::size_t tenthsRoom = 23;
/// Puts `text` at `at` and gives the end of it.
inline char* putText(char* at, std::string_view text) {
    std::memcpy(at, text.data(), text.size());
    return at + text.size();
}

/// Puts `tenths` as a decimal with one place, the place left out when it is 0 ("12.5",
/// "-3", "0.5"), at `at`, and gives the end of it: a caller that puts several numbers
/// together appends them at once.
inline char* putTenths(char* at, std::int64_t tenths) {
    if (tenths < 0) *at++ = '-';
    const std::uint64_t magnitude = magnitudeOf(tenths);
    at = putMagnitude(at, magnitude / 10);
    if (const auto tenth = static_cast<char>(magnitude % 10); tenth != 0) {
        *at++ = '.';
        *at++ = static_cast<char>('0' + tenth);
    }
    return at;
}

/// Appends a coordinate with one decimal: "123.4", "-0.5".
void appendTenths(std::string& out, double value);

/// Appends a length with up to four decimals, for the few that tenths would put out of step.
void appendPrecise(std::string& out, double value);

/// Appends the shortest decimal text that reads back as the same float: "812.5", "12345680".
void appendFloat(std::string& out, float value);

}  // namespace korvanth

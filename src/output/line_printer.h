// The lines of the listing and the report, each described once as its items, as a print
// statement names them. The line printer lays a line out whole where no print rule can
// act inside it, which is nearly every line, and else prints it item by item through the
// print rules; the bytes are the same either way.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>

#include "layout/listing_layout.h"
#include "layout/short_number_text.h"
#include "output/line_room.h"
#include "output/output_channel.h"
#include "platform/signals.h"

namespace korvanth {

enum class LineItemKind : std::uint8_t {
    Tab,           // to `column`
    Text,          // `text`
    Number,        // `value`: a number item, or a numeric field after NumericField
    NumericField,  // the numbers after it, up to the line's end, fill nine-place fields
};

struct LineItem {
    LineItemKind kind = LineItemKind::Text;
    std::int16_t column = 0;
    float value = 0;
    std::string_view text = "";  // never null: it is copied from with memcpy
};

constexpr LineItem tabItem(std::int16_t column) { return {LineItemKind::Tab, column}; }
constexpr LineItem textItem(std::string_view text) { return {LineItemKind::Text, 0, 0, text}; }
constexpr LineItem valueItem(float value) { return {LineItemKind::Number, 0, value}; }
constexpr LineItem numericFieldItem() { return {LineItemKind::NumericField}; }

// ---- The line printer's own steps, for printLine below ---------------------------------

/// Room for the longest line laid out whole, a terrain line with the wormhole's name,
/// with some to spare; a longer one is printed item by item.
inline constexpr std::size_t laidOutRoom = 128;

/// Where a line is laid out: in place at the end of the disc file's held-back text, where
/// it then costs no copy, or else in `own`, the caller's laidOutRoom.
struct LineRoom {
    char* start;
    bool inPlace;
    int tabModulus;
};
LineRoom roomForLaidOutLine(OutputChannel& channel, char* own);

/// Prints the line laid out in `room` up to `end`, its line end included; false, with
/// nothing printed, when a print rule might act inside it. Inlined: nearly every line of
/// a listing ends here, and the call cost a fifth of a line's work.
[[gnu::always_inline]] inline bool printLaidOutLine(OutputChannel& channel, LineRoom room, const char* end) {
    const std::string_view line(room.start, static_cast<std::size_t>(end - room.start));
    if (!takesLaidOutLine(channelPrintState(channel), line)) return false;
    endIfSignalled();
    if (room.inPlace) {
        keepLineInPlace(channel, line.size());
    } else {
        writeText(channel, line);
    }
    return true;
}

/// Prints the items one by one through the print rules, then the line end.
void printItems(OutputChannel& channel, std::span<const LineItem> items);

[[gnu::always_inline]] inline char* putLineText(char* at, const char* end, std::string_view text) {
    if (text.size() > static_cast<std::size_t>(end - at)) return nullptr;
    std::memcpy(at, text.data(), text.size());
    return at + text.size();
}

/// A line being laid out: where the next item goes, and whether its numbers are in fields.
struct LayingOut {
    char* const start;
    const char* const end;
    const int tabModulus;
    char* at;
    bool inField = false;
};

/// Puts an item's characters; false when it is not a short number, a tab would have to
/// start a new line, or it does not fit.
[[gnu::always_inline]] inline bool layOutItem(LayingOut& line, const LineItem& item) {
    switch (item.kind) {
        case LineItemKind::Tab: {
            // A tab within the modulus goes to its column: one that the modulus would
            // turn, or that would start a new line, is left to the rules.
            const int column = static_cast<int>(line.at - line.start) + 1;
            if (item.column < column || item.column > line.tabModulus) return false;
            line.at = putLineText(line.at, line.end, blanks(item.column - column));
            break;
        }
        case LineItemKind::Text:
            line.at = putLineText(line.at, line.end, item.text);
            break;
        case LineItemKind::Number:
            if (static_cast<std::size_t>(line.end - line.at) < shortNumberRoom) return false;
            line.at = shortNumberText(item.value, line.inField, line.at);
            break;
        case LineItemKind::NumericField:
            line.inField = true;
            break;
    }
    return line.at != nullptr;
}

// ---- Printing a line --------------------------------------------------------------------

/// Prints the items as one statement, its line end after them; a noted signal ends the
/// program before the line is written.
template <std::size_t N>
[[gnu::always_inline]] inline void printLine(OutputChannel& channel, const std::array<LineItem, N>& items) {
    std::array<char, laidOutRoom> own;
    const LineRoom room = roomForLaidOutLine(channel, own.data());
    LayingOut line{room.start, room.start + laidOutRoom, room.tabModulus, room.start};
    // Item by item in the code itself, each with its kind and text known where the line
    // is described: the layout is then straight code, where a loop over the items would
    // cost more than the line's characters.
    const bool laidOut = [&]<std::size_t... at>(std::index_sequence<at...>) {
        return (layOutItem(line, items[at]) && ...);
    }
    (std::make_index_sequence<N>{});
    if (laidOut) {
        line.at = putLineText(line.at, line.end, lineEnd);
        if (line.at != nullptr && printLaidOutLine(channel, room, line.at)) return;
    }
    // The items go on in a copy: were their own place handed out, the compiler could no
    // longer see the layout's items as the constants they are.
    const std::array<LineItem, N> copy = items;
    printItems(channel, copy);
}

// ---- Lines of one shape -----------------------------------------------------------------

/// A template's head and tail are each moved whole, whatever their size: the head, its
/// numbers and the tail then still fit a laid-out line's room.
inline constexpr std::size_t templateHeadRoom = 32;
inline constexpr std::size_t templateShortTail = 16;  // a tail of up to this is moved as this
inline constexpr std::size_t templateTailRoom = 80;
inline constexpr std::size_t mostTemplateNumbers = 8;

/// A line whose items are all fixed but a run of numbers side by side, laid out once by
/// the rules of one tab modulus: each print then lays out only the numbers, between the
/// head and the tail.
struct LineTemplate {
    std::array<char, templateHeadRoom> head{};
    std::array<char, templateTailRoom> tail{};  // the items after the numbers, then the line end
    std::uint8_t headSize = 0;
    std::uint8_t tailSize = 0;
    std::uint8_t numberCount = 0;
    bool inField = false;
    int tabModulus = 0;  // 0: no template could be made, and the line is printed by printLine
};

/// The room a template's line needs at most: head, numbers (none wider than a field,
/// the last with a short number's room) and the tail as it is moved.
constexpr std::size_t templateLineRoom(const LineTemplate& shape) {
    return shape.headSize + shape.numberCount * fieldWidth + (shortNumberRoom - fieldWidth) +
           (shape.tailSize <= templateShortTail ? templateShortTail : templateTailRoom);
}

/// Lays out `items` but their `numberCount` numbers from `firstNumber` on, for rules of
/// `tabModulus`. A line whose numbers are followed by anything but texts, or that does
/// not fit the rooms, gets no template: where its tail starts would then depend on them.
template <std::size_t N>
LineTemplate makeLineTemplate(const std::array<LineItem, N>& items, std::size_t firstNumber,
                              std::size_t numberCount, int tabModulus) {
    LineTemplate shape;
    const std::size_t afterNumbers = firstNumber + numberCount;
    if (numberCount == 0 || numberCount > mostTemplateNumbers || afterNumbers > N) return shape;
    for (std::size_t at = firstNumber; at < afterNumbers; ++at) {
        if (items[at].kind != LineItemKind::Number) return shape;
    }
    LayingOut head{shape.head.data(), shape.head.data() + shape.head.size(), tabModulus, shape.head.data()};
    for (std::size_t at = 0; at < firstNumber; ++at) {
        if (!layOutItem(head, items[at])) return shape;
    }
    char* tail = shape.tail.data();
    const char* const tailEnd = tail + shape.tail.size();
    for (std::size_t at = afterNumbers; at < N && tail != nullptr; ++at) {
        if (items[at].kind != LineItemKind::Text) return shape;
        tail = putLineText(tail, tailEnd, items[at].text);
    }
    if (tail != nullptr) tail = putLineText(tail, tailEnd, lineEnd);
    if (tail == nullptr) return shape;
    shape.headSize = static_cast<std::uint8_t>(head.at - head.start);
    shape.tailSize = static_cast<std::uint8_t>(tail - shape.tail.data());
    shape.numberCount = static_cast<std::uint8_t>(numberCount);
    shape.inField = head.inField;
    if (templateLineRoom(shape) > laidOutRoom) return LineTemplate{};
    shape.tabModulus = tabModulus;
    return shape;
}

/// Prints `shape` with `values` for its numbers; false, with nothing printed, when the
/// template was not made for the channel's tab modulus or for as many numbers, a value
/// is no short number or a print rule might act inside the line. Inlined, with the count
/// known: the numbers are then laid out in straight code.
template <std::size_t K>
[[gnu::always_inline]] inline bool printTemplateLine(OutputChannel& channel, const LineTemplate& shape,
                                                     const std::array<float, K>& values) {
    std::array<char, laidOutRoom> own;
    const LineRoom room = roomForLaidOutLine(channel, own.data());
    if (room.tabModulus != shape.tabModulus || K != shape.numberCount) return false;
    // Whole moves of fixed size: what lands beyond the head is overwritten by the numbers,
    // and what lands beyond the tail does not belong to the line.
    std::memcpy(room.start, shape.head.data(), templateHeadRoom);
    char* at = room.start + shape.headSize;
    // The numbers' kind is the template's: each kind is laid out in code of its own.
    const auto putNumbers = [&](auto inField) {
        for (const float value : values) {
            at = shortNumberText(value, inField, at);
            if (at == nullptr) return false;
        }
        return true;
    };
    if (!(shape.inField ? putNumbers(std::true_type{}) : putNumbers(std::false_type{}))) return false;
    if (shape.tailSize <= templateShortTail) {
        std::memcpy(at, shape.tail.data(), templateShortTail);
    } else {
        std::memcpy(at, shape.tail.data(), templateTailRoom);
    }
    return printLaidOutLine(channel, room, at + shape.tailSize);
}

/// Prints the line that `describe()` gives, as printLine does, from `shape` when it was
/// made from those items for the channel's tab modulus; `values` are their numbers. The
/// items are described only when the template cannot print the line.
template <std::size_t K, typename Describe>
[[gnu::always_inline]] inline void printFromTemplate(OutputChannel& channel, const LineTemplate& shape,
                                                     const std::array<float, K>& values, Describe describe) {
    if (printTemplateLine(channel, shape, values)) return;
    // Out of the way of the template's path, which then needs no room of its own.
    [&]() __attribute__((noinline)) { printLine(channel, describe()); }
    ();
}

}  // namespace korvanth

#include "output/line_printer.h"

#include "output/channel_print.h"
#include "output/line_room.h"
#include "platform/signals.h"

namespace korvanth {

LineRoom roomForLaidOutLine(OutputChannel& channel, char* own) {
    char* const inPlace = roomForLine(channel, laidOutRoom);
    return {inPlace != nullptr ? inPlace : own, inPlace != nullptr,
            channelPrintState(channel).rules.tabModulus};
}

bool printLaidOutLine(OutputChannel& channel, LineRoom room, const char* end) {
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

void printItems(OutputChannel& channel, std::span<const LineItem> items) {
    for (const LineItem& item : items) {
        switch (item.kind) {
            case LineItemKind::Tab:
                tabTo(channel, item.column);
                break;
            case LineItemKind::Text:
                printText(channel, item.text);
                break;
            case LineItemKind::Number:
                printNumber(channel, item.value);
                break;
            case LineItemKind::NumericField:
                beginNumericField(channel);
                break;
        }
    }
    endLine(channel);
}

}  // namespace korvanth

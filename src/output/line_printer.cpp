#include "output/line_printer.h"

#include "output/channel_print.h"
#include "output/line_room.h"

namespace korvanth {

LineRoom roomForLaidOutLine(OutputChannel& channel, char* own) {
    char* const inPlace = roomForLine(channel, laidOutRoom);
    return {inPlace != nullptr ? inPlace : own, inPlace != nullptr,
            channelPrintState(channel).rules.tabModulus};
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

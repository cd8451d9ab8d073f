#include "output/channel_print.h"

#include <algorithm>
#include <string>

#include "platform/signals.h"

namespace korvanth {

// The items of a statement are rendered into the channel's line, which goes on whole at
// the statement's end. The line end is also the place where a signal can end the program
// in order: a line is either written whole or not begun.

void printText(OutputChannel& channel, std::string_view text) {
    printText(channelPrintState(channel), text, channel.line);
}

void printNumber(OutputChannel& channel, float value) {
    printNumber(channelPrintState(channel), value, channel.line);
}

void tabTo(OutputChannel& channel, std::int16_t column) {
    tabTo(channelPrintState(channel), column, channel.line);
}

void beginNumericField(OutputChannel& channel) { beginNumericField(channelPrintState(channel)); }

void endLine(OutputChannel& channel) {
    endLine(channelPrintState(channel), channel.line);
    endIfSignalled();
    writeText(channel, channel.line);
    channel.line.clear();
}

void printEmptyLines(OutputChannel& channel, int count) {
    if (count <= 0) return;
    endLine(channel);
    // The first line end finishes the statement and leaves the state in the first column,
    // which a line end alone leaves as it is: the others go on together.
    for (int left = count - 1; left > 0;) {
        const int together = std::min(left, mostLineEnds);
        endIfSignalled();
        writeText(channel, lineEnds(together));
        left -= together;
    }
}

}  // namespace korvanth

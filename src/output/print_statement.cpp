#include "output/print_statement.h"

#include <string>

#include "platform/signals.h"

namespace korvanth {

namespace {

// An item is rendered straight into the disc file's held-back text; for the printer it
// goes to the device at once. Every item is also a place where a signal can end the
// program in order.
template <typename Render>
void printItem(OutputChannel& channel, Render render) {
    endIfSignalled();
    if (std::string* heldBack = heldBackText(channel)) {
        settleHeldBack(channel);
        render(channelPrintState(channel), *heldBack);
        return;
    }
    static std::string bytes;
    bytes.clear();
    render(channelPrintState(channel), bytes);
    writeText(channel, bytes);
}

}  // namespace

void printText(OutputChannel& channel, std::string_view text) {
    printItem(channel, [text](PrintState& state, std::string& out) { printText(state, text, out); });
}

void printNumber(OutputChannel& channel, float value) {
    printItem(channel, [value](PrintState& state, std::string& out) { printNumber(state, value, out); });
}

void tabTo(OutputChannel& channel, std::int16_t column) {
    printItem(channel, [column](PrintState& state, std::string& out) { tabTo(state, column, out); });
}

void beginNumericField(OutputChannel& channel) { beginNumericField(channelPrintState(channel)); }

void endPrintLine(OutputChannel& channel) {
    printItem(channel, [](PrintState& state, std::string& out) { endPrintLine(state, out); });
}

void printEmptyLines(OutputChannel& channel, int count) {
    for (int line = 0; line < count; ++line) endPrintLine(channel);
}

}  // namespace korvanth

#include "output/print_statement.h"

#include <string>

#include "platform/signals.h"

namespace korvanth {

namespace {

// One buffer for all items: the listing prints a few million of them.
// Every item is a place where a signal can end the program in order.
std::string& itemBytes() {
    endIfSignalled();
    static std::string bytes;
    bytes.clear();
    return bytes;
}

}  // namespace

void printText(OutputChannel& channel, std::string_view text) {
    std::string& bytes = itemBytes();
    printText(channelPrintState(channel), text, bytes);
    writeText(channel, bytes);
}

void printNumber(OutputChannel& channel, float value) {
    std::string& bytes = itemBytes();
    printNumber(channelPrintState(channel), value, bytes);
    writeText(channel, bytes);
}

void tabTo(OutputChannel& channel, std::int16_t column) {
    std::string& bytes = itemBytes();
    tabTo(channelPrintState(channel), column, bytes);
    writeText(channel, bytes);
}

void beginNumericField(OutputChannel& channel, std::string_view format) {
    beginNumericField(channelPrintState(channel), format);
}

void endPrintLine(OutputChannel& channel) {
    std::string& bytes = itemBytes();
    endPrintLine(channelPrintState(channel), bytes);
    writeText(channel, bytes);
}

void printEmptyLine(OutputChannel& channel) { endPrintLine(channel); }

}  // namespace korvanth

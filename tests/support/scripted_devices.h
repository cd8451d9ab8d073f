// A stand-in for the machine around the program: keys typed in advance, a screen that
// is counted instead of shown, pauses that are counted instead of waited, and the
// printer the test names.
#pragma once

#include <deque>
#include <string>
#include <string_view>

#include "platform/devices.h"

namespace korvanth::testing {

struct ScriptedDevices final : Devices {
    std::deque<Key> keys;  // what the user types, in order; then the end of input
    int beeps = 0;
    int draws = 0;
    int discards = 0;
    int pausedMilliseconds = 0;
    PrinterPlace printer;  // no printer unless the test names one

    Key readKey() override {
        if (keys.empty()) return Key{KeyKind::EndOfInput};
        const Key key = keys.front();
        keys.pop_front();
        return key;
    }
    void beep() override { ++beeps; }
    void draw(const ScreenModel&) override { ++draws; }
    // The scripted keys stand for what the user types from now on, so they are kept.
    void discardWaitingKeys() override { ++discards; }
    bool pause(int milliseconds) override {
        pausedMilliseconds += milliseconds;
        return false;
    }
    PrinterPlace printerPlace() override { return printer; }

    /// Each character as a key of its own, then `last`.
    void type(std::string_view text, KeyKind last = KeyKind::Enter) {
        for (char c : text) keys.push_back(Key{KeyKind::Character, c});
        keys.push_back(Key{last});
    }
    /// A file standing in for the printer.
    void printTo(const std::string& path) { printer = {PrinterPlace::Kind::Device, path}; }
};

}  // namespace korvanth::testing

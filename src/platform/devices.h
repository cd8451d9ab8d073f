// The seam between the program and the machine around it: the terminal that shows the
// screen and gives the keys, the clock's pauses, and where the printer is. main hands
// in the machine's own; tests hand in a scripted stand-in, so that none of them needs a
// terminal, a wait or a changed environment. (The time of day that seeds the random
// source is read once, in main, and handed to the driver as a value.)
#pragma once

#include "platform/keys.h"
#include "platform/printer_device.h"
#include "platform/screen_model.h"

namespace korvanth {

struct Devices {
    // The terminal, in screen mode.
    /// Waits for one key.
    virtual Key readKey() = 0;
    virtual void beep() = 0;
    /// Shows the whole model.
    virtual void draw(const ScreenModel& screen) = 0;
    /// Drops keystrokes already typed.
    virtual void discardWaitingKeys() = 0;

    // The clock.
    /// Lets the time pass; true when a signal asking the program to end cut it short.
    virtual bool pause(int milliseconds) = 0;

    // The printer.
    /// Where the printer is now; asked at the first character of every printed run.
    virtual PrinterPlace printerPlace() = 0;

  protected:
    ~Devices() = default;
};

}  // namespace korvanth

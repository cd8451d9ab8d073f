// The destination of a run's listing and report: the disc file or the printer.
// Every failure is thrown as a FatalFailure with the failing statement's location.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "common/run_state.h"
#include "output/print_rules.h"
#include "platform/descriptor_io.h"
#include "platform/devices.h"
#include "platform/printer_device.h"

namespace korvanth {

/// Text not yet written out, in room made once for all of it: a listing's lines come by
/// the thousand, and each is then a single copy. Only the channel looks inside, and the
/// line printer through output/line_room.h.
struct HeldBackText;
struct HeldBackRelease {
    void operator()(HeldBackText* held) const;
};
using HeldBack = std::unique_ptr<HeldBackText, HeldBackRelease>;

struct DiscFileChannel {
    int fd = -1;
    Waiting waiting = Waiting::WhenRefused;  // standard output was not opened by the program
    bool emptyPending = false;               // cut the file to length 0 at the first write-out
    HeldBack heldBack{};
};

// `OutputChannel{devices}`: every other field starts from its default.
struct OutputChannel {
    Devices& devices;                                 // where the printer is
    Destination destination = Destination::DiscFile;  // the run's, as its dialog answered
    std::string line{};                               // the print statement being rendered
    PrintState discPrint{discFileRules};
    PrintState printerPrint{printerRules};  // kept from run to run, as the paper is
    DiscFileChannel disc{};
    PrinterDevice printer{};
    HeldBack printerHeldBack{};  // a printer that is a file
};

/// Makes `destination` the run's. Disc: checks the typed name, opens or creates the
/// file without emptying it yet. Printer: nothing more; the device opens at its first
/// character.
void openChannel(OutputChannel& channel, Destination destination, const std::string& fileName = "");

/// Disc listing to standard output: written as it comes, nothing emptied first.
void openChannelToStandardOutput(OutputChannel& channel);

/// Writes the bytes, in order, to the run's destination: into the disc file's held-back
/// text in one step, or to the printer in one write for each line they complete (and
/// one for what follows the last line end). A printer that is a regular file holds its
/// text back as the disc file does, until writeOutPrinter or the close.
void writeText(OutputChannel& channel, std::string_view bytes);

/// Lets go of the disc file's held-back text, unwritten, and of its room: what a failed
/// run holds goes before the channel closes, as memory may be what ran out.
void dropHeldBackText(OutputChannel& channel);

/// Hands what a printer file holds back to it now. Called before the screen moves on,
/// so that a failure is reported where the screen stood when the failing line was made,
/// as with a printer that takes each line as it comes.
void writeOutPrinter(OutputChannel& channel);

/// Writes out what is held back and closes whatever is open; harmless when closed. A
/// statement left unfinished by a failure or a signal is not written.
void closeChannel(OutputChannel& channel);

/// The same after a failure or a signal: whatever fails on the way, everything is
/// closed and the failure is not reported, as the program ends already.
void closeChannelAfterFailure(OutputChannel& channel);

/// The print state of the channel's current destination.
PrintState& channelPrintState(OutputChannel& channel);

}  // namespace korvanth

#include "output/output_channel.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <optional>

#include "common/fatal_error.h"
#include "output/disc_file_name.h"
#include "output/failure_mapping.h"
#include "output/line_room.h"
#include "platform/descriptor_io.h"
#include "platform/disc_file.h"
#include "platform/signals.h"

namespace korvanth {

namespace {

constexpr std::size_t holdBackLimit = 64 * 1024;

}  // namespace

struct HeldBackText {
    std::size_t size = 0;
    std::array<char, holdBackLimit> room;  // left unset: only what size counts is read
};

void HeldBackRelease::operator()(HeldBackText* held) const { delete held; }

namespace {

// Room for any line of the listing, so that rendering one never allocates.
constexpr std::size_t lineRoom = 1024;

void makeRoom(HeldBack& held) {
    if (!held) held.reset(new HeldBackText);
    held->size = 0;
}

std::string_view heldText(const HeldBack& held) {
    return held ? std::string_view{held->room.data(), held->size} : std::string_view{};
}

void forgetHeldText(HeldBack& held) {
    if (held) held->size = 0;
}

void closeDiscQuietly(DiscFileChannel& disc) {
    if (disc.fd >= 0) {
        closeFile(disc.fd);
    }
    disc.fd = -1;
    disc.emptyPending = false;
    forgetHeldText(disc.heldBack);
}

// Nothing more can reach a file that failed: it is closed before the report runs.
[[noreturn]] void failDisc(DiscFileChannel& disc, FatalError failure, CodeLocation location) {
    closeDiscQuietly(disc);
    throw FatalFailure{failure, location};
}

// A call that stopped waiting for a signal is the program ending, not a failure: the
// file keeps what it took.
bool interrupted(int error) { return error == EINTR && pendingSignal() != 0; }

void endDiscIfInterrupted(DiscFileChannel& disc, int error) {
    if (interrupted(error)) {
        closeDiscQuietly(disc);
        endIfSignalled();
    }
}

void openDisc(DiscFileChannel& disc, const std::string& typedName) {
    std::optional<std::string> path = discFilePath(typedName);
    if (!path) {
        throw FatalFailure{FatalError::BadFileName, CodeLocation::DiscNameCheck};
    }
    FileOpenResult opened = openExistingForWriting(*path);
    if (interrupted(opened.error)) endIfSignalled();
    if (opened.error == ENOENT) {
        opened = createForWriting(*path);
        if (opened.error != 0) {
            throw FatalFailure{discFailure(opened.error), CodeLocation::DiscCreate};
        }
    } else if (opened.error != 0) {
        throw FatalFailure{discFailure(opened.error), CodeLocation::DiscOpen};
    }
    disc.fd = opened.fd;
    disc.waiting = Waiting::WhenRefused;
    disc.emptyPending = true;
    makeRoom(disc.heldBack);
}

// The old content goes only when the new listing starts to arrive. A device has no
// length to cut and is written as it is, and a file that is empty, a new one above all,
// is left as it is.
void emptyIfPending(DiscFileChannel& disc) {
    if (!disc.emptyPending) {
        return;
    }
    disc.emptyPending = false;
    if (!hasLengthToCut(disc.fd)) {
        return;
    }
    if (int error = truncateToEmpty(disc.fd); error != 0) {
        failDisc(disc, discFailure(error), CodeLocation::DiscTruncate);
    }
    if (int error = seekToStart(disc.fd); error != 0) {
        failDisc(disc, discFailure(error), CodeLocation::DiscSeek);
    }
}

void writeOut(DiscFileChannel& disc, std::string_view bytes) {
    emptyIfPending(disc);
    if (bytes.empty()) {
        return;
    }
    WriteAllResult result = writeAll(disc.fd, bytes, disc.waiting);
    endDiscIfInterrupted(disc, result.error);
    if (result.error != 0) {
        failDisc(disc, discFailure(result.error), CodeLocation::DiscWrite);
    }
    if (result.written < bytes.size()) {
        failDisc(disc, FatalError::DiskFull, CodeLocation::DiscWrite);
    }
}

// Text is held back up to the limit and written out in pieces of about that size: a
// file takes a few large writes far sooner than many small ones.
template <typename WriteOut>
void holdBack(HeldBack& held, std::string_view bytes, WriteOut writeOut) {
    if (!held) makeRoom(held);
    if (held->size + bytes.size() > holdBackLimit) {
        writeOut(heldText(held));
        held->size = 0;
        if (bytes.size() > holdBackLimit) {
            writeOut(bytes);
            return;
        }
    }
    std::memcpy(held->room.data() + held->size, bytes.data(), bytes.size());
    held->size += bytes.size();
}

void writeDisc(DiscFileChannel& disc, std::string_view bytes) {
    if (disc.fd < 0) {
        throw FatalFailure{discFailure(EBADF), CodeLocation::DiscWrite};
    }
    holdBack(disc.heldBack, bytes, [&](std::string_view text) { writeOut(disc, text); });
}

void closeDisc(DiscFileChannel& disc) {
    if (disc.fd < 0) {
        return;
    }
    writeOut(disc, heldText(disc.heldBack));
    forgetHeldText(disc.heldBack);
    int error = closeFile(disc.fd);
    disc.fd = -1;
    if (error != 0) {
        throw FatalFailure{discFailure(error), CodeLocation::DiscClose};
    }
}

// The spooler's own failures get their own address: they mean `lp`, not the device.
CodeLocation printerLocation(const PrinterDevice& device, CodeLocation deviceLocation) {
    return device.spooler > 0 ? CodeLocation::PrinterSpooler : deviceLocation;
}

void openPrinterForFirstCharacter(PrinterDevice& device, Devices& devices) {
    PrinterPlace place = devices.printerPlace();
    if (place.kind == PrinterPlace::Kind::None) {
        throw FatalFailure{FatalError::DeviceUnavailable, CodeLocation::PrinterOpen};
    }
    const int error = openPrinter(device, place);
    if (interrupted(error)) endIfSignalled();
    if (error != 0) {
        CodeLocation location = place.kind == PrinterPlace::Kind::Spooler ? CodeLocation::PrinterSpooler
                                                                          : CodeLocation::PrinterOpen;
        throw FatalFailure{FatalError::DeviceUnavailable, location};
    }
}

// Closes the printer after a failure: nothing held back for it is kept.
void dropPrinter(OutputChannel& channel) {
    closePrinter(channel.printer);
    forgetHeldText(channel.printerHeldBack);
}

// Nothing more reaches a printer that failed.
void writePrinterOut(OutputChannel& channel, std::string_view bytes) {
    if (int error = writePrinter(channel.printer, bytes); error != 0) {
        dropPrinter(channel);
        if (interrupted(error)) endIfSignalled();
        throw FatalFailure{printerFailure(error), CodeLocation::PrinterWrite};
    }
}

// A line is what a printer prints: each completed one goes to the device in a write of
// its own, so that a failure is found at the line that fails, with the lines before it
// already on the paper. A file has no paper to watch: its text is held back, and the
// bytes it keeps when it fails are the same. Kept out of line, so that writeText stays
// small for the disc file's lines, which are nearly all it is given.
[[gnu::noinline]] void writeToPrinter(OutputChannel& channel, std::string_view bytes) {
    PrinterDevice& device = channel.printer;
    if (device.fd < 0) {
        openPrinterForFirstCharacter(device, channel.devices);
        if (device.isFile) makeRoom(channel.printerHeldBack);
    }
    if (device.isFile) {
        holdBack(channel.printerHeldBack, bytes,
                 [&](std::string_view text) { writePrinterOut(channel, text); });
        return;
    }
    while (!bytes.empty()) {
        const std::size_t lineEnd = bytes.find('\n');
        const std::size_t size = lineEnd == std::string_view::npos ? bytes.size() : lineEnd + 1;
        writePrinterOut(channel, bytes.substr(0, size));
        bytes.remove_prefix(size);
    }
}

void closePrinterChannel(PrinterDevice& device) {
    if (device.fd < 0 && device.spooler <= 0) {
        return;
    }
    CodeLocation location = printerLocation(device, CodeLocation::PrinterClose);
    if (int error = closePrinter(device); error != 0) {
        if (interrupted(error)) endIfSignalled();
        throw FatalFailure{printerFailure(error), location};
    }
}

}  // namespace

void openChannel(OutputChannel& channel, Destination destination, const std::string& fileName) {
    channel.destination = destination;
    channel.line.clear();
    channel.line.reserve(lineRoom);
    if (destination == Destination::Printer) {
        return;
    }
    channel.discPrint.printColumn = 1;
    openDisc(channel.disc, fileName);
}

void openChannelToStandardOutput(OutputChannel& channel) {
    channel.destination = Destination::DiscFile;
    channel.line.clear();
    channel.line.reserve(lineRoom);
    channel.discPrint.printColumn = 1;
    // What the shell opened it as (a pipe, a file appended to) is its own business.
    channel.disc.fd = STDOUT_FILENO;
    channel.disc.waiting = waitingFor(STDOUT_FILENO);
    channel.disc.emptyPending = false;
    makeRoom(channel.disc.heldBack);
}

void writeText(OutputChannel& channel, std::string_view bytes) {
    if (bytes.empty()) {
        return;
    }
    if (channel.destination == Destination::Printer) {
        writeToPrinter(channel, bytes);
    } else {
        writeDisc(channel.disc, bytes);
    }
}

char* roomForLine(OutputChannel& channel, std::size_t size) {
    DiscFileChannel& disc = channel.disc;
    if (channel.destination != Destination::DiscFile || disc.fd < 0 || !disc.heldBack ||
        disc.heldBack->size + size > holdBackLimit) {
        return nullptr;
    }
    return disc.heldBack->room.data() + disc.heldBack->size;
}

void keepLineInPlace(OutputChannel& channel, std::size_t size) { channel.disc.heldBack->size += size; }

void dropHeldBackText(OutputChannel& channel) { channel.disc.heldBack.reset(); }

void writeOutPrinter(OutputChannel& channel) {
    const std::string_view held = heldText(channel.printerHeldBack);
    if (held.empty()) {
        return;
    }
    writePrinterOut(channel, held);
    forgetHeldText(channel.printerHeldBack);
}

void closeChannel(OutputChannel& channel) {
    channel.line.clear();
    try {
        closeDisc(channel.disc);
    } catch (const FatalFailure&) {
        dropPrinter(channel);
        throw;
    } catch (const Interruption&) {
        dropPrinter(channel);
        throw;
    }
    writeOutPrinter(channel);
    closePrinterChannel(channel.printer);
}

void closeChannelAfterFailure(OutputChannel& channel) {
    // A close that fails has closed everything else before it throws, the printer after a
    // failing disc included: nothing is left open to try again.
    try {
        closeChannel(channel);
    } catch (const FatalFailure&) {
    } catch (const Interruption&) {
    }
}

PrintState& channelPrintState(OutputChannel& channel) {
    return channel.destination == Destination::Printer ? channel.printerPrint : channel.discPrint;
}

}  // namespace korvanth

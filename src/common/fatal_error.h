// The failures that end the program, the statements where they can happen, and the
// one exception that carries them up to the fatal report.
#pragma once

#include <string_view>

namespace korvanth {

enum class FatalError {
    BadFileName,
    PathNotFound,
    PathFileAccessError,
    PermissionDenied,
    TooManyFiles,
    DiskFull,
    DiskNotReady,
    DiskMediaError,
    DeviceUnavailable,
    DeviceTimeout,
    OutOfPaper,
    DeviceFault,
    DeviceIoError,
    OutOfMemory,
    Break,
    InputPastEndOfFile,
};

/// The message text the report shows for a failure.
std::string_view fatalErrorMessage(FatalError error);

/// Every statement that can fail has its own place here, and so its own address in
/// the report. Add new statements at the end: an address must never change.
enum class CodeLocation {
    DiscNameCheck,
    DiscOpen,
    DiscCreate,
    DiscTruncate,
    DiscWrite,
    DiscClose,
    PrinterOpen,
    PrinterWrite,
    PrinterClose,
    ConsoleRead,
    ConsoleBreak,
    StartUpMemory,
    DiscSeek,
    PrinterSpooler,
};

/// The address of a statement as the report shows it: "XXXX:XXXX", upper-case hex.
std::string_view codeLocationText(CodeLocation location);

/// Thrown where a failure is found; caught once, at the top of the program.
struct FatalFailure {
    FatalError error;
    CodeLocation location;
};

/// Thrown when a signal asks the program to end: no report, no key prompt.
struct Interruption {
    int signalNumber;
};

}  // namespace korvanth

// The printer: a device or file named by KORVANTH_PRINTER, else the first of
// /dev/lp0 and /dev/usb/lp0 that exists, else a pipe to the spooler's `lp`.
#pragma once

#include <sys/types.h>
#include <string>
#include <string_view>
#include <vector>

namespace korvanth {

struct PrinterDevice {
    int fd = -1;
    pid_t spooler = -1;   // the `lp` process when printing through the spooler
    bool isFile = false;  // a regular file: no paper shows its lines as they come
};

/// Where the printer is on this machine; empty when there is none.
struct PrinterPlace {
    enum class Kind { None, Device, Spooler } kind = Kind::None;
    std::string path;  // device or file, or the `lp` program
};
PrinterPlace findPrinter();

/// findPrinter's choice from KORVANTH_PRINTER (null: unset), the devices to try and PATH.
PrinterPlace choosePrinter(const char* named, const std::vector<std::string>& devices,
                           std::string_view searchPath);

/// 0 or the errno of the failure.
int openPrinter(PrinterDevice& device, const PrinterPlace& place);
/// 0 or the errno of the failure; writes everything or fails.
int writePrinter(PrinterDevice& device, std::string_view bytes);
/// 0, or the errno of the failure (the spooler's non-zero exit is EPIPE).
int closePrinter(PrinterDevice& device);

}  // namespace korvanth

#include "output/failure_mapping.h"

#include <array>
#include <cerrno>

namespace korvanth {

namespace {

struct ErrnoRow {
    int error;
    FatalError failure;
};

constexpr std::array discTable{
    ErrnoRow{ENOENT, FatalError::PathNotFound},
    ErrnoRow{ENOTDIR, FatalError::PathNotFound},
    // Opening a directory for writing is the "directory of that name" case.
    ErrnoRow{EACCES, FatalError::PathFileAccessError},
    ErrnoRow{EISDIR, FatalError::PathFileAccessError},
    ErrnoRow{EPERM, FatalError::PathFileAccessError},
    ErrnoRow{EROFS, FatalError::PermissionDenied},
    ErrnoRow{EBUSY, FatalError::PermissionDenied},
    ErrnoRow{ETXTBSY, FatalError::PermissionDenied},
    ErrnoRow{EMFILE, FatalError::TooManyFiles},
    ErrnoRow{ENFILE, FatalError::TooManyFiles},
    ErrnoRow{ENOSPC, FatalError::DiskFull},
    ErrnoRow{EDQUOT, FatalError::DiskFull},
    ErrnoRow{EFBIG, FatalError::DiskFull},
    ErrnoRow{EIO, FatalError::DiskMediaError},
    ErrnoRow{ENXIO, FatalError::DiskNotReady},
    ErrnoRow{ENODEV, FatalError::DiskNotReady},
    ErrnoRow{ENOMEDIUM, FatalError::DiskNotReady},
    ErrnoRow{ENAMETOOLONG, FatalError::BadFileName},
};

constexpr std::array printerTable{
    ErrnoRow{ENOSPC, FatalError::OutOfPaper},        ErrnoRow{EAGAIN, FatalError::DeviceTimeout},
    ErrnoRow{EBUSY, FatalError::DeviceTimeout},      ErrnoRow{ETIMEDOUT, FatalError::DeviceTimeout},
    ErrnoRow{EIO, FatalError::DeviceFault},          ErrnoRow{EPIPE, FatalError::DeviceUnavailable},
    ErrnoRow{EBADF, FatalError::DeviceUnavailable},  ErrnoRow{EACCES, FatalError::DeviceUnavailable},
    ErrnoRow{EPERM, FatalError::DeviceUnavailable},  ErrnoRow{ENXIO, FatalError::DeviceUnavailable},
    ErrnoRow{ENODEV, FatalError::DeviceUnavailable},
};

template <std::size_t size>
FatalError lookUp(const std::array<ErrnoRow, size>& table, int error) {
    for (const ErrnoRow& row : table) {
        if (row.error == error) {
            return row.failure;
        }
    }
    return FatalError::DeviceIoError;
}

}  // namespace

FatalError discFailure(int error) { return lookUp(discTable, error); }

FatalError printerFailure(int error) { return lookUp(printerTable, error); }

}  // namespace korvanth

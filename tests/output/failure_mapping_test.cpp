#include "output/failure_mapping.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace korvanth {
namespace {

struct MappingCase {
    int error;
    FatalError failure;
};

void PrintTo(const MappingCase& c, std::ostream* out) { *out << std::strerror(c.error); }

class DiscFailure : public ::testing::TestWithParam<MappingCase> {};

TEST_P(DiscFailure, MapsErrnoToTheReportedFailure) {
    EXPECT_EQ(discFailure(GetParam().error), GetParam().failure);
}

INSTANTIATE_TEST_SUITE_P(
    Errnos, DiscFailure,
    ::testing::Values(
        MappingCase{ENOENT, FatalError::PathNotFound}, MappingCase{ENOTDIR, FatalError::PathNotFound},
        MappingCase{EACCES, FatalError::PathFileAccessError},
        MappingCase{EISDIR, FatalError::PathFileAccessError},
        MappingCase{EPERM, FatalError::PathFileAccessError}, MappingCase{EROFS, FatalError::PermissionDenied},
        MappingCase{EBUSY, FatalError::PermissionDenied}, MappingCase{ETXTBSY, FatalError::PermissionDenied},
        MappingCase{EMFILE, FatalError::TooManyFiles}, MappingCase{ENFILE, FatalError::TooManyFiles},
        MappingCase{ENOSPC, FatalError::DiskFull}, MappingCase{EDQUOT, FatalError::DiskFull},
        MappingCase{EFBIG, FatalError::DiskFull}, MappingCase{EIO, FatalError::DiskMediaError},
        MappingCase{ENXIO, FatalError::DiskNotReady}, MappingCase{ENODEV, FatalError::DiskNotReady},
        MappingCase{ENOMEDIUM, FatalError::DiskNotReady}, MappingCase{ENAMETOOLONG, FatalError::BadFileName},
        MappingCase{EINVAL, FatalError::DeviceIoError}, MappingCase{EPIPE, FatalError::DeviceIoError},
        MappingCase{ETIMEDOUT, FatalError::DeviceIoError}));

class PrinterFailure : public ::testing::TestWithParam<MappingCase> {};

TEST_P(PrinterFailure, MapsErrnoToTheReportedFailure) {
    EXPECT_EQ(printerFailure(GetParam().error), GetParam().failure);
}

INSTANTIATE_TEST_SUITE_P(
    Errnos, PrinterFailure,
    ::testing::Values(
        MappingCase{ENOSPC, FatalError::OutOfPaper}, MappingCase{EAGAIN, FatalError::DeviceTimeout},
        MappingCase{EBUSY, FatalError::DeviceTimeout}, MappingCase{ETIMEDOUT, FatalError::DeviceTimeout},
        MappingCase{EIO, FatalError::DeviceFault}, MappingCase{EPIPE, FatalError::DeviceUnavailable},
        MappingCase{EBADF, FatalError::DeviceUnavailable}, MappingCase{EACCES, FatalError::DeviceUnavailable},
        MappingCase{EPERM, FatalError::DeviceUnavailable}, MappingCase{ENXIO, FatalError::DeviceUnavailable},
        MappingCase{ENODEV, FatalError::DeviceUnavailable}, MappingCase{EINVAL, FatalError::DeviceIoError},
        MappingCase{EFBIG, FatalError::DeviceIoError}, MappingCase{ENOENT, FatalError::DeviceIoError}));

}  // namespace
}  // namespace korvanth

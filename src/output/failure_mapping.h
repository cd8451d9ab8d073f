// Which failure of the fatal report an errno of the disc file or the printer is.
#pragma once

#include "common/fatal_error.h"

namespace korvanth {

/// The failure for an errno from opening, emptying, writing or closing the disc file.
FatalError discFailure(int error);

/// The failure for an errno from writing to or closing the printer.
FatalError printerFailure(int error);

}  // namespace korvanth

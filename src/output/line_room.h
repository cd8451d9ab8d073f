// The disc file's room for a line laid out in place, at the end of its held-back text,
// where the line then costs no copy. For the line printer alone: nothing else sees the
// held-back text.
#pragma once

#include <cstddef>

#include "output/output_channel.h"

namespace korvanth {

/// Where a line of up to `size` bytes can be laid out in place; null for the printer, or
/// when what is held back would first have to be written out.
char* roomForLine(OutputChannel& channel, std::size_t size);

/// Counts the first `size` bytes laid out at roomForLine's room as written: they stand
/// where writeText would have copied them.
void keepLineInPlace(OutputChannel& channel, std::size_t size);

}  // namespace korvanth

// Memory held back from the start so that running out of it ends in the report: the
// exception that carries it up, the unwinding and the report's own writes need a little
// memory of their own, which a full address space no longer has.
#pragma once

namespace korvanth {

/// Takes the reserve and sets the handler that gives it back when an allocation fails,
/// which then fails as std::bad_alloc; false when the reserve cannot be had.
bool holdMemoryReserve();

}  // namespace korvanth

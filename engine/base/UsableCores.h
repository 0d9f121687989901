#pragma once

namespace engine {

/// The cores this process may run on (its CPU affinity), at least 1. A phone or a pinned process may use fewer than
/// the machine has.
unsigned usableCoreCount();

} // namespace engine

#pragma once

#include <cstdint>

/// How many times operator new has run in this process so far. Using it links in a global operator new that counts
/// (with its operator delete), so it belongs in binaries of their own: the others keep the sanitizers' allocator.
uint64_t countedAllocations();

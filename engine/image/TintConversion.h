#pragma once

#include "engine/base/Color.h"

#include <cstddef>
#include <cstdint>

namespace engine {

/// `count` premultiplied ARGB32 words, each as tintedWord makes it (colour channels times the tint, alpha kept), into
/// `tinted`. A word that is 0 stays 0 under any tint, so where `argb` is 0 `tinted` may be left as it is: the caller
/// passes words that are already 0 there (a fresh buffer, or an earlier tint of the same words).
void tintWords(const uint32_t* argb, std::size_t count, Color3B tint, uint32_t* tinted);

} // namespace engine

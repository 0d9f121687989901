#pragma once

#include "engine/base/RefPtr.h"
#include "engine/image/Image.h"

#include <string>

/// A cached picture: the file path it was loaded from (the cache key) and its pixels. Copies share the image.
struct DrawImageIcon {
    std::string name;
    engine::RefPtr<engine::Image> image;
    /// For canvases: the pixels as the file gave them, which a reset puts back without reading the file again.
    engine::RefPtr<engine::Image> asLoaded;
};

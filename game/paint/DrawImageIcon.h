#pragma once

#include "engine/base/RefPtr.h"
#include "engine/image/Image.h"

#include <string>

/// A cached picture: the file path it was loaded from (the cache key) and its pixels. Copies share the image.
struct DrawImageIcon {
    std::string name;
    engine::RefPtr<engine::Image> image;
};

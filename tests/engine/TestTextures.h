#pragma once

#include "engine/base/Color.h"
#include "engine/base/RefPtr.h"
#include "engine/image/Image.h"
#include "engine/image/Texture.h"

#include <cstdint>
#include <vector>

/// A texture of straight RGBA rows from the top, width x height pixels, with no file name.
inline engine::RefPtr<engine::Texture> textureOf(std::vector<uint8_t> rgba, int width, int height)
{
    engine::RefPtr<engine::Image> image = engine::Image::create();
    image->initWithRawData(std::move(rgba), width, height);
    return engine::Texture::createWithImage(*image);
}

/// A texture of one colour.
inline engine::RefPtr<engine::Texture> solidTexture(int width, int height, engine::Color4B color)
{
    std::vector<uint8_t> rgba;
    for (int i = 0; i < width * height; ++i) {
        rgba.insert(rgba.end(), { color.r, color.g, color.b, color.a });
    }
    return textureOf(std::move(rgba), width, height);
}

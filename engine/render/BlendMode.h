#pragma once

namespace engine {

/// How a picture's premultiplied pixels meet what is already drawn.
enum class BlendMode {
    /// Source over destination: the usual see-through picture.
    Normal,
    /// Source added to destination: glows and sparkles.
    Additive,
};

} // namespace engine

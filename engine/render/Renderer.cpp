#include "engine/render/Renderer.h"

#include "engine/image/PixelConversion.h"
#include "engine/image/Texture.h"
#include "engine/render/FrameBuffer.h"
#include "engine/render/RetainedFrame.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <pixman.h>

namespace engine {
namespace {

// Node transforms are floats: an anchor at half a pixel times a scale of 1 may land 1e-5 off a whole pixel.
// Snapping that to a blit changes no visible pixel and saves the resampling.
constexpr double kWholePixelSlack = 1e-3;
constexpr double kUnitSlack = 1e-6;

bool isNear(double value, double target, double slack) { return std::abs(value - target) <= slack; }
bool isWhole(double value) { return isNear(value, std::round(value), kWholePixelSlack); }

// The first pixel whose centre is at or past `edge`: quad edges include the centres on their left and top sides.
// An edge a hair off a pixel boundary or centre counts as on it, so float noise moves no edge by a pixel.
int firstCentreFrom(double edge)
{
    const double shifted = edge - 0.5;
    return int(isWhole(shifted) ? std::round(shifted) : std::ceil(shifted));
}

// Where 0 <= slope * x + offset < 1 along a row, as [low, high); empty when low >= high.
void narrowToUnit(double slope, double offset, double& low, double& high)
{
    if (slope == 0) {
        if (offset < 0 || offset >= 1) {
            high = low;
        }
        return;
    }
    const double a = -offset / slope, b = (1 - offset) / slope;
    low = std::max(low, std::min(a, b));
    high = std::min(high, std::max(a, b));
}

// The columns of row y (target pixels) within [x0, x1) whose centres lie inside a turned step's quad, as [first,
// end). Worked out relative to the step's offset, and cut to [x0, x1) only in whole pixels, so that any part of a
// row, and the same step placed elsewhere on whole pixels, cover exactly the same pixels.
std::pair<int, int> coveredRun(const DrawOp& op, int y, int x0, int x1)
{
    const double ax = op.across[0], ay = op.across[1], dx = op.down[0], dy = op.down[1];
    const double area = ax * dy - ay * dx;
    if (area == 0) {
        return { x0, x0 };
    }
    // A centre at (px, py) from the corner lies at (s, t) along the quad's edges; both must be within [0, 1).
    const double py = double(y - op.offsetY) + 0.5 - op.corner[1];
    double low = -INFINITY, high = INFINITY;
    narrowToUnit(dy / area, -py * dx / area, low, high);
    narrowToUnit(-ay / area, py * ax / area, low, high);
    // A pixel beyond the row's ends either way, so that the conversion to whole pixels is defined.
    low = std::max(low, double(x0 - op.offsetX) - 0.5 - op.corner[0]);
    high = std::min(high, double(x1 - op.offsetX) + 1.5 - op.corner[0]);
    if (!(low < high)) {
        return { x0, x0 };
    }
    const auto column = [&](double px) { return op.offsetX + int(std::ceil(px + op.corner[0] - 0.5)); };
    return { std::max(x0, column(low)), std::min(x1, column(high)) };
}

// 8-bit channel to pixman's 16-bit one.
uint16_t widen(uint32_t byte) { return uint16_t(byte * 257); }

struct PixmanImage {
    pixman_image_t* image = nullptr;
    ~PixmanImage()
    {
        if (image) {
            pixman_image_unref(image);
        }
    }
};

// A pixman view of part of a texture's pixels that reads its own edge pixels beyond its edges, as a GL texture
// clamped to its edge does: a frame never bleeds its neighbours in, and a stretched picture keeps its edge colours
// right up to the quad's edge instead of fading out over half a picture pixel.
pixman_image_t* viewOf(pixman_image_t* whole, int x, int y, int width, int height)
{
    const int stride = pixman_image_get_stride(whole);
    auto* first
        = reinterpret_cast<uint8_t*>(pixman_image_get_data(whole)) + std::ptrdiff_t(y) * stride + std::ptrdiff_t(x) * 4;
    pixman_image_t* view
        = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, reinterpret_cast<uint32_t*>(first), stride);
    if (view) {
        pixman_image_set_repeat(view, PIXMAN_REPEAT_PAD);
    }
    return view;
}

// ADD with a component-alpha mask is exact (dst + src x mask per channel), so additive tints need no copy;
// OVER with such a mask would also scale the darkening of what lies beneath, hence the tinted copy.
bool tintsByMask(const DrawOp& op) { return op.blend == BlendMode::Additive && op.tint != Color3B::white(); }

pixman_op_t operatorOf(const DrawOp& op)
{
    if (op.replaces) {
        return PIXMAN_OP_SRC;
    }
    return op.blend == BlendMode::Additive ? PIXMAN_OP_ADD : PIXMAN_OP_OVER;
}

// The opacity (and, for additive tints, the colour) as a solid mask; null when nothing is to be multiplied.
pixman_image_t* maskOf(const DrawOp& op)
{
    if (tintsByMask(op)) {
        const pixman_color_t color { widen(multiplyBytes(op.tint.r, op.opacity)),
            widen(multiplyBytes(op.tint.g, op.opacity)), widen(multiplyBytes(op.tint.b, op.opacity)),
            widen(op.opacity) };
        pixman_image_t* mask = pixman_image_create_solid_fill(&color);
        pixman_image_set_component_alpha(mask, 1);
        return mask;
    }
    if (op.opacity != 255) {
        const pixman_color_t color { 0, 0, 0, widen(op.opacity) };
        return pixman_image_create_solid_fill(&color);
    }
    return nullptr;
}

pixman_image_t* sourceOf(const DrawOp& op)
{
    return op.texture->getPixmanImage(tintsByMask(op) ? Color3B::white() : op.tint);
}

} // namespace

Renderer::Renderer(FrameBuffer& target)
    : target_(target.image_)
    , width_(target.getWidth())
    , height_(target.getHeight())
    , retained_(target.retained_.get())
    , pictures_(&retained_->pictures)
{
    assert(!retained_->inUse && "one renderer at a time per frame buffer");
    retained_->inUse = true;
    // The frame buffer lends its vectors, so their memory outlives the pass.
    ops_.swap(retained_->ops);
    clips_.swap(retained_->clips);
    coverage_.swap(retained_->coverage);
    ops_.clear();
    clips_.clear();
    clips_.push_back({ 0, 0, width_, height_ });
}

Renderer::Renderer(pixman_image_t* target, KeptPictures kept)
    : target_(target)
    , width_(pixman_image_get_width(target))
    , height_(pixman_image_get_height(target))
    , borrowsKeptPictures_(kept == KeptPictures::Borrowed)
{
    assert(pixman_image_get_format(target) == PIXMAN_a8r8g8b8);
    clips_.push_back({ 0, 0, width_, height_ });
}

Renderer::~Renderer()
{
    finish();
    if (retained_) {
        retained_->lastOps.swap(ops_);
        ops_.clear();
        retained_->ops.swap(ops_);
        clips_.clear();
        retained_->clips.swap(clips_);
        retained_->coverage.swap(coverage_);
        pictures_->endPass();
        retained_->inUse = false;
    }
}

void Renderer::clear(const Color4B& color)
{
    const PixelBox& clip = currentClip();
    if (clip.isEmpty()) {
        return;
    }
    DrawOp op;
    op.kind = DrawOp::Kind::Fill;
    op.replaces = true;
    op.box = clip;
    op.fill = uint32_t(color.a) << 24 | multiplyBytes(color.r, color.a) << 16 | multiplyBytes(color.g, color.a) << 8
        | multiplyBytes(color.b, color.a);
    ops_.push_back(op);
    // A frame's clear waits for the frame's steps, so that only what changed is drawn.
    if (!retained_) {
        flush();
    }
}

void Renderer::render(Node& root)
{
    ++renderDepth_;
    root.visit(*this, AffineTransform::identity());
    --renderDepth_;
    if (renderDepth_ == 0) {
        flush();
    }
}

void Renderer::finish() { flush(); }

void Renderer::pushClipRect(const Rect& worldRect)
{
    const PixelBox box { int(std::lround(worldRect.getMinX())), int(std::lround(height_ - worldRect.getMaxY())),
        int(std::lround(worldRect.getMaxX())), int(std::lround(height_ - worldRect.getMinY())) };
    clips_.push_back(box.intersection(currentClip()));
}

void Renderer::popClipRect()
{
    assert(clips_.size() > 1 && "popClipRect without pushClipRect");
    clips_.pop_back();
}

Rect Renderer::getClipRect() const
{
    const PixelBox& clip = currentClip();
    if (clip.isEmpty()) {
        return Rect(float(clip.x0), float(height_ - clip.y0), 0, 0);
    }
    return Rect(float(clip.x0), float(height_ - clip.y1), float(clip.x1 - clip.x0), float(clip.y1 - clip.y0));
}

void Renderer::drawTexture(
    const Texture& texture, const Rect& textureRect, const AffineTransform& quadToWorld, const QuadStyle& style)
{
    const int left = std::max(0, int(std::lround(textureRect.getMinX())));
    const int top = std::max(0, int(std::lround(textureRect.getMinY())));
    const int right = std::min(texture.getPixelsWide(), int(std::lround(textureRect.getMaxX())));
    const int bottom = std::min(texture.getPixelsHigh(), int(std::lround(textureRect.getMaxY())));
    const PixelBox& clip = currentClip();
    // A render texture cannot show itself while it is being drawn into.
    if (texture.getPixmanImage() == target_ || !texture.getPixmanImage()) {
        ++stats_.skipped;
        return;
    }
    if (style.opacity == 0 || right <= left || bottom <= top || clip.isEmpty()) {
        ++stats_.skipped;
        return;
    }
    const int quadHeight = bottom - top;
    // Only the part of the picture that is not transparent is drawn: outside it every sample is transparent, so the
    // pixels are the same, and a layer that fills little of its canvas costs little.
    const PixelBox drawn = PixelBox { left, top, right, bottom }.intersection(texture.getVisibleBox());
    if (drawn.isEmpty()) {
        ++stats_.skipped;
        return;
    }
    const int drawnLeft = drawn.x0, drawnTop = drawn.y0;
    const int drawnWidth = drawn.x1 - drawn.x0, drawnHeight = drawn.y1 - drawn.y0;
    const int skipX = drawnLeft - left, skipY = drawnTop - top;

    // Picture pixel (u, v), v down, to target pixel: through the quad's y-up space, world space, then the
    // target's top-down rows. Doubles, since pixman's 16.16 inverse is taken from this.
    const AffineTransform& n = quadToWorld;
    const double fa = n.a, fb = -double(n.b), fc = -double(n.c), fd = n.d;
    const double fx = double(n.c) * quadHeight + n.tx;
    const double fy = height_ - double(n.d) * quadHeight - n.ty;
    if (!(std::isfinite(fa) && std::isfinite(fb) && std::isfinite(fc) && std::isfinite(fd) && std::isfinite(fx)
            && std::isfinite(fy))) {
        ++stats_.skipped;
        return;
    }

    const bool unitLinear = isNear(fa, 1, kUnitSlack) && isNear(fd, 1, kUnitSlack) && isNear(fb, 0, kUnitSlack)
        && isNear(fc, 0, kUnitSlack);
    // Far outside the target is simply off screen; the limit keeps the float to int conversion defined.
    const auto limit = [](double value) { return std::clamp(value, -1e6, 1e6); };

    DrawOp op;
    op.blend = style.blend;
    op.opacity = style.opacity;
    op.tint = style.tint;
    op.texture = &texture;
    op.pixelsId = texture.getPixelsId();
    op.left = drawnLeft;
    op.top = drawnTop;
    op.width = drawnWidth;
    op.height = drawnHeight;

    if (unitLinear && isWhole(fx) && isWhole(fy)) {
        op.kind = DrawOp::Kind::Blit;
        op.offsetX = int(std::lround(limit(fx))) + skipX;
        op.offsetY = int(std::lround(limit(fy))) + skipY;
        op.box
            = PixelBox { op.offsetX, op.offsetY, op.offsetX + drawnWidth, op.offsetY + drawnHeight }.intersection(clip);
        // An opaque picture over anything is a copy, several times cheaper than blending (full-screen backdrops).
        op.replaces = style.blend == BlendMode::Normal && style.opacity == 255 && texture.isOpaque();
    } else {
        // A whole-pixel mirror or quarter turn maps pixel centres onto pixel centres: nearest gives the same pixels
        // without the cost of bilinear weights.
        const auto isUnitEntry
            = [](double value) { return isNear(value, 0, kUnitSlack) || isNear(std::abs(value), 1, kUnitSlack); };
        const bool pixelAligned = isUnitEntry(fa) && isUnitEntry(fb) && isUnitEntry(fc) && isUnitEntry(fd)
            && isNear(std::abs(fa * fd - fb * fc), 1, kUnitSlack) && isWhole(fx) && isWhole(fy);
        op.kind = pixelAligned ? DrawOp::Kind::Nearest : DrawOp::Kind::Bilinear;
        pixman_f_transform forward;
        pixman_f_transform_init_identity(&forward);
        forward.m[0][0] = fa;
        forward.m[0][1] = fc;
        forward.m[0][2] = fx;
        forward.m[1][0] = fb;
        forward.m[1][1] = fd;
        forward.m[1][2] = fy;
        pixman_f_transform backward;
        pixman_transform fixed;
        if (!pixman_f_transform_invert(&backward, &forward)
            || !pixman_transform_from_pixman_f_transform(&fixed, &backward)) {
            ++stats_.skipped;
            return;
        }
        // The drawn part's view starts skipX, skipY pixels into the rectangle: whole pixels, so shifting the
        // sampling by exactly that keeps every sample of the untrimmed picture.
        fixed.matrix[0][2] -= skipX * pixman_fixed_1;
        fixed.matrix[1][2] -= skipY * pixman_fixed_1;
        for (int row = 0; row < 2; ++row) {
            for (int column = 0; column < 3; ++column) {
                op.fixed[row][column] = fixed.matrix[row][column];
            }
        }
        // Like a GL quad: the pixels whose centres lie inside the quad, sampled clamped to the picture's edge pixels.
        // Upright, that is a box of whole pixels; turned, each row's run is found when drawing.
        const bool upright
            = (std::abs(fb) * drawnWidth <= kWholePixelSlack && std::abs(fc) * drawnHeight <= kWholePixelSlack)
            || (std::abs(fa) * drawnWidth <= kWholePixelSlack && std::abs(fd) * drawnHeight <= kWholePixelSlack);
        const int drawnRight = skipX + drawnWidth, drawnBottom = skipY + drawnHeight;
        double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
        for (const auto& [u, v] : { std::pair { skipX, skipY }, { drawnRight, skipY }, { skipX, drawnBottom },
                 { drawnRight, drawnBottom } }) {
            const double x = fa * u + fc * v + fx, y = fb * u + fd * v + fy;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
        const PixelBox reach = upright ? PixelBox { firstCentreFrom(limit(minX)), firstCentreFrom(limit(minY)),
            firstCentreFrom(limit(maxX)), firstCentreFrom(limit(maxY)) }
                                       : PixelBox { int(std::floor(limit(minX))), int(std::floor(limit(minY))),
                                             int(std::ceil(limit(maxX))), int(std::ceil(limit(maxY))) };
        op.offsetX = int(std::floor(limit(fx)));
        op.offsetY = int(std::floor(limit(fy)));
        op.reach = reach.translated(-op.offsetX, -op.offsetY);
        if (!upright) {
            op.turned = true;
            op.corner[0] = float(fa * skipX + fc * skipY + fx - op.offsetX);
            op.corner[1] = float(fb * skipX + fd * skipY + fy - op.offsetY);
            op.across[0] = float(fa * drawnWidth);
            op.across[1] = float(fb * drawnWidth);
            op.down[0] = float(fc * drawnHeight);
            op.down[1] = float(fd * drawnHeight);
        }
        op.box = reach.intersection(clip);
        // Upright, an opaque picture puts an opaque sample on every pixel of its box (its edges are clamped), so it
        // hides what lies beneath as an opaque blit does.
        op.replaces = !op.turned && style.blend == BlendMode::Normal && style.opacity == 255 && texture.isOpaque();
        // One opaque pixel stretched (the photo's card) samples the same colour everywhere: a fill of its box.
        if (op.replaces && drawnWidth == 1 && drawnHeight == 1) {
            op.kind = DrawOp::Kind::Fill;
            op.fill = tintedWord(
                texture.getPixels()[std::size_t(drawnTop) * std::size_t(texture.getPixelsWide()) + drawnLeft],
                style.tint.r, style.tint.g, style.tint.b);
        }
    }
    if (op.box.isEmpty()) {
        ++stats_.skipped;
        return;
    }
    ++(op.kind == DrawOp::Kind::Blit ? stats_.blits : stats_.transformed);
    ops_.push_back(op);
    if (renderDepth_ == 0) {
        flush();
    }
}

void Renderer::flush()
{
    if (flushedOnce_ && drawnUpTo_ == ops_.size()) {
        return;
    }
    if (pictures_) {
        for (std::size_t index = drawnUpTo_; index < ops_.size(); ++index) {
            if (ops_[index].isResampled()) {
                pictures_->note(ops_[index]);
            }
        }
    }
    if (retained_ && !flushedOnce_) {
        drawFrame();
    } else {
        for (std::size_t index = drawnUpTo_; index < ops_.size(); ++index) {
            execute(ops_[index], ops_[index].box);
        }
    }
    drawnUpTo_ = ops_.size();
    flushedOnce_ = true;
}

void Renderer::drawFrame()
{
    const PixelBox whole { 0, 0, width_, height_ };
    const bool fresh = std::any_of(
        ops_.begin(), ops_.end(), [&whole](const DrawOp& op) { return op.replaces && op.box.contains(whole); });
    if (!fresh) {
        // Drawn on top of whatever the target holds, so there is nothing to leave out.
        for (const DrawOp& op : ops_) {
            execute(op, op.box);
        }
        retained_->valid = false;
        return;
    }
    if (retained_->valid) {
        DamageRegion& damage = retained_->damage;
        damage.clear();
        retained_->diff.compare(retained_->lastOps, ops_, damage);
        damage.simplify();
        for (const PixelBox& box : damage.getBoxes()) {
            repaint(box.intersection(whole));
        }
    } else {
        repaint(whole);
    }
    retained_->valid = true;
}

void Renderer::repaint(const PixelBox& area)
{
    if (area.isEmpty()) {
        return;
    }
    // Everything before the last step that overwrites the whole area is hidden by it.
    std::size_t start = 0;
    for (std::size_t index = ops_.size(); index-- > 0;) {
        if (ops_[index].replaces && ops_[index].box.contains(area)) {
            start = index;
            break;
        }
    }
    for (std::size_t index = start; index < ops_.size(); ++index) {
        const PixelBox part = ops_[index].box.intersection(area);
        if (!part.isEmpty()) {
            execute(ops_[index], part);
        }
    }
    stats_.repaintedPixels += area.getArea();
}

void Renderer::execute(const DrawOp& op, const PixelBox& area)
{
    ++stats_.drawn;
    const int width = area.x1 - area.x0, height = area.y1 - area.y0;
    if (op.kind == DrawOp::Kind::Fill) {
        pixman_color_t color { widen((op.fill >> 16) & 0xff), widen((op.fill >> 8) & 0xff), widen(op.fill & 0xff),
            widen(op.fill >> 24) };
        const pixman_rectangle16_t box { int16_t(area.x0), int16_t(area.y0), uint16_t(width), uint16_t(height) };
        pixman_image_fill_rectangles(PIXMAN_OP_SRC, target_, &color, 1, &box);
        return;
    }
    if (op.kind == DrawOp::Kind::Blit) {
        pixman_image_t* source = sourceOf(op);
        PixmanImage mask { maskOf(op) };
        // The box lies inside the picture's rectangle, so the whole texture serves: nothing outside is read.
        pixman_image_composite32(operatorOf(op), source, mask.image, target_, area.x0 - op.offsetX + op.left,
            area.y0 - op.offsetY + op.top, 0, 0, area.x0, area.y0, width, height);
        return;
    }
    executeResampled(op, area);
}

pixman_image_t* Renderer::coverageOf(const DrawOp& op, const PixelBox& pixels)
{
    // One mask rather than a draw per row: pixman's setup for each draw costs far more than a short row's pixels.
    const int width = pixels.x1 - pixels.x0, height = pixels.y1 - pixels.y0;
    const bool byChannel = tintsByMask(op);
    const int stride = byChannel ? width * 4 : (width + 3) / 4 * 4;
    coverage_.assign(std::size_t(stride / 4) * std::size_t(height), 0);
    auto* bytes = reinterpret_cast<uint8_t*>(coverage_.data());
    const uint32_t perChannel = uint32_t(op.opacity) << 24 | multiplyBytes(op.tint.r, op.opacity) << 16
        | multiplyBytes(op.tint.g, op.opacity) << 8 | multiplyBytes(op.tint.b, op.opacity);
    for (int y = pixels.y0; y < pixels.y1; ++y) {
        const auto [first, end] = coveredRun(op, y, pixels.x0, pixels.x1);
        if (first >= end) {
            continue;
        }
        uint8_t* row = bytes + std::ptrdiff_t(y - pixels.y0) * stride;
        if (byChannel) {
            auto* words = reinterpret_cast<uint32_t*>(row);
            std::fill(words + (first - pixels.x0), words + (end - pixels.x0), perChannel);
        } else {
            std::memset(row + (first - pixels.x0), op.opacity, std::size_t(end - first));
        }
    }
    pixman_image_t* mask
        = pixman_image_create_bits(byChannel ? PIXMAN_a8r8g8b8 : PIXMAN_a8, width, height, coverage_.data(), stride);
    if (mask && byChannel) {
        pixman_image_set_component_alpha(mask, 1);
    }
    return mask;
}

void Renderer::executeResampled(const DrawOp& op, const PixelBox& area)
{
    pixman_transform fixed;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            fixed.matrix[row][column] = row < 2 ? op.fixed[row][column] : (column == 2 ? pixman_fixed_1 : 0);
        }
    }
    const pixman_op_t pixmanOp = operatorOf(op);
    // Source coordinates are target pixels, so a step samples the same wherever it is drawn into.
    const auto drawInto = [&](pixman_image_t* target, const PixelBox& pixels, int targetX, int targetY) {
        PixmanImage source { viewOf(sourceOf(op), op.left, op.top, op.width, op.height) };
        pixman_image_set_transform(source.image, &fixed);
        pixman_image_set_filter(source.image,
            op.kind == DrawOp::Kind::Nearest ? PIXMAN_FILTER_NEAREST : PIXMAN_FILTER_BILINEAR, nullptr, 0);
        // A turned step's mask also holds which pixels its quad covers.
        PixmanImage mask { op.turned ? coverageOf(op, pixels) : maskOf(op) };
        if (op.turned && !mask.image) {
            return;
        }
        pixman_image_composite32(pixmanOp, source.image, mask.image, target, pixels.x0, pixels.y0, 0, 0, targetX,
            targetY, pixels.x1 - pixels.x0, pixels.y1 - pixels.y0);
    };

    bool fresh = false;
    pixman_image_t* kept = pictures_ ? pictures_->find(op, fresh)
        : borrowsKeptPictures_       ? PictureCache::findKeptAnywhere(op)
                                     : nullptr;
    if (!kept) {
        drawInto(target_, area, area.x0, area.y0);
        return;
    }
    const PixelBox whole = op.reach.translated(op.offsetX, op.offsetY);
    if (fresh) {
        // The same operator onto transparent pixels leaves exactly the picture times its mask, which is what the
        // direct draw blends in.
        drawInto(kept, whole, 0, 0);
    }
    // A picture kept from a step placed elsewhere on whole pixels samples the same, shifted: its pixel (0, 0) is
    // always reach's top-left.
    pixman_image_composite32(pixmanOp, kept, nullptr, target_, area.x0 - whole.x0, area.y0 - whole.y0, 0, 0, area.x0,
        area.y0, area.x1 - area.x0, area.y1 - area.y0);
    ++stats_.fromKeptPictures;
}

} // namespace engine

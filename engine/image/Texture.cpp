/*
 * Turns straight RGBA pictures into premultiplied words held in pixels_, with a pixman image laid
 * over the same memory for drawing. A full fill runs in a fixed order: releaseImages, size and
 * words, wrapPixels, then a narrower visible box where one is known or searched for. In-place
 * updates instead overwrite words under the living pixman image and record the changed area. Both
 * routes pass through pixelsChanged, which gives the pixels a fresh id and drops the tinted and
 * scaled copies derived from the old ones. Scaled copies are themselves textures, made on request
 * and kept until that happens.
 */
#include "engine/image/Texture.h"

#include "engine/image/CopyMemory.h"
#include "engine/image/Image.h"
#include "engine/image/PixelConversion.h"
#include "engine/image/ScaledCopyPixels.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <pixman.h>

namespace engine {
namespace {

// Textures may be decoded off the engine thread.
std::atomic<uint64_t> nextPixelsId { 1 };

} // namespace

// The new texture starts with the creator's one reference, which autoreleaseIfInitialised takes
// over together with the outcome of the init; the other create functions follow the same pattern.
Texture* Texture::createWithImage(const Image& image, const std::string& fileName)
{
    auto* texture = new Texture;
    return autoreleaseIfInitialised(texture, texture->initWithImage(image, fileName));
}

Texture* Texture::createWithChangedArea(
    const Image& image, const Texture& previous, int firstColumn, int firstRow, int lastColumn, int lastRow)
{
    auto* texture = new Texture;
    return autoreleaseIfInitialised(
        texture, texture->initWithChangedArea(image, previous, firstColumn, firstRow, lastColumn, lastRow));
}

Texture* Texture::createWithSize(int width, int height)
{
    auto* texture = new Texture;
    return autoreleaseIfInitialised(texture, texture->initWithSize(width, height));
}

// Runs before the members are destroyed, so the pixman image is released while the words it points
// at still exist.
Texture::~Texture() { releaseImages(); }

// Must come before pixels_ is resized, moved into or reassigned, since the pixman image holds a
// bare pointer to its storage. pixelsChanged still sees the old size here; wrapPixels calls it
// again once the new size is set.
void Texture::releaseImages()
{
    pixelsChanged();
    if (image_) {
        pixman_image_unref(image_);
        image_ = nullptr;
    }
}

bool Texture::initWithImage(const Image& image, const std::string& fileName)
{
    releaseImages();
    pixels_.clear();
    width_ = height_ = 0;
    opaque_ = false;
    fileName_ = fileName;
    if (image.isEmpty()) {
        return false;
    }
    width_ = image.getWidth();
    height_ = image.getHeight();
    pixels_.resize(std::size_t(width_) * std::size_t(height_));
    opaque_ = premultiplyRgba(image.getData(), pixels_.size(), pixels_.data());
    if (!wrapPixels()) {
        return false;
    }
    // Has to follow wrapPixels, whose pixelsChanged resets visible_ to the whole picture. An
    // opaque picture keeps that box and saves the search.
    visible_ = opaque_ ? visible_ : visibleBoxOf(pixels_.data(), width_, height_);
    return true;
}

bool Texture::initWithPixels(TexturePixels pixels, const std::string& fileName)
{
    releaseImages();
    pixels_.clear();
    width_ = height_ = 0;
    opaque_ = false;
    fileName_ = fileName;
    // The count must match exactly, so a surplus of words is refused as well as a shortage.
    if (pixels.width <= 0 || pixels.height <= 0
        || pixels.argb.size() != std::size_t(pixels.width) * std::size_t(pixels.height)) {
        return false;
    }
    width_ = pixels.width;
    height_ = pixels.height;
    pixels_ = std::move(pixels.argb);
    opaque_ = pixels.opaque;
    if (!wrapPixels()) {
        return false;
    }
    // A box found beforehand wins; without one, only a picture that is not opaque is searched, and
    // an opaque one keeps the whole box from wrapPixels.
    if (pixels.visible) {
        visible_ = *pixels.visible;
    } else if (!opaque_) {
        visible_ = visibleBoxOf(pixels_.data(), width_, height_);
    }
    return true;
}

bool Texture::updateRows(const Image& image, int firstRow, std::span<const ColumnRange> rows)
{
    if (image.isEmpty() || image.getWidth() != width_ || image.getHeight() != height_ || pixels_.empty()) {
        return false;
    }
    bool convertedOpaque = true;
    PixelBox area;
    for (std::size_t index = 0; index < rows.size(); ++index) {
        // 64 bits, so a firstRow near the end of int cannot overflow when the index is added.
        const int64_t row = int64_t(firstRow) + int64_t(index);
        // convertRow stands left of the && so that a row is still converted after an earlier one
        // turned out see-through.
        convertedOpaque = convertRow(image, row, rows[index]) && convertedOpaque;
        if (row >= 0 && row < height_) {
            area = area.unionWith({ rows[index].first, int(row), rows[index].last + 1, int(row) + 1 });
        }
    }
    // Needs the new words already in place and opaque_ still holding the old answer, because
    // stillOpaque reads both.
    opaque_ = stillOpaque(convertedOpaque);
    pixelsChangedWithin(area.intersection({ 0, 0, width_, height_ }));
    return true;
}

void Texture::pixelsChangedWithin(const PixelBox& area)
{
    // The old id and the list are taken out first, since pixelsChanged replaces the one and
    // empties the other. If updates take the id from 10 to 14 to 15, the list ends as {10, first
    // area}, {14, second area}.
    const uint64_t before = pixelsId_;
    std::vector<AreaChange> changes = std::move(areaChanges_);
    pixelsChanged();
    // A few are enough for a renderer a frame or two behind; older ones are forgotten.
    constexpr std::size_t kRemembered = 4;
    if (changes.size() == kRemembered) {
        changes.erase(changes.begin());
    }
    changes.push_back({ before, area });
    areaChanges_ = std::move(changes);
}

bool Texture::copyRuns(std::span<const uint32_t> words, bool opaque, std::span<const PixelRun> runs)
{
    if (pixels_.empty() || words.data() == pixels_.data()) {
        return false;
    }
    // With this bound, offset + count is never computed before the count is cut, so a huge count
    // cannot wrap around.
    const std::size_t limit = std::min(pixels_.size(), words.size());
    const auto width = std::size_t(width_);
    bool copiedOpaque = true;
    // The box around the runs, kept as plain bounds: a tick hands over a run a row it painted.
    std::size_t firstRow = SIZE_MAX, endRow = 0, firstColumn = SIZE_MAX, endColumn = 0;
    for (const PixelRun& run : runs) {
        if (run.offset >= limit || run.count == 0) {
            continue;
        }
        const std::size_t count = std::min(run.count, limit - run.offset);
        const auto from = words.begin() + std::ptrdiff_t(run.offset);
        const auto to = from + std::ptrdiff_t(count);
        std::copy(from, to, pixels_.begin() + std::ptrdiff_t(run.offset));
        // At width 10, a run of 4 from offset 23 starts at row 2, column 3 and stays in its row:
        // columns 3 to 7, rows 2 to 3, ends exclusive. A run of 5 from offset 28 starts at column
        // 8 and spills over, so it counts as full width, with its end row (28 + 5 - 1) / 10 + 1 =
        // 4.
        const std::size_t row = run.offset / width;
        const std::size_t column = run.offset - row * width;
        firstRow = std::min(firstRow, row);
        if (column + count <= width) {
            endRow = std::max(endRow, row + 1);
            firstColumn = std::min(firstColumn, column);
            endColumn = std::max(endColumn, column + count);
        } else {
            endRow = std::max(endRow, (run.offset + count - 1) / width + 1);
            firstColumn = 0;
            endColumn = width;
        }
        // Only an opaque texture needs to know (any other looks at all its words); an opaque source's words are.
        if (opaque_ && !opaque) {
            // Alpha is the top byte, so a word is opaque exactly when it is at least 0xff000000.
            // The scan stops for later runs once one see-through word is found, but their copying
            // goes on.
            copiedOpaque = copiedOpaque && std::all_of(from, to, [](uint32_t word) { return word >= 0xff000000u; });
        }
    }
    const PixelBox area
        = firstRow < endRow ? PixelBox { int(firstColumn), int(firstRow), int(endColumn), int(endRow) } : PixelBox {};
    // When the texture was not opaque, copiedOpaque is left true without a look at the runs, and
    // stillOpaque then scans the whole picture.
    opaque_ = stillOpaque(copiedOpaque);
    pixelsChangedWithin(area);
    return true;
}

bool Texture::stillOpaque(bool changedOpaque) const
{
    // As initWithChangedArea, with the whole look only when the changed words alone leave it open.
    return changedOpaque
        && (opaque_ || std::all_of(pixels_.begin(), pixels_.end(), [](uint32_t word) { return word >= 0xff000000u; }));
}

bool Texture::convertArea(const Image& image, int firstColumn, int firstRow, int lastColumn, int lastRow)
{
    bool convertedOpaque = true;
    for (int64_t row = std::max(firstRow, 0); row <= std::min(lastRow, height_ - 1); ++row) {
        convertedOpaque = convertRow(image, row, { firstColumn, lastColumn }) && convertedOpaque;
    }
    return convertedOpaque;
}

// Uses this texture's width to find the pixel in the image too, so both must have the same size. A
// row or range outside the picture gives true, which leaves the callers' combined answer
// unchanged.
bool Texture::convertRow(const Image& image, int64_t row, ColumnRange columns)
{
    const int first = std::max(columns.first, 0);
    const int last = std::min(columns.last, width_ - 1);
    if (row < 0 || row >= height_ || first > last) {
        return true;
    }
    const std::size_t offset = std::size_t(row) * std::size_t(width_) + std::size_t(first);
    return premultiplyRgba(image.getData() + offset * 4, std::size_t(last - first + 1), pixels_.data() + offset);
}

bool Texture::initWithChangedArea(
    const Image& image, const Texture& previous, int firstColumn, int firstRow, int lastColumn, int lastRow)
{
    // The texture itself cannot serve as its own previous; that case and a size mismatch fall back
    // to a whole conversion, which also leaves the file name empty.
    if (image.isEmpty() || image.getWidth() != previous.width_ || image.getHeight() != previous.height_
        || previous.pixels_.empty() || &previous == this) {
        return initWithImage(image);
    }
    releaseImages();
    fileName_.clear();
    width_ = previous.width_;
    height_ = previous.height_;
    pixels_ = previous.pixels_;
    const bool convertedOpaque = convertArea(image, firstColumn, firstRow, lastColumn, lastRow);
    // The copied words are as opaque as they were. Otherwise a see-through word usually turns up at once.
    opaque_ = previous.opaque_
        ? convertedOpaque
        : std::all_of(pixels_.begin(), pixels_.end(), [](uint32_t word) { return word >= 0xff000000u; });
    // No visible box is searched for here, so visible_ stays the whole picture even when parts are
    // transparent.
    return wrapPixels();
}

bool Texture::initWithSize(int width, int height)
{
    releaseImages();
    fileName_.clear();
    opaque_ = false;
    // A side of zero or less counts as zero, which leaves no words; both sides are then stored as
    // 0 and no pixman image is made.
    pixels_.assign(std::size_t(std::max(width, 0)) * std::size_t(std::max(height, 0)), 0);
    width_ = pixels_.empty() ? 0 : width;
    height_ = pixels_.empty() ? 0 : height;
    return !pixels_.empty() && wrapPixels();
}

// Expects width_, height_ and pixels_ to be final and image_ to be released already. pixman uses
// the words where they lie, with a row stride in bytes, so later in-place writes show through
// without wrapping again.
bool Texture::wrapPixels()
{
    pixelsChanged();
    image_ = pixman_image_create_bits(PIXMAN_a8r8g8b8, width_, height_, pixels_.data(), width_ * 4);
    return image_ != nullptr;
}

// Walks from the newest update back, uniting areas until it meets the one that started from
// pixelsId. With updates 10 to 14 to 15, asking for 14 gives the second area and asking for 10
// gives both united. A plain pixelsChanged empties the list, so older ids become unknown; area is
// left untouched on false.
bool Texture::changedOnlyWithin(uint64_t pixelsId, PixelBox& area) const
{
    if (pixelsId == pixelsId_) {
        area = {};
        return true;
    }
    PixelBox changed;
    for (std::size_t index = areaChanges_.size(); index-- > 0;) {
        const AreaChange& change = areaChanges_[index];
        changed = changed.unionWith(change.area);
        if (change.fromPixelsId == pixelsId) {
            area = changed;
            return true;
        }
    }
    return false;
}

// Const because drawing code may report changes through a const texture; what it touches is
// mutable. Pointers to tinted or scaled copies must not be used past this call.
void Texture::pixelsChanged() const
{
    areaChanges_.clear();
    visible_ = { 0, 0, width_, height_ };
    // Relaxed order is enough, as the counter only has to hand out distinct numbers and orders no
    // other memory.
    pixelsId_ = nextPixelsId.fetch_add(1, std::memory_order_relaxed);
    tinted_.clear();
    scaled_.clear();
}

pixman_image_t* Texture::getPixmanImage(Color3B tint) const
{
    if (tint == Color3B::white() || !image_) {
        return image_;
    }
    return tinted_.get(tint, pixels_.data(), width_, height_, visible_);
}

// Pixel i counts when i + 0.5 < length * scale. Length 5 at 1.5 spans 7.5, giving 7 pixels, since
// the centre of an eighth lies on the edge; length 1 at 0.4 gives 0.
int Texture::scaledLength(int length, double scale)
{
    // A tiny slack, so float noise adds no column.
    return std::max(0, int(std::ceil(length * scale - 0.5 - 1e-6)));
}

// Scale 2 gives 0.5, stored as 32768; scale 3 gives 21845, the fraction being cut off.
int32_t Texture::scaledCopyStep(double scale) { return pixman_double_to_fixed(1 / scale); }

// Scales are compared exactly, so a caller must compute them the same way each time to find its
// copy again.
Texture::ScaledCopy Texture::findScaledCopy(const PixelBox& rect, double scaleX, double scaleY) const
{
    for (const KeptScaledCopy& kept : scaled_) {
        if (kept.rect == rect && kept.scaleX == scaleX && kept.scaleY == scaleY) {
            return { kept.copy.get(), kept.offsetX, kept.offsetY };
        }
    }
    return {};
}

Texture::ScaledCopy Texture::getScaledCopy(const PixelBox& rect, double scaleX, double scaleY) const
{
    if (const ScaledCopy found = findScaledCopy(rect, scaleX, scaleY); found.texture) {
        return found;
    }
    const PixelBox inside = rect.intersection({ 0, 0, width_, height_ });
    // Written as !(scale > 0) so that NaN is turned away along with zero and negatives.
    if (inside != rect || rect.isEmpty() || !image_ || !(scaleX > 0) || !(scaleY > 0)) {
        return {};
    }
    const int wholeWidth = scaledLength(rect.x1 - rect.x0, scaleX);
    const int wholeHeight = scaledLength(rect.y1 - rect.y0, scaleY);
    // Copy pixel i reads picture pixels floor(u) and floor(u) + 1 at u = (i + 0.5) / scale - 0.5, so it is
    // transparent unless that pair meets the visible part [v0, v1): (v0 - 0.5) scale - 0.5 < i < (v1 + 0.5) scale -
    // 0.5. One pixel more each way for float noise.
    const PixelBox visible = rect.intersection(visible_).translated(-rect.x0, -rect.y0);
    if (visible.isEmpty() || wholeWidth <= 0 || wholeHeight <= 0) {
        return {};
    }
    const auto first = [](int edge, double scale) { return int(std::floor((edge - 0.5) * scale - 0.5)); };
    const auto end = [](int edge, double scale) { return int(std::ceil((edge + 0.5) * scale - 0.5)) + 1; };
    // At scale 2 with visible columns 3 to 5 (end exclusive), first gives floor(4.5) = 4 and end
    // gives ceil(10.5) + 1 = 12. Copy pixels 5 to 10 touch visible ones, and 4 and 11 are the
    // spare pixel on each side. The intersection trims what falls outside the whole copy.
    const PixelBox kept = PixelBox { first(visible.x0, scaleX), first(visible.y0, scaleY), end(visible.x1, scaleX),
        end(visible.y1, scaleY) }
                              .intersection({ 0, 0, wholeWidth, wholeHeight });
    TexturePixels scaled;
    scaled.width = kept.x1 - kept.x0;
    scaled.height = kept.y1 - kept.y0;
    scaled.argb = takeCopyMemory(std::size_t(scaled.width) * std::size_t(scaled.height));
    scaled.opaque = opaque_ && kept == PixelBox { 0, 0, wholeWidth, wholeHeight };
    // The resampler gets the rectangle's corner with the whole picture's stride, so it treats the
    // rectangle as a picture of its own and pads at its edges rather than reading neighbours.
    const uint32_t* corner = pixels_.data() + std::size_t(rect.y0) * std::size_t(width_) + std::size_t(rect.x0);
    resampleForScaledCopy(
        corner, rect.x1 - rect.x0, rect.y1 - rect.y0, std::size_t(width_), scaleX, scaleY, kept, scaled.argb.data());
    RefPtr<Texture> copy = new Texture;
    // Gives up the creator's reference, leaving the RefPtr as sole owner, so a failed init frees
    // the copy on return.
    copy->release();
    if (!copy->initWithPixels(std::move(scaled), fileName_)) {
        return {};
    }
    // The kept reference is what keeps the returned plain pointer alive until pixelsChanged clears
    // scaled_.
    scaled_.push_back({ rect, scaleX, scaleY, copy, kept.x0, kept.y0 });
    return { copy.get(), kept.x0, kept.y0 };
}

} // namespace engine

#pragma once

#include "engine/base/Color.h"
#include "engine/base/PixelBox.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"
#include "engine/image/PixelConversion.h"
#include "engine/image/TintedCopies.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

typedef union pixman_image pixman_image_t;

namespace engine {

class Image;

/// Columns first..last of one row of pixels, both inclusive; none when first is past last.
struct ColumnRange {
    int first = 0;
    int last = -1;
};

/// `count` pixels from pixel `offset` on, counting along the rows from the top-left.
struct PixelRun {
    std::size_t offset = 0;
    std::size_t count = 0;
};

/// A whole picture's premultiplied ARGB32 words, rows from the top, as a texture keeps them.
struct TexturePixels {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb;
    /// Every word has alpha 255.
    bool opaque = false;
    /// visibleBoxOf the words when already found (off the engine thread); found by the texture otherwise.
    std::optional<PixelBox> visible;
};

/// Pixels ready for compositing: premultiplied ARGB32 (one native-endian 0xAARRGGBB word a pixel, rows from the
/// top), converted once from a whole image. A picture's texture never changes; a changed picture gets a new one.
/// Only a render texture draws into its own blank texture (see initWithSize).
class Texture : public Ref {
public:
    /// An empty texture; the creator owns the one reference.
    Texture() = default;
    /// A texture of the whole image, handed to the autorelease pool; null for an empty image.
    static Texture* createWithImage(const Image& image, const std::string& fileName = "");
    /// The same texture of the whole image, made from `previous`: a texture of the same image's earlier pixels of the
    /// same size, whose pixels differ only in columns firstColumn..lastColumn of rows firstRow..lastRow (rows from the
    /// top, all inclusive; nothing when a first is past its last). Only that area is converted, the rest is copied.
    /// Without a previous of that size, a whole conversion.
    static Texture* createWithChangedArea(
        const Image& image, const Texture& previous, int firstColumn, int firstRow, int lastColumn, int lastRow);

    /// Converts, in each row firstRow + i of the image (rows from the top), the columns rows[i] into this texture's
    /// own pixels, which must be an earlier state of the same image, of the same size; the rest stays, and rows or
    /// columns outside the picture are left out. The pixels get a new id, as a new texture's would. For a painted
    /// layer whose texture nothing else shows: a tick hands over only the pixels it changed, row by row, since a
    /// stroke's rows are a narrow part of the box around them. False, nothing changed, when the sizes differ.
    bool updateRows(const Image& image, int firstRow, std::span<const ColumnRange> rows);
    /// Copies the runs of premultiplied `words` (a picture's, rows from the top; `opaque` when every one is) into this
    /// texture's own at the same offsets, cut short at the end of either: for a layer whose painted pixels are another
    /// picture's, a copy instead of a conversion. The pixels get a new id. False, nothing changed, when this texture
    /// is empty or the words are its own.
    bool copyRuns(std::span<const uint32_t> words, bool opaque, std::span<const PixelRun> runs);

    /// A transparent texture for a render texture to draw into, handed to the autorelease pool; null unless both
    /// sides are positive.
    static Texture* createWithSize(int width, int height);

    /// Converts the image's straight RGBA; `fileName` is the picture it came from ("" for pixels built in memory).
    /// Returns false for an empty image, leaving the texture empty.
    bool initWithImage(const Image& image, const std::string& fileName = "");
    /// Takes pixels converted elsewhere (a picture decoded ahead of need). Returns false when they are empty or
    /// fewer than their size says, leaving the texture empty.
    bool initWithPixels(TexturePixels pixels, const std::string& fileName);
    /// See createWithChangedArea.
    bool initWithChangedArea(
        const Image& image, const Texture& previous, int firstColumn, int firstRow, int lastColumn, int lastRow);
    /// Transparent pixels of the given size (positive), for a render texture to draw into.
    bool initWithSize(int width, int height);
    /// Says the pixels were drawn into, so tinted copies made before are stale.
    void pixelsChanged() const;
    /// Names the pixels as they are now: a new number whenever they may have changed, never shared with another
    /// texture, so a renderer can tell a picture it drew before by this number alone.
    uint64_t getPixelsId() const { return pixelsId_; }
    /// Whether the pixels named `pixelsId` became the present ones by changes inside `area` alone (pixels, y down:
    /// the bounds of the last few in-place updates), so a renderer that showed them redraws only where it shows the
    /// area. False when that is not known.
    bool changedOnlyWithin(uint64_t pixelsId, PixelBox& area) const;

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    /// One point per pixel.
    Size getContentSize() const { return { float(width_), float(height_) }; }
    const std::string& getFileName() const { return fileName_; }
    /// Every pixel of the picture has alpha 255 (never true for a render texture's drawable pixels).
    bool isOpaque() const { return opaque_; }
    /// Where the picture is not transparent, with a transparent ring where there is room (visibleBoxOf): drawing only
    /// this part gives the same pixels as drawing all of it. The whole picture once its pixels have been drawn into.
    const PixelBox& getVisibleBox() const { return visible_; }
    /// width x height premultiplied ARGB32 words, or null when empty.
    const uint32_t* getPixels() const { return pixels_.empty() ? nullptr : pixels_.data(); }

    /// The pixels as a pixman image, multiplied by `tint` when it is not white. Tinted copies are kept for the tints
    /// asked for last (TintedCopies), because pixman's component-alpha mask would darken what lies under the picture.
    /// Owned by the texture; valid until the texture dies or its pixels change, and a tinted one holds its tint until
    /// other tints take its place, when the same image is tinted anew.
    pixman_image_t* getPixmanImage(Color3B tint = Color3B::white()) const;

    /// The picture's rectangle `rect` (pixels, within the picture) resampled at scaleX across and scaleY down, both
    /// positive, as one upright picture of scaledLength(width, scaleX) x scaledLength(height, scaleY) pixels: copy
    /// pixel (i, j) is the bilinear sample of the rectangle at ((i + 0.5) / scaleX, (j + 0.5) / scaleY), its edge
    /// pixels read beyond its edges. Only the part that is not transparent is kept: `texture` holds the copy's pixels
    /// from (offsetX, offsetY) on, and every pixel outside it is transparent. Made on first use and kept while the
    /// pixels stay, so a picture drawn at the window's scale is a blit after the first time. Owned by this texture;
    /// a null texture when there is nothing to copy.
    struct ScaledCopy {
        const Texture* texture = nullptr;
        int offsetX = 0, offsetY = 0;
    };
    ScaledCopy getScaledCopy(const PixelBox& rect, double scaleX, double scaleY) const;
    /// The copy getScaledCopy made before, or a null texture; never makes one.
    ScaledCopy findScaledCopy(const PixelBox& rect, double scaleX, double scaleY) const;
    /// The 16.16 step the copies sample the picture with: one copy pixel is this many picture pixels.
    static int32_t scaledCopyStep(double scale);
    /// Pixels across a copy of `length` pixels at `scale`: those whose centres lie inside the scaled length.
    static int scaledLength(int length, double scale);

protected:
    ~Texture() override;

private:
    struct KeptScaledCopy {
        PixelBox rect;
        double scaleX = 1, scaleY = 1;
        RefPtr<Texture> copy;
        int offsetX = 0, offsetY = 0;
    };

    void releaseImages();
    /// Converts the area of the image into pixels_ (same size); whether every converted word is opaque.
    bool convertArea(const Image& image, int firstColumn, int firstRow, int lastColumn, int lastRow);
    /// The same for the columns of one row; true when none of them lies in the picture.
    bool convertRow(const Image& image, int64_t row, ColumnRange columns);
    /// After changing pixels_ in place: whether they are all opaque now, given whether the changed words are.
    bool stillOpaque(bool changedOpaque) const;
    /// pixelsChanged, remembering that the new pixels differ from the old only within `area`.
    void pixelsChangedWithin(const PixelBox& area);
    bool wrapPixels();

    int width_ = 0;
    int height_ = 0;
    std::string fileName_;
    bool opaque_ = false;
    mutable PixelBox visible_;
    std::vector<uint32_t> pixels_;
    pixman_image_t* image_ = nullptr;
    mutable TintedCopies tinted_;
    mutable std::vector<KeptScaledCopy> scaled_;
    mutable uint64_t pixelsId_ = 0;
    /// The last in-place updates, newest last: the pixel id each started from and the area it changed.
    struct AreaChange {
        uint64_t fromPixelsId = 0;
        PixelBox area;
    };
    mutable std::vector<AreaChange> areaChanges_;
};

} // namespace engine

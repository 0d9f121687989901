#pragma once

#include "engine/base/RefPtr.h"
#include "engine/image/Image.h"
#include "engine/image/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "game/paint/DrawImageIcon.h"
#include "game/paint/DrawRect.h"
#include "game/paint/DrawType.h"
#include "game/paint/RectQueue.h"
#include "game/paint/RowCoverage.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

/// The pixel store behind a paintable layer sprite: the canvas (init image), the picture paint is taken from (draw
/// image) and an optional stencil (range image), each cached by file path, plus the brush rectangles to paint.
/// Sprite point (x, y), origin at the sprite's bottom-left, lies at byte 4 x (x + W x (H - y)) of a W x H image:
/// row y = 0 falls past the data and is never painted, y = H is the top row.
class DrawManager : public engine::Node {
public:
    /// The canvas being painted; owned by the init-image cache. Null until a stroke is set up.
    virtual engine::Image* getInitImage() const { return InitImage; }
    virtual void setInitImage(engine::Image* value) { InitImage = value; }
    /// The picture paint is taken from; owned by the draw-image cache. Null while no stroke is set up.
    virtual engine::Image* getDrawImage() const { return DrawImage; }
    virtual void setDrawImage(engine::Image* value)
    {
        if (value != DrawImage) {
            drawWordCount = 0;
        }
        DrawImage = value;
    }
    /// The stencil (alpha 0: copy and cover leave the canvas alone); owned by the range-image cache, null for none.
    virtual engine::Image* getRangeImage() const { return RangeImage; }
    virtual void setRangeImage(engine::Image* value) { RangeImage = value; }
    /// Whether strokes are filled in between touch points.
    virtual bool getIsAuto() const { return IsAuto; }
    virtual void setIsAuto(bool value) { IsAuto = value; }
    /// Brush radius in pixels, greater than 0.
    virtual int getRadius() const { return Radius; }
    virtual void setRadius(int value);
    virtual DRAWTYPE getDrawType() const { return DrawType; }
    virtual void setDrawType(DRAWTYPE value) { DrawType = value; }

    /// The canvas kept under a picture path: the first cached one, else the file loaded into a new cached image
    /// (empty when it cannot be loaded). Lives as long as the manager.
    engine::Image* getInitImageIcon(const std::string& name);
    /// The same on the draw-image cache, which is emptied when a stroke has ended and drained.
    engine::Image* getDrawImageIcon(const std::string& name);
    /// The same on the range-image cache; null, caching nothing, for a name that is empty or lacks ".png".
    engine::Image* getRangeImageIcon(const std::string& name);
    /// Reloads the canvas kept under `name` from its file. The sprite is the caller's to reset.
    void clearDrawImage(const std::string& name);

    /// False only where the range image has alpha 0 at (x, y), taken on the range image's own size; true without a
    /// range image and for points outside its data.
    bool getIsRange(int x, int y) const
    {
        if (!RangeImage) {
            return true;
        }
        const int64_t offset
            = 4 * (int64_t(x) + int64_t(RangeImage->getWidth()) * (int64_t(RangeImage->getHeight()) - y));
        // A range image shorter than the canvas gives negative offsets; they lie outside it like those past its end.
        if (offset < 0 || uint64_t(offset) >= RangeImage->getDataLen()) {
            return true;
        }
        return RangeImage->getData()[offset + 3] != 0;
    }

    /// Gives the draw sprite a new texture made from the whole canvas, if the last painter pass wrote a pixel.
    void addSpriteTexture();

    /// Rectangles waiting for the tick, oldest first.
    const RectQueue& getRectQueue() const { return rectQueue; }

protected:
    DrawManager() = default;
    ~DrawManager() override = default;

    /// Calls paintRow(rect, y, firstX, lastX, canvas, source) for each row of each batch rectangle, in batch order,
    /// with the columns a painter may touch: on the canvas, inside the circle for circle brushes, and readable in the
    /// draw image; canvas and source point at pixel (firstX, y) of the init and draw images. The painter returns
    /// whether it wrote a pixel. Paints nothing without a canvas or a draw image. Clears the changed flag first.
    template <typename RowPainter> void paintBatch(RowPainter&& paintRow);
    /// As paintBatch, for a painter whose result does not depend on how often or in which order a pixel is painted
    /// (copying): overlapping spans of one row are joined first, so a pixel under many brushes is painted once.
    /// paintRow then gets a one-row rectangle of each joined run.
    template <typename RowPainter> void paintJoinedBatch(RowPainter&& paintRow);
    /// Starts a pass whose painter copies every pixel of each span it is given from the draw image, unchanged: the
    /// texture refresh then copies the draw image's premultiplied words rather than converting the canvas. Those
    /// words are made on the first such pass of a draw image. False, an ordinary pass, when the draw image is the
    /// canvas or empty.
    bool beginCopyingPass();
    void endCopyingPass() { copyingPass = false; }
    /// The same for the single pixel (x, y) of `rect`, if its offset lies in both images; only sets the flag.
    template <typename RowPainter> void paintPixel(const DrawRect& rect, int x, int y, RowPainter&& paintRow);

    /// The tick's rectangles, where they lie in the queue while they are painted.
    std::span<const DrawRect> rectBatch;
    RectQueue rectQueue;
    std::vector<DrawImageIcon> initImageCache;
    std::vector<DrawImageIcon> drawImageCache;
    std::vector<DrawImageIcon> rangeImageCache;
    /// Set when a pixel operation has written a pixel; cleared at the start of every painter pass.
    bool changed = false;
    /// Held, so a room that goes away mid-stroke never leaves a dangling sprite here.
    engine::RefPtr<engine::Sprite> drawSprite;

private:
    /// A stretch of pixels firstX..lastX of sprite row y; rowStart is the pixel offset of (0, y) in both images.
    struct Span {
        const DrawRect* rect;
        int64_t y;
        int64_t firstX;
        int64_t lastX;
        int64_t rowStart;
    };
    /// A rectangle's rows firstY..lastY and columns minX..maxX on the canvas (rows of a circle: those inside it).
    struct RectOnCanvas {
        int64_t firstY, lastY, minX, maxX;
    };
    RectOnCanvas onCanvas(const DrawRect& rect) const;
    struct ColumnSpan {
        int64_t first, last;
    };
    /// The columns of circle row y inside both the circle and the area.
    ColumnSpan circleRow(const DrawRect& rect, const RectOnCanvas& area, int64_t y) const;
    /// Calls visit(span) for each stretch a painter may touch: each row of each rectangle, in list order, on the
    /// canvas, inside the circle for circle brushes, and readable in the draw image.
    template <typename Visit> void forEachSpan(std::span<const DrawRect> rects, Visit&& visit) const;
    /// A painter pass: `spans(paint)` calls paint(span) for each span to paint, which paintRow paints; `changed` and
    /// the written area follow what it wrote. Nothing without both images.
    template <typename RowPainter, typename Spans> void paintSpans(RowPainter&& paintRow, Spans&& spans);
    /// Joins the batch's touching fill-in bands and each row's touching spans, then calls paint(span) for each joined
    /// span: for painters whose result does not depend on how often or in which order a pixel is painted.
    template <typename Paint> void joinAndPaint(const Paint& paint);
    /// Whether what is written into the canvas is noted for the next texture refresh: while it is the canvas, of the
    /// same height, that the sprite's texture was last made from. The same for a whole pass.
    bool notingWrites() const
    {
        return InitImage == refreshedCanvas && writtenColumns.size() == std::size_t(InitImage->getHeight());
    }
    /// Canvas pixels of columns firstColumn..lastColumn of image row `row` (from the top, within the canvas) were
    /// written, while notingWrites(): the next texture refresh converts at least those. `pixel` is the offset of the
    /// first.
    void noteWritten(int64_t row, int64_t firstColumn, int64_t lastColumn, int64_t pixel)
    {
        if (copyingPass) {
            copiedRuns.push_back({ std::size_t(pixel), std::size_t(lastColumn - firstColumn + 1) });
        } else {
            onlyCopiedSinceRefresh = false;
        }
        engine::ColumnRange& columns = writtenColumns[std::size_t(row)];
        if (columns.first > columns.last) {
            columns = { int(firstColumn), int(lastColumn) };
        } else {
            columns = { std::min(columns.first, int(firstColumn)), std::max(columns.last, int(lastColumn)) };
        }
        firstWrittenRow = std::min(firstWrittenRow, row);
        lastWrittenRow = std::max(lastWrittenRow, row);
    }
    /// Starts noting what is written into the canvas the sprite's texture was just made from.
    void startNotingWrites(uint64_t pixelsId);
    /// How many pixels from the start of both images' data may be painted: offsets below both data lengths.
    int64_t paintablePixels() const;

    /// The canvas the sprite's texture was last made from, and that texture's pixels id: while the sprite still shows
    /// it, only the canvas pixels written since need converting again. Those are, per image row (from the top), the
    /// columns written since, in rows firstWrittenRow..lastWrittenRow (none while the first is past the last).
    engine::Image* refreshedCanvas = nullptr;
    uint64_t refreshedPixelsId = 0;
    std::vector<engine::ColumnRange> writtenColumns;
    int64_t firstWrittenRow = INT64_MAX;
    int64_t lastWrittenRow = -1;
    /// The draw image's words as a texture's, the runs copied from it since the refresh, and whether nothing else was
    /// written since (then the runs alone bring the texture up to date); see beginCopyingPass.
    /// Made anew each stroke, into room kept from earlier ones and without zeroing it first (the words are
    /// drawWordCount, none while not made).
    std::unique_ptr<uint32_t[]> drawWords;
    std::size_t drawWordsRoom = 0;
    std::size_t drawWordCount = 0;
    bool drawWordsOpaque = false;
    bool copyingPass = false;
    std::vector<engine::PixelRun> copiedRuns;
    bool onlyCopiedSinceRefresh = true;
    /// The pixels a joined pass covers, reused by every one.
    RowCoverage coverage;

    engine::Image* InitImage = nullptr;
    engine::Image* DrawImage = nullptr;
    engine::Image* RangeImage = nullptr;
    bool IsAuto = false;
    int Radius = 1;
    /// circleReach[|dy|]: the widest |dx| with dx^2 + dy^2 < Radius^2, so circle rows are spans with no test per pixel.
    std::vector<int64_t> circleReach { 0 };
    /// Runs of |dy| with the same reach, from the centre out: a circle is then a few rectangles.
    struct CircleBand {
        int64_t firstDy, lastDy, reach;
    };
    std::vector<CircleBand> circleBands { { 0, 0, 0 } };
    DRAWTYPE DrawType = DRAWTYPE_COPY;
};

inline DrawManager::RectOnCanvas DrawManager::onCanvas(const DrawRect& rect) const
{
    const int64_t height = InitImage->getHeight();
    // Row 0 lies past the data; column W would land on the next row down, at the layer's opposite edge.
    RectOnCanvas area { std::max<int64_t>(rect.minY, 1), std::min<int64_t>(rect.maxY, height),
        std::max<int64_t>(rect.minX, 0), std::min<int64_t>(rect.maxX, int64_t(InitImage->getWidth()) - 1) };
    if (rect.isCircle) {
        area.firstY = std::max<int64_t>(area.firstY, int64_t(rect.centerY) - Radius + 1);
        area.lastY = std::min<int64_t>(area.lastY, int64_t(rect.centerY) + Radius - 1);
    }
    return area;
}

inline DrawManager::ColumnSpan DrawManager::circleRow(const DrawRect& rect, const RectOnCanvas& area, int64_t y) const
{
    const int64_t dy = y > rect.centerY ? y - rect.centerY : rect.centerY - y;
    const int64_t reach = circleReach[std::size_t(dy)];
    return { std::max(area.minX, rect.centerX - reach), std::min(area.maxX, rect.centerX + reach) };
}

template <typename Visit> void DrawManager::forEachSpan(std::span<const DrawRect> rects, Visit&& visit) const
{
    const int64_t width = InitImage->getWidth();
    const int64_t height = InitImage->getHeight();
    const int64_t pixels = paintablePixels();
    // Within one rectangle every pixel is visited once and its new bytes depend on that pixel alone, so going row by
    // row from the top gives the same bytes as going column by column while touching memory in ascending order.
    // Rectangles keep batch order: a pixel under several of them is blended once per rectangle.
    for (const DrawRect& rect : rects) {
        const RectOnCanvas area = onCanvas(rect);
        int64_t rowStart = width * (height - area.lastY);
        for (int64_t y = area.lastY; y >= area.firstY; --y, rowStart += width) {
            ColumnSpan columns { area.minX, area.maxX };
            if (rect.isCircle) {
                columns = circleRow(rect, area, y);
            }
            columns.last = std::min(columns.last, pixels - 1 - rowStart);
            if (columns.first <= columns.last) {
                visit(Span { &rect, y, columns.first, columns.last, rowStart });
            }
        }
    }
}

template <typename RowPainter, typename Spans> void DrawManager::paintSpans(RowPainter&& paintRow, Spans&& spans)
{
    changed = false;
    if (!InitImage || !DrawImage) {
        return;
    }
    uint8_t* const canvas = InitImage->getData();
    const uint8_t* const source = DrawImage->getData();
    const int64_t height = InitImage->getHeight();
    // Runs copied in an earlier pass whose refresh did not happen may come from another draw image.
    if (firstWrittenRow <= lastWrittenRow) {
        onlyCopiedSinceRefresh = false;
    }
    const bool noting = notingWrites();
    spans([&](const Span& span) {
        const std::size_t offset = std::size_t(4 * (span.rowStart + span.firstX));
        if (paintRow(*span.rect, int(span.y), int(span.firstX), int(span.lastX), canvas + offset, source + offset)) {
            changed = true;
            // Sprite row y is image row height - y.
            if (noting) {
                noteWritten(height - span.y, span.firstX, span.lastX, span.rowStart + span.firstX);
            }
        }
    });
}

template <typename RowPainter> void DrawManager::paintBatch(RowPainter&& paintRow)
{
    paintSpans(paintRow, [this](const auto& paint) { forEachSpan(rectBatch, paint); });
}

template <typename RowPainter> void DrawManager::paintJoinedBatch(RowPainter&& paintRow)
{
    paintSpans(paintRow, [this](const auto& paint) { joinAndPaint(paint); });
}

template <typename Paint> void DrawManager::joinAndPaint(const Paint& paint)
{
    // The rectangles are covered in a bitmap of the canvas rows (from the top), which joins them however they
    // overlap. The end of the data cuts each row short by the same columns whatever covers it, so it is applied to
    // the joined runs.
    const int64_t width = InitImage->getWidth();
    const int64_t height = InitImage->getHeight();
    const int64_t pixels = paintablePixels();
    coverage.reset(height, width);
    const auto cover = [&](const DrawRect& rect) {
        const RectOnCanvas area = onCanvas(rect);
        if (area.minX > area.maxX || area.firstY > area.lastY) {
            return;
        }
        if (!rect.isCircle) {
            coverage.cover(height - area.lastY, height - area.firstY, area.minX, area.maxX);
            return;
        }
        const auto coverRows = [&](int64_t lowY, int64_t highY, int64_t firstX, int64_t lastX) {
            lowY = std::max(lowY, area.firstY);
            highY = std::min(highY, area.lastY);
            if (lowY <= highY) {
                coverage.cover(height - highY, height - lowY, firstX, lastX);
            }
        };
        const int64_t centreY = rect.centerY;
        for (const CircleBand& band : circleBands) {
            const int64_t firstX = std::max(area.minX, rect.centerX - band.reach);
            const int64_t lastX = std::min(area.maxX, rect.centerX + band.reach);
            if (firstX > lastX) {
                continue;
            }
            if (band.firstDy == 0) {
                coverRows(centreY - band.lastDy, centreY + band.lastDy, firstX, lastX);
            } else {
                coverRows(centreY + band.firstDy, centreY + band.lastDy, firstX, lastX);
                coverRows(centreY - band.lastDy, centreY - band.firstDy, firstX, lastX);
            }
        }
    };
    // A fill-in band overlaps the one before it over all but a pixel: the two make one rectangle when they share
    // their rows and their columns meet, or share their columns and their rows meet. The circles among them are
    // covered as they come, since a union does not depend on the order.
    const auto meet = [](int32_t first, int32_t last, int32_t otherFirst, int32_t otherLast) {
        return otherFirst <= int64_t(last) + 1 && int64_t(otherLast) + 1 >= first;
    };
    DrawRect joined;
    bool joining = false;
    for (const DrawRect& rect : rectBatch) {
        if (rect.isCircle) {
            cover(rect);
        } else if (joining && joined.minY == rect.minY && joined.maxY == rect.maxY
            && meet(joined.minX, joined.maxX, rect.minX, rect.maxX)) {
            joined.minX = std::min(joined.minX, rect.minX);
            joined.maxX = std::max(joined.maxX, rect.maxX);
        } else if (joining && joined.minX == rect.minX && joined.maxX == rect.maxX
            && meet(joined.minY, joined.maxY, rect.minY, rect.maxY)) {
            joined.minY = std::min(joined.minY, rect.minY);
            joined.maxY = std::max(joined.maxY, rect.maxY);
        } else {
            if (joining) {
                cover(joined);
            }
            joined = rect;
            joining = true;
        }
    }
    if (joining) {
        cover(joined);
    }
    coverage.takeRuns([&](int64_t row, int64_t firstX, int64_t lastX) {
        const int64_t rowStart = width * row;
        lastX = std::min(lastX, pixels - 1 - rowStart);
        if (firstX <= lastX) {
            const int64_t y = height - row;
            const DrawRect run { int32_t(firstX), int32_t(lastX), int32_t(y), int32_t(y), 0, 0, false };
            paint(Span { &run, y, firstX, lastX, rowStart });
        }
    });
}

template <typename RowPainter> void DrawManager::paintPixel(const DrawRect& rect, int x, int y, RowPainter&& paintRow)
{
    if (!InitImage || !DrawImage) {
        return;
    }
    const int64_t pixel = int64_t(x) + int64_t(InitImage->getWidth()) * (int64_t(InitImage->getHeight()) - y);
    if (pixel < 0 || pixel >= paintablePixels()) {
        return;
    }
    const auto offset = std::size_t(4 * pixel);
    if (paintRow(rect, y, x, x, InitImage->getData() + offset, DrawImage->getData() + offset)) {
        changed = true;
        const int64_t column = pixel % InitImage->getWidth();
        if (notingWrites()) {
            noteWritten(pixel / InitImage->getWidth(), column, column, pixel);
        }
    }
}

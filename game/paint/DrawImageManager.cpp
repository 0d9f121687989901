#include "game/paint/DrawImageManager.h"

#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <cmath>

namespace {

DrawImageManager* instance = nullptr;

constexpr float kTickSeconds = 0.05f;
constexpr const char* kTickKey = "DrawImageManager::update";
constexpr int kZOrder = 1000;
constexpr std::size_t kBatch = 100;
// The cover kind costs a square root and a division a pixel.
constexpr std::size_t kCoverBatch = 50;
constexpr float kCopyBandHalfThickness = 5;

} // namespace

DrawImageManager* DrawImageManager::getInstance()
{
    if (!instance) {
        auto* manager = new DrawImageManager();
        // Without a running scene nothing but the autorelease pool owns the manager; its
        // destructor then resets `instance`, and a later call makes a new one.
        instance = engine::autoreleaseIfInitialised(manager, manager->init());
        if (engine::Scene* scene = engine::SceneManager::getInstance().getRunningScene()) {
            scene->addChild(instance, kZOrder);
        }
    }
    return instance;
}

DrawImageManager::~DrawImageManager()
{
    if (instance == this) {
        instance = nullptr;
    }
}

void DrawImageManager::onEnter()
{
    DrawCopyManager::onEnter();
    schedule([this](float dt) { update(dt); }, kTickSeconds, kTickKey);
}

void DrawImageManager::onExit()
{
    unschedule(kTickKey);
    DrawCopyManager::onExit();
}

void DrawImageManager::addDrawImage(engine::Sprite* sprite, const std::string& initName, const std::string& drawName,
    const std::string& rangeName, DRAWTYPE drawType, int radius, bool isAuto)
{
    drawSprite = sprite;
    setIsAuto(isAuto);
    setRadius(radius);
    setDrawType(drawType);
    // The canvas cache outlives strokes, so a second stroke on the same path goes on from what is
    // already painted.
    setInitImage(getInitImageIcon(initName));
    setDrawImage(getDrawImageIcon(drawName));
    setRangeImage(getRangeImageIcon(rangeName));
}

void DrawImageManager::onBeganTouch(const engine::Vec2& point)
{
    // Outside a set-up stroke (after its clean-up, before the next addDrawImage) positions have nothing to paint
    // and would otherwise be painted later with another stroke's pictures.
    if (!getDrawImage()) {
        return;
    }
    // A new touch calls off the clean-up still due from the last one, which would otherwise
    // release the pictures once the queue runs empty mid-stroke.
    touchEnded = false;
    lastPoint = point;
    decodePointVector(point);
}

template <typename CentreOf>
void DrawImageManager::queueBands(
    const StepRange& steps, CentreOf&& centreOf, const BandShape& shape, const Reach& bounds)
{
    DrawRect* const room = rectQueue.roomAtBack(std::size_t(steps.end - steps.first));
    std::size_t queued = 0;
    for (int step = steps.first; step < steps.end; ++step) {
        const engine::Vec2 centre = centreOf(step);
        if (bounds.contains(centre)) {
            room[queued++]
                = { int32_t(centre.x - shape.across), int32_t(centre.x + shape.across), int32_t(centre.y - shape.along),
                      int32_t(centre.y + shape.along), int32_t(centre.x), int32_t(centre.y), false };
        }
    }
    rectQueue.append(queued);
}

void DrawImageManager::onMovedTouch(const engine::Vec2& point, bool updateLast)
{
    if (!getDrawImage()) {
        return;
    }
    decodePointVector(point);
    if (getIsAuto()) {
        const engine::Vec2 from = lastPoint;
        const float dx = point.x - from.x;
        const float dy = point.y - from.y;
        // Infinite for a vertical move; s / slope is then 0, and a move of no length gives no bands at all.
        const float slope = dy / dx;
        // A band a pixel of the way: the bounds and the band's shape are the same for all of them.
        const Reach bounds = pictureReach();
        if (!(std::fabs(dx) > std::fabs(dy))) {
            const StepRange steps = stepsOnPicture(from.y, dy, float(getDrawImage()->getHeight()));
            const BandShape shape = bandShape(true);
            const float towards = dy > 0 ? 1.0f : -1.0f;
            queueBands(
                steps,
                [&](int step) {
                    const float s = towards * float(step);
                    return engine::Vec2 { from.x + s / slope, from.y + s };
                },
                shape, bounds);
        } else {
            const StepRange steps = stepsOnPicture(from.x, dx, float(getDrawImage()->getWidth()));
            const BandShape shape = bandShape(false);
            const float towards = dx > 0 ? 1.0f : -1.0f;
            queueBands(
                steps,
                [&](int step) {
                    const float s = towards * float(step);
                    return engine::Vec2 { from.x + s, from.y + s * slope };
                },
                shape, bounds);
        }
    }
    if (updateLast) {
        lastPoint = point;
    }
}

DrawImageManager::StepRange DrawImageManager::stepsOnPicture(float from, float delta, float side) const
{
    // A move has a band per point of its way; only the bands that can reach the picture are worth queueing, so a
    // finger far outside it (a point of 1e9) queues at most a picture's worth, not a billion.
    const double steps = std::floor(std::fabs(double(delta) + (delta > 0 ? 0.5 : -0.5)));
    const double margin = reach();
    const double towards = delta > 0 ? 1.0 : -1.0;
    double first = towards > 0 ? -margin - from : from - side - margin;
    double last = towards > 0 ? side + margin - from : from + margin;
    first = std::clamp(std::ceil(first), 0.0, steps);
    last = std::clamp(std::floor(last) + 1, first, steps);
    return { int(first), int(last) };
}

float DrawImageManager::reach() const
{
    return float(getRadius()) + (getDrawType() == DRAWTYPE_COPY ? kCopyBandHalfThickness : 0) + 1;
}

DrawImageManager::Reach DrawImageManager::pictureReach() const
{
    const float margin = reach();
    const engine::Image* picture = getDrawImage();
    // Without a picture there is nothing to judge by; the painters skip a queue without one.
    if (!picture) {
        return { -INFINITY, INFINITY, INFINITY };
    }
    return { -margin, float(picture->getWidth()) + margin, float(picture->getHeight()) + margin };
}

bool DrawImageManager::reachesPicture(const engine::Vec2& centre) const { return pictureReach().contains(centre); }

void DrawImageManager::onEndTouch() { touchEnded = true; }

void DrawImageManager::cancelDrawImage()
{
    rectQueue.clear();
    rectBatch = {};
    releaseStroke();
}

void DrawImageManager::decodePointVector(const engine::Vec2& point)
{
    if (!reachesPicture(point)) {
        return;
    }
    const auto r = float(getRadius());
    rectQueue.push({ int32_t(point.x - r), int32_t(point.x + r), int32_t(point.y - r), int32_t(point.y + r),
        int32_t(point.x), int32_t(point.y), true });
}

void DrawImageManager::decodeLineVector(const engine::Vec2& point, bool vertical)
{
    queueBands(
        { 0, 1 }, [&](int) { return point; }, bandShape(vertical), pictureReach());
}

DrawImageManager::BandShape DrawImageManager::bandShape(bool vertical) const
{
    const float h = getDrawType() == DRAWTYPE_COPY ? kCopyBandHalfThickness : 0;
    const auto r = float(getRadius());
    return { vertical ? r : h, vertical ? h : r };
}

void DrawImageManager::update(float)
{
    if (rectQueue.empty()) {
        if (touchEnded) {
            releaseStroke();
        }
        return;
    }
    const std::size_t limit = getDrawType() == DRAWTYPE_COVER ? kCoverBatch : kBatch;
    rectBatch = rectQueue.front(limit);
    switch (getDrawType()) {
    case DRAWTYPE_COPY:
        drawCopyData();
        break;
    case DRAWTYPE_COVER:
        drawCoverData();
        break;
    case DRAWTYPE_CLEAR:
        drawClearData();
        break;
    }
    rectQueue.dropFront(rectBatch.size());
    rectBatch = {};
    addSpriteTexture();
}

// Leaves the canvas and its cache alone, so the painting survives the stroke.
void DrawImageManager::releaseStroke()
{
    touchEnded = false;
    drawImageCache.clear();
    rangeImageCache.clear();
    // The caches owned these pictures; a point given later must not reach them.
    setDrawImage(nullptr);
    setRangeImage(nullptr);
    drawSprite = nullptr;
}

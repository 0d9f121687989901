/*
 * Scales a node on each axis from the values read at the start to end values. ScaleBy keeps its
 * factors apart and turns them into end values at every start, then relies on ScaleTo's update.
 */
#include "engine/actions/ScaleActions.h"

#include "engine/scene/Node.h"

namespace engine {

ScaleTo::ScaleTo(float duration, float scaleX, float scaleY)
    : ActionInterval(duration)
    , endX_(scaleX)
    , endY_(scaleY)
{
}

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY)
{
    return autoreleased(new ScaleTo(duration, scaleX, scaleY));
}

ScaleTo* ScaleTo::clone() const { return create(duration_, endX_, endY_); }

void ScaleTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float progress)
{
    if (!target_) {
        return;
    }
    // Sets the end scales directly, so rounding in the blend cannot miss them.
    if (progress == 1.0f) {
        target_->setScale(endX_, endY_);
    } else {
        target_->setScale(startX_ + (endX_ - startX_) * progress, startY_ + (endY_ - startY_) * progress);
    }
}

// The factors fill the end scales only until startWithTarget computes the real ones.
ScaleBy::ScaleBy(float duration, float factorX, float factorY)
    : ScaleTo(duration, factorX, factorY)
    , factorX_(factorX)
    , factorY_(factorY)
{
}

ScaleBy* ScaleBy::create(float duration, float factor) { return create(duration, factor, factor); }

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY)
{
    return autoreleased(new ScaleBy(duration, factorX, factorY));
}

// Copies the factors, since after a start endX_ and endY_ hold absolute scales.
ScaleBy* ScaleBy::clone() const { return create(duration_, factorX_, factorY_); }

void ScaleBy::startWithTarget(Node* target)
{
    // Must come first, as it reads the start scales used below: scale 2 with factor 1.5 ends at 3.
    ScaleTo::startWithTarget(target);
    endX_ = startX_ * factorX_;
    endY_ = startY_ * factorY_;
}

} // namespace engine

/*
 * Makes autoreleased touches and moves them, saving the old location first so getDelta spans one
 * move.
 */
#include "engine/input/Touch.h"

namespace engine {

Touch* Touch::create(int id, const Vec2& location)
{
    auto* touch = new Touch(id, location);
    touch->autorelease();
    return touch;
}

void Touch::moveTo(const Vec2& location)
{
    previousLocation_ = location_;
    location_ = location;
}

} // namespace engine

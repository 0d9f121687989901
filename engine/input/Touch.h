#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Vec2.h"

namespace engine {

/// One finger on the screen, in world points.
class Touch : public Ref {
public:
    static Touch* create(int id, const Vec2& location);

    int getId() const { return id_; }
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previousLocation_; }
    Vec2 getStartLocation() const { return startLocation_; }
    Vec2 getDelta() const { return location_ - previousLocation_; }
    /// A new location keeps the current one as the previous.
    void moveTo(const Vec2& location);

private:
    Touch(int id, const Vec2& location)
        : id_(id)
        , location_(location)
        , previousLocation_(location)
        , startLocation_(location)
    {
    }

    int id_;
    Vec2 location_;
    Vec2 previousLocation_;
    Vec2 startLocation_;
};

/// Passed with every touch and key; it carries nothing the game reads but the stop flag.
class Event {
public:
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }

private:
    bool stopped_ = false;
};

} // namespace engine

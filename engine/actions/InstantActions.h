#pragma once

#include "engine/actions/ActionInstant.h"

namespace engine {

/// Makes the target visible.
class Show : public ActionInstant {
public:
    static Show* create();
    void update(float progress) override;
    Show* clone() const override;

private:
    Show() = default;
};

/// Makes the target invisible.
class Hide : public ActionInstant {
public:
    static Hide* create();
    void update(float progress) override;
    Hide* clone() const override;

private:
    Hide() = default;
};

/// Removes the target from its parent; with cleanup its actions and timers stop too (this one included).
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    void update(float progress) override;
    RemoveSelf* clone() const override;

private:
    explicit RemoveSelf(bool cleanup)
        : cleanup_(cleanup)
    {
    }

    bool cleanup_;
};

} // namespace engine

#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

/// Does nothing for its duration; the pause between the steps of a sequence.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);

    void update(float /*progress*/) override { }
    DelayTime* clone() const override;

private:
    explicit DelayTime(float duration)
        : ActionInterval(duration)
    {
    }
};

} // namespace engine

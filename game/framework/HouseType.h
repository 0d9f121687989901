#pragma once

#include <cstdint>

/// The room numbers; the order of play is spa, makeup, dress-up, show.
enum houseType : int32_t {
    HOUSE_NONE = 0,
    HOUSE_MAKEUP = 1,
    HOUSE_MASK = 2,
    HOUSE_DRESSUP = 3,
    HOUSE_SHOW = 4,
};

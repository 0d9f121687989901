/*
 * Divides the window size by the design frame on each call, so nothing is cached.
 */
#include "game/core/DesignFrame.h"

#include "engine/scene/SceneManager.h"

#include <algorithm>

namespace DesignFrame {

float getWidthScale() { return engine::SceneManager::getInstance().getWinSize().width / kWidth; }

float getHeightScale() { return engine::SceneManager::getInstance().getWinSize().height / kHeight; }

// A 1536 x 1536 window has scales 2 and 1.5: this gives 2, getSmallScale 1.5.
float getBigScale() { return std::max(getWidthScale(), getHeightScale()); }

float getSmallScale() { return std::min(getWidthScale(), getHeightScale()); }

} // namespace DesignFrame

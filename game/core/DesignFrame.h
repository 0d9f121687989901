#pragma once

/// The 768 x 1024 portrait frame every scene file is laid out for, and the window's scales against it.
namespace DesignFrame {

constexpr float kWidth = 768;
constexpr float kHeight = 1024;

/// Window width / 768.
float getWidthScale();
/// Window height / 1024.
float getHeightScale();
/// The larger of the two.
float getBigScale();
/// The smaller of the two.
float getSmallScale();

} // namespace DesignFrame

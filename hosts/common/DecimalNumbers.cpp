/*
 * Cleans up floating-point values for printing as short decimals; infinities and NaN pass through
 * unchanged.
 */
#include "hosts/common/DecimalNumbers.h"

#include <charconv>
#include <cmath>

namespace host {

double shortestDouble(float value)
{
    if (!std::isfinite(value)) {
        return value;
    }
    char text[64];
    // Writes 0.1f as "0.1", which is then read back as a double.
    const auto written = std::to_chars(text, text + sizeof(text), value);
    double result = value;
    std::from_chars(text, written.ptr, result);
    return result;
}

double roundToMicroseconds(double seconds)
{
    if (!std::isfinite(seconds)) {
        return seconds;
    }
    // 0.0166666667 becomes 16667 microseconds, so 0.016667.
    const double rounded = std::round(seconds * 1e6) / 1e6;
    // Turns negative zero into plain zero.
    return rounded == 0 ? 0.0 : rounded;
}

} // namespace host

#pragma once
// MulDiv as the system answers it: a × b / c on 64 bits, rounded to the nearest whole number
// with halves away from zero; -1 for a divisor of 0 or a result that does not fit 32 bits.
// Dialog units, slider positions, volumes and colour steps are all converted with it, from the
// dialog builder of platform/qt/dialogs up, so it lives here with the other system services.

#include <cstdint>
#include <limits>

constexpr int32_t MulDiv(int32_t a, int32_t b, int32_t c) {
    if (c == 0) {
        return -1;
    }
    const int64_t product = int64_t{a} * b;
    const int64_t divisor = c < 0 ? -int64_t{c} : int64_t{c};
    const int64_t magnitude = ((product < 0 ? -product : product) + divisor / 2) / divisor;
    const int64_t result = (product < 0) != (c < 0) ? -magnitude : magnitude;
    if (result > std::numeric_limits<int32_t>::max() ||
        result < std::numeric_limits<int32_t>::min()) {
        return -1;
    }
    return static_cast<int32_t>(result);
}

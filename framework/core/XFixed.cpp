#include "framework/core/XFixed.h"

#include <cstdlib>

XFixed FixedSqrtTo(XFixed x, int16_t k) {
    if (x == kFixedZero) {
        return kFixedZero;
    }
    // The tolerance is the fraction 1/k; a tolerance below one step (k above 32767 cannot
    // happen, but k <= 0 can) would never be met, so it is at least 1/65536.
    int64_t tolerance = XFixed(int16_t{1}, k).Raw();
    if (tolerance < 1) {
        tolerance = 1;
    }
    // |x|; the most negative value has no positive twin and takes the largest one.
    const XFixed v = x.Raw() == INT32_MIN ? XFixed::FromRaw(INT32_MAX) : FixedAbs(x);
    XFixed r = v;
    // Newton's steps. The sum is taken on 64 bits so that roots of values near the top of the
    // range do not wrap; the loop bound only guards against a cycle of truncations.
    for (int step = 0; step < 64; ++step) {
        const XFixed p = r;
        r = XFixed::FromRaw(static_cast<int32_t>((int64_t{p.Raw()} + (v / p).Raw()) / 2));
        if (std::llabs(int64_t{p.Raw()} - r.Raw()) <= tolerance) {
            break;
        }
    }
    return r;
}

XFixed FixedSqrt(XFixed x) {
    return FixedSqrtTo(x, 1000);
}

// Reduces the argument into 0..1/4, where a rational approximation holds, using
// atan(x) = atan(c) + atan((x - c) / (1 + c x)) with c = 1/2 and c = 1/4.
XFixed FixedArcTan(XFixed x) {
    if (x < kFixedZero) {
        // -x of the most negative value would be itself; its twin is one step away.
        return -FixedArcTan(x.Raw() == INT32_MIN ? XFixed::FromRaw(INT32_MAX) : -x);
    }
    if (x > kFixedUnit) {
        return kFixedHalfPi - FixedArcTan(kFixedUnit / x);
    }
    if (x > kFixedHalf) {
        return kFixedAtanHalf + FixedArcTan((x - kFixedHalf) / (kFixedUnit + x / int16_t{2}));
    }
    if (x > kFixedQuarter) {
        return kFixedAtanQuarter + FixedArcTan((x - kFixedQuarter) / (kFixedUnit + x / int16_t{4}));
    }
    return (kFixedAtanP * x) / (kFixedUnit + kFixedAtanQ * x * x);
}

#pragma once
// WMovieBase: what an XMovie asks of the player behind it.

#include "framework/core/XPoint.h"
#include "framework/core/XRect.h"
#include "framework/core/XSize.h"

#include <cstdint>

class WMovieBase {
public:
    virtual ~WMovieBase() = default;
    // (0, 0) to the shown size.
    virtual XRect GetBounds() const = 0;
    virtual XSize GetSize() const = 0;
    // The movie's top-left corner in its window.
    virtual void SetPosition(int32_t x, int32_t y) = 0;
    virtual int32_t IsPlaying() const = 0;
    // 0, or the error that kept it from playing.
    virtual int32_t Play() = 0;
    virtual void Stop() = 0;
    virtual void Rewind() = 0;
};

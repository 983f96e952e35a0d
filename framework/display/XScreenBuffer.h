#pragma once
// XScreenBuffer: the pixel map of a buffered layer. The one made with the screen flag holds the
// finished picture the window is painted from; it is named globally (with a count of such
// buffers) so the palette handling can give it each new set of colours.

#include "framework/media/XPixelMap.h"

#include <cstdint>

class XScreenBuffer : public XPixelMap {
public:
    // A blank map of the size; CMemoryException when its buffer cannot be made.
    XScreenBuffer(const XSize &size, bool isScreen);
    ~XScreenBuffer() override;

    bool IsScreen() const { return isScreen_ != 0; }

    // The buffer last made with the screen flag, none when it is gone; and how many exist.
    static XScreenBuffer *GetScreenBuffer();
    static int32_t GetScreenBufferCount();

private:
    int32_t isScreen_;
};

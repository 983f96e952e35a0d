/*
 * Makes an off-screen pixel map and, for a screen buffer, registers its bitmap with the palette
 * service until the buffer is destroyed.
 */
#include "framework/display/XScreenBuffer.h"

#include "framework/media/XPaletteService.h"
#include "platform/Exceptions.h"

namespace {

XScreenBuffer *gScreenBuffer = nullptr;
int32_t gScreenBufferCount = 0;

} // namespace

XScreenBuffer::XScreenBuffer(const XSize &size, bool isScreen)
    : XPixelMap(size, isScreen ? 1 : 0), isScreen_(isScreen ? 1 : 0) {
    // Throwing before registration matters: the destructor does not run for a failed constructor,
    // so the count and pointer stay right.
    if (GetDib() == nullptr) {
        throw CMemoryException("No off-screen buffer could be made for a layer.");
    }
    if (isScreen_ != 0) {
        gScreenBuffer = this;
        ++gScreenBufferCount;
        GetPaletteService().SetScreenBuffer(GetDib());
    }
}

XScreenBuffer::~XScreenBuffer() {
    if (isScreen_ != 0) {
        --gScreenBufferCount;
        // An older buffer that dies after a newer one took over must not unregister the newer one.
        if (gScreenBuffer == this) {
            gScreenBuffer = nullptr;
            GetPaletteService().SetScreenBuffer(nullptr);
        }
    }
}

XScreenBuffer *XScreenBuffer::GetScreenBuffer() {
    return gScreenBuffer;
}

int32_t XScreenBuffer::GetScreenBufferCount() {
    return gScreenBufferCount;
}

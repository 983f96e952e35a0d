/*
 * Loads bitmaps by id; a failed load also discards the image held before.
 */
#include "shell/CBitmapExt.h"

#include "shell/FrameBackground.h"

CBitmapExt::CBitmapExt(int32_t id) {
    if (id != 0) {
        LoadBitmap(id);
    }
}

bool CBitmapExt::LoadBitmap(int32_t id) {
    image_ = id != 0 ? FrameBackground::LoadProgramBitmap(id) : QImage();
    return !image_.isNull();
}

#pragma once
// CBitmapExt: a bitmap of the program's own resources (BitmapTable), loaded by id, that can tell
// its size. Id 0, or an id without a bitmap, gives an empty bitmap of size 0 x 0.

#include <QImage>
#include <QSize>

#include <cstdint>

class CBitmapExt {
public:
    explicit CBitmapExt(int32_t id = 0);

    // Replaces what the bitmap held; false (and empty) when the id names no readable bitmap.
    bool LoadBitmap(int32_t id);
    void DeleteObject() { image_ = QImage(); }
    bool IsEmpty() const { return image_.isNull(); }
    QSize GetSize() const { return image_.isNull() ? QSize(0, 0) : image_.size(); }
    const QImage &GetImage() const { return image_; }

private:
    QImage image_;
};

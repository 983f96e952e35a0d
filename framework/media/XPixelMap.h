#pragma once
// XPixelMap: the framework's 8-bit picture in memory. Sprite frames, decoded images, the
// off-screen buffers of panes and thumbnails are all pixel maps.
//
// A pixel map wraps one off-screen buffer (CDibG), which holds the pixels, their row layout and
// the copies between buffers, and adds what the framework expects of a picture: its size and
// bounds in framework types, construction from an image resource, cloning, transparency tests
// (pixel value 0 is transparent) and rectangle copies into other maps. Pixel values are indices
// into the display palette.
//
// Pixel addresses are handed out only while the map is locked (XLocker); locking loads and
// moves nothing, it only guards the address operations. Rows follow the buffer's layout, which
// may run bottom-up, so code that walks rows steps by GetPixelRows().rowStep (or takes each
// row's address) rather than assuming the next row follows the last.

#include "framework/core/XLockable.h"
#include "framework/core/XPoint.h"
#include "framework/core/XRect.h"
#include "framework/core/XSize.h"
#include "framework/media/XPcxBits.h"

#include <cstdint>
#include <memory>

class CDibG;
class XImageResource;

class XPixelMap : public XLockable {
public:
    // A new buffer of the size on the display palette; the pixels are as the buffer's creation
    // leaves them. The flag gives the buffer a header (the screen buffer's).
    explicit XPixelMap(const XSize &size, int32_t dibFlag = 0);
    // Takes over one reference of the image, draws it at the origin into a map of its size,
    // and releases the reference, also when a step throws.
    explicit XPixelMap(XImageResource *image);
    // The image with the id (GetImageResource); CResourceException when there is none.
    explicit XPixelMap(int32_t imageId);
    ~XPixelMap() override;
    XPixelMap(const XPixelMap &) = delete;
    XPixelMap &operator=(const XPixelMap &) = delete;

    // A new map of the same size and pixels; the caller owns it.
    virtual std::unique_ptr<XPixelMap> Clone();
    // A new buffer of the size; the old pixels are gone. When the new buffer cannot be made the
    // map has none and must be resized again or deleted.
    virtual void Resize(const XSize &size);
    // The address of pixel (0, 0), null while unlocked.
    virtual uint8_t *GetBits();
    // Height x bytes per row.
    virtual int32_t GetBitsSize() const;
    // Whether the pixel under a point given at another shown size is transparent: the point is
    // scaled to the map (integer arithmetic, truncated) unless the sizes are equal.
    virtual bool IsTransparentAtScaled(const XPoint &point, const XSize &referenceSize) const;
    virtual bool IsTransparentAt(const XPoint &point) const;
    virtual bool IsPurgeable(int32_t level = 0) const;
    virtual int32_t MemorySize() const;

    CDibG *GetDib() const { return dib_.get(); }
    XSize GetSize() const;
    int32_t GetWidth() const;
    int32_t GetHeight() const;
    // Bytes from the start of one row to the next, a multiple of 4.
    int32_t GetRowBytes() const;
    XRect GetBounds() const { return XRect(0, 0, GetWidth(), GetHeight()); }
    // Null while unlocked.
    uint8_t *GetPixelAddress(int32_t x, int32_t y);
    uint8_t *GetPixelAddress(const XPoint &point) { return GetPixelAddress(point.x, point.y); }
    // The rows as the image decoder writes them; no bits while unlocked.
    XPixelRows GetPixelRows();

    // Copies the source rectangle of this map into the destination rectangle of `dest`,
    // scaling when the sizes differ, limited to `dest` and to the clip (destination
    // coordinates) when there is one. Flags: 1 leaves the destination alone where the source
    // is 0, 2 mirrors left to right, 4 flips top to bottom; other bits are ignored.
    void CopyBits(const XRect &source, XPixelMap &dest, const XRect &destRect, const XRect *clip,
                  uint32_t flags) const;
    // The rectangle of the size at this map's origin, to the same size at the point.
    void CopyRect(const XSize &size, XPixelMap &dest, const XPoint &destPoint, const XRect *clip,
                  uint32_t flags) const;
    // The whole map, origin to origin.
    void CopyTo(XPixelMap &dest, const XRect *clip, uint32_t flags) const;

protected:
    void DoLock(void *context) override;
    void DoUnlock() override;

private:
    // A new buffer of the size on the display palette, or the exception with no buffer kept.
    void MakeDib(const XSize &size, int32_t dibFlag);
    void DrawImage(XImageResource *image);

    std::unique_ptr<CDibG> dib_;
};

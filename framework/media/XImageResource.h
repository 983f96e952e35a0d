#pragma once
// Image resources: the game's pictures, decoded into pixel maps each time they are drawn.
//
// An image resource keeps its resource open (an XResource handle) and decodes straight from the
// resource's bytes into the pixel map it is drawn into, clipped to a rectangle; it keeps no
// decoded pixels, so the resource's bytes may be purged between draws and are loaded again at
// the next one. It is counted: whoever makes one holds the first reference, and the pixel-map
// and sprite code release theirs when done.
//
// Images are found by id alone. The image readers are registered by resource type ('PCX ' and
// then 'IMG '), and GetImageResource asks the fetcher chain: the newest fetcher holding the id
// under any registered type decides, and within one fetcher the type registered first wins.
//
// Pixel values of a decoded image pass through a colour translation table on their way into
// the map. The display palette of this game is an identity palette made from the module's own
// colours, so the table maps every value to itself; it is remade only when the image's colour
// table or the display's changes, and a GCD image's palette is read again only when its id
// changes. The translation state is program-wide and belongs to the main thread.

#include "framework/core/XPoint.h"
#include "framework/core/XRect.h"
#include "framework/core/XReferenceCounted.h"
#include "framework/core/XSize.h"
#include "framework/media/ResourceChain.h"
#include "framework/media/ResourceTypes.h"
#include "framework/media/XResource.h"
#include "framework/media/XResourceReaderList.h"
#include "platform/Exceptions.h"

#include <cstdint>
#include <memory>

class XColorTable;
class XPixelMap;

class XImageResource : public XReferenceCounted {
public:
    // Takes the resource handle over; the maker holds the first reference.
    explicit XImageResource(std::unique_ptr<XResource> resource);
    ~XImageResource() override;

    // Decodes the source rectangle of the image into the destination rectangle of the map,
    // limited to the map's bounds.
    virtual void DrawClipped(XPixelMap &map, const XRect &source, const XRect &destination) = 0;
    // Decodes the whole image with its top-left corner at the point; whatever falls outside the
    // map is left out.
    virtual void DrawInto(XPixelMap &map, const XPoint &point) = 0;
    // Frees the resource's loaded bytes; answers the bytes freed.
    virtual int32_t PurgeData();
    virtual void LoadData();
    virtual int64_t MemorySize();
    // The translation from the source colour table's values to the display's (see above).
    virtual const uint8_t *GetColorTranslation(const XColorTable *source, XPixelMap &map);
    // The translation for the colours of the 'PAL ' resource `paletteId`; CResourceException
    // when no fetcher has that palette.
    const uint8_t *GetPaletteTranslation(int32_t paletteId, XPixelMap &map);

    XSize GetSize() const { return XSize(width_, height_); }
    XPoint GetOrigin() const { return origin_; }
    XRect GetBounds() const { return XRect(0, 0, width_, height_); }
    int16_t GetWidth() const { return width_; }
    int16_t GetHeight() const { return height_; }
    int16_t GetBitsPerPixel() const { return bitsPerPixel_; }
    XResource &GetResource() const { return *resource_; }

protected:
    std::unique_ptr<XResource> resource_;
    XPoint origin_;
    int16_t width_ = -1;
    int16_t height_ = -1;
    int16_t bitsPerPixel_ = -1;
};

// Turns the colour translation on or off; off also resets the table to the identity.
void EnableColorTranslation(bool enable);
bool IsColorTranslationEnabled();

// ---- Image readers ----------------------------------------------------------------------------

// A creator answers a new image with one reference for its caller, or null.
using XImageReaderCreator = XImageResource *(*)(uint32_t type, int32_t id);

XResourceReaderList<XImageResource *> &GetImageReaders();
void RegisterImageReader(uint32_t type, XImageReaderCreator creator);
bool IsImageReaderRegistered(uint32_t type);
// The start-up registrations: 'PCX ' and then 'IMG ' with the image readers, 'PAL ' with the
// colours initters; nothing while 'PCX ' is registered already.
void RegisterStandardImageReaders();
// The image with the id, found as said above; the caller receives one reference.
// CResourceException when no fetcher holds the id under a registered type.
XImageResource *GetImageResource(int32_t id);

// Makes an image of class T on the resource (type, id): the missing resource fails as
// NewResource does, and bytes that T refuses fail with CResourceException naming the resource.
[[noreturn]] void ThrowUnreadableImage(uint32_t type, int32_t id, const CException &cause);
template <class T> XImageResource *MakeImageResource(uint32_t type, int32_t id) {
    std::unique_ptr<XResource> resource(NewResource(type, id));
    try {
        return new T(std::move(resource));
    } catch (const CResourceException &e) {
        ThrowUnreadableImage(type, id, e);
    }
}

// Holds one reference of an image and releases it at the end of its scope.
class XImageResourceHolder {
public:
    explicit XImageResourceHolder(XImageResource *image = nullptr) : image_(image) {}
    ~XImageResourceHolder();
    XImageResourceHolder(const XImageResourceHolder &) = delete;
    XImageResourceHolder &operator=(const XImageResourceHolder &) = delete;

    XImageResource *Get() const { return image_; }
    XImageResource *operator->() const { return image_; }
    // Hands the reference over to the caller.
    XImageResource *Detach();

private:
    XImageResource *image_;
};

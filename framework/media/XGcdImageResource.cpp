/*
 * Adapts a GCD resource to the shared PCX base class: the constructor parses the header into a row
 * description, and colour requests later use the palette id it saved.
 */
#include "framework/media/XGcdImageResource.h"

#include "framework/media/XGcdPcxData.h"
#include "framework/media/XResource.h"

XGcdImageResource::XGcdImageResource(std::unique_ptr<XResource> resource)
    : XPcxBaseResource(std::move(resource)) {
    // Needed only while the header is read: XGcdPcxData receives numbers, not a pointer into these
    // bytes.
    XLocker lock(*resource_);
    const int32_t size = resource_->GetSize();
    const XGcdHeader header = XGcdHeader::Read(static_cast<const uint8_t *>(resource_->GetData()),
                                               size, resource_->IsSwapped());
    paletteId_ = header.paletteId;
    auto data = std::make_unique<XGcdPcxData>(header, size);
    TakeSizeFrom(*data, data->GetOrigin());
    data_ = std::move(data);
}

XGcdImageResource::~XGcdImageResource() = default;

const uint8_t *XGcdImageResource::GetTranslationFor(XPixelMap &map) {
    return GetPaletteTranslation(paletteId_, map);
}

XImageResource *MakeGcdImageResource(uint32_t type, int32_t id) {
    return MakeImageResource<XGcdImageResource>(type, id);
}

/*
 * Loads a PCX picture under one lock of its resource: the decoder is made from the header, the
 * size and origin are taken from it, and the palette is copied. Drawing is the base class's, which
 * calls back for the translation from this palette to the map.
 */
#include "framework/media/XPcxResource.h"

#include "framework/media/ResourceChain.h"
#include "framework/media/XColorTable.h"
#include "framework/media/XPcxData.h"
#include "framework/media/XResource.h"

XPcxResource::XPcxResource(std::unique_ptr<XResource> resource)
    : XPcxBaseResource(std::move(resource)) {
    XLocker lock(*resource_);
    const auto *bytes = static_cast<const uint8_t *>(resource_->GetData());
    const int32_t size = resource_->GetSize();
    auto data = std::make_unique<XPcxData>(bytes, size);
    TakeSizeFrom(*data, data->GetOrigin());
    if (const XColorTable *table = data->GetColorTable(bytes, size)) {
        // The image owns its own copy; the decoder keeps the table it made, so MemorySize counts
        // both.
        colorTable_ = std::make_unique<XColorTable>(*table);
    }
    data_ = std::move(data);
}

XPcxResource::~XPcxResource() = default;

int64_t XPcxResource::MemorySize() {
    return XPcxBaseResource::MemorySize() +
           (colorTable_ ? static_cast<int64_t>(XColorTable::MemorySize()) : 0);
}

const uint8_t *XPcxResource::GetTranslationFor(XPixelMap &map) {
    return GetColorTranslation(colorTable_.get(), map);
}

XImageResource *MakePcxResource(uint32_t type, int32_t id) {
    return MakeImageResource<XPcxResource>(type, id);
}

/*
 * Holds what the image formats share: access to the resource's bytes, one colour translation table
 * and the registry that makes an image from an id. A palette request goes through
 * GetPaletteTranslation, which finds the source colours and lets GetColorTranslation compare them
 * with the remembered ones. GetImageResource works only after the readers are registered, and the
 * image it returns carries a reference that the caller must release, for instance through
 * XImageResourceHolder.
 */
#include "framework/media/XImageResource.h"

#include "framework/media/ResourceChain.h"

#include "framework/media/XColorTable.h"
#include "framework/media/XGcdImageResource.h"
#include "framework/media/XOrbColorsInitter.h"
#include "framework/media/XPcxResource.h"

#include <string>

namespace {

// The program-wide colour translation: the table, whether it is in use, and the colour
// tables and palette id it was last made for.
struct TranslationState {
    // Indexed by a source pixel value; 256 entries cover every 8-bit value.
    uint8_t table[256];
    bool enabled = false;
    std::unique_ptr<XColorTable> lastSource;
    std::unique_ptr<XColorTable> lastDisplay;
    int32_t lastPaletteId = 0;

    TranslationState() { ResetTable(); }
    void ResetTable() {
        for (int i = 0; i < 256; ++i) {
            table[i] = static_cast<uint8_t>(i);
        }
    }
    // The last tables start as the system palette, made when first needed.
    XColorTable &LastSource() {
        if (!lastSource) {
            lastSource = std::make_unique<XColorTable>();
        }
        return *lastSource;
    }
    XColorTable &LastDisplay() {
        if (!lastDisplay) {
            lastDisplay = std::make_unique<XColorTable>();
        }
        return *lastDisplay;
    }
};

TranslationState &Translation() {
    static TranslationState state;
    return state;
}

// Takes the highest byte first, so 0x50435820 becomes "PCX ".
std::string TypeText(uint32_t type) {
    return {static_cast<char>(type >> 24), static_cast<char>(type >> 16),
            static_cast<char>(type >> 8), static_cast<char>(type)};
}

} // namespace

// ---- XImageResource ---------------------------------------------------------------------------

XImageResource::XImageResource(std::unique_ptr<XResource> resource)
    : XReferenceCounted(1), resource_(std::move(resource)) {}

XImageResource::~XImageResource() = default;

int32_t XImageResource::PurgeData() {
    return resource_->FreeData();
}

void XImageResource::LoadData() {
    resource_->Load();
}

int64_t XImageResource::MemorySize() {
    return resource_->GetMemorySize();
}

const uint8_t *XImageResource::GetColorTranslation(const XColorTable *source, XPixelMap & /*map*/) {
    TranslationState &state = Translation();
    // The source given here need not belong to the remembered palette id, so the id is dropped;
    // GetPaletteTranslation sets it again after its call.
    state.lastPaletteId = 0;
    // An image without a colour table (more than 8 bits per pixel) draws nothing, so the table
    // it gets does not matter; it is left as it stands.
    if (state.enabled && source != nullptr) {
        const XColorTable &display = GetDisplayColorTable();
        // The pointer test comes first because GetPaletteTranslation passes the remembered table
        // itself when the id repeats. That skips a full comparison of the colours, and the same
        // test below avoids assigning the table to itself.
        const bool sourceChanged =
            source != state.lastSource.get() && *source != state.LastSource();
        if (sourceChanged || display != state.LastDisplay()) {
            if (source != state.lastSource.get()) {
                state.LastSource() = *source;
            }
            state.LastDisplay() = display;
            // The display palette is an identity palette built from the module's own colours,
            // so every value stays what it is.
            state.ResetTable();
        }
    }
    // The caller gets the shared table, not a copy, so a later reset shows through the same
    // pointer.
    return state.table;
}

const uint8_t *XImageResource::GetPaletteTranslation(int32_t paletteId, XPixelMap &map) {
    TranslationState &state = Translation();
    if (!state.enabled) {
        state.lastPaletteId = 0;
    }
    if (paletteId == state.lastPaletteId) {
        GetColorTranslation(&state.LastSource(), map);
    } else {
        // If the palette cannot be read, this throws before the new id is recorded, so a failed id
        // is not remembered as the current one.
        const XColorTable colors(paletteId);
        GetColorTranslation(&colors, map);
    }
    // Must follow the calls above, since GetColorTranslation sets the id to 0.
    state.lastPaletteId = paletteId;
    return state.table;
}

void EnableColorTranslation(bool enable) {
    TranslationState &state = Translation();
    // Turning translation on leaves the table alone; the next request compares the colour tables
    // and resets it if they differ.
    state.enabled = enable;
    if (!enable) {
        state.ResetTable();
    }
}

bool IsColorTranslationEnabled() {
    return Translation().enabled;
}

// ---- Image readers ----------------------------------------------------------------------------

XResourceReaderList<XImageResource *> &GetImageReaders() {
    static XResourceReaderList<XImageResource *> readers;
    return readers;
}

void RegisterImageReader(uint32_t type, XImageReaderCreator creator) {
    GetImageReaders().Register(type, creator);
}

bool IsImageReaderRegistered(uint32_t type) {
    return GetImageReaders().Contains(type);
}

void RegisterStandardImageReaders() {
    // This one test guards all three registrations, so a second call adds no duplicates.
    if (!IsImageReaderRegistered(kPcxImageType)) {
        RegisterImageReader(kPcxImageType, MakePcxResource);
        RegisterImageReader(kGcdImageType, MakeGcdImageResource);
        RegisterColorsInitter(kPaletteType, MakeOrbColorsInitter);
    }
}

XImageResource *GetImageResource(int32_t id) {
    // A null from the list means that no image was made, and it becomes an exception here, so
    // callers need no null check.
    if (XImageResource *image = GetImageReaders().Create(id)) {
        return image;
    }
    throw CResourceException("No image resource has the id " + std::to_string(id));
}

void ThrowUnreadableImage(uint32_t type, int32_t id, const CException &cause) {
    // Reported before the throw, so the damage is noted even if a caller handles the exception.
    ReportDamagedResource(type, id, cause.what());
    throw CResourceException("The image '" + TypeText(type) + "' " + std::to_string(id) +
                             " cannot be read: " + cause.what());
}

XImageResourceHolder::~XImageResourceHolder() {
    if (image_ != nullptr) {
        image_->Release();
    }
}

XImageResource *XImageResourceHolder::Detach() {
    XImageResource *image = image_;
    // Cleared so that the destructor does not release the reference just handed over; a second
    // Detach returns null.
    image_ = nullptr;
    return image;
}

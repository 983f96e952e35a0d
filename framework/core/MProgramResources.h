#pragma once
// The program's own resources, as the framework asks for them: its string table (texts by id,
// the framework's own from 30000 up: section and key names of the preference stores, file
// names, messages), its bitmaps ("#1021" for bitmap 1021) and its raw data ("CREDITS").
//
// Each of the programs that link the framework has its own tables (resources/), so the
// framework never reads them directly: the program installs its source at start-up with
// SetProgramResources, as it installs MFrameworkServices, and the tests install the tables they
// need. With nothing installed every lookup answers "none".

#include <cstddef>
#include <cstdint>

// The body of a bitmap resource: a BITMAPINFOHEADER, the colour table and the pixel rows.
struct XProgramBitmap {
    const uint8_t *data = nullptr;
    size_t size = 0;
};

// The bytes of a raw data resource (RCDATA), as many as the resource holds.
struct XProgramData {
    const uint8_t *data = nullptr;
    size_t size = 0;
};

class MProgramResources {
public:
    virtual ~MProgramResources() = default;
    // The text of string `id`; null when the table has no such string.
    virtual const char *FindString(uint32_t) { return nullptr; }
    // The bitmap named `name`; null data when there is none.
    virtual XProgramBitmap FindBitmap(const char *) { return {}; }
    // The raw data resource named `name`; null data when there is none.
    virtual XProgramData FindRawData(const char *) { return {}; }
};

// The installed source, or one that has nothing when none is.
MProgramResources &GetProgramResources();
// Installs the source (null: none); returns the previous one. Not owned.
MProgramResources *SetProgramResources(MProgramResources *resources);

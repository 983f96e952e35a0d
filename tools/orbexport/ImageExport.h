#pragma once
// `orbtool export ARCHIVE TYPE ID OUT.png [--palette PALID]`: one 'PCX ' or 'IMG ' picture of an
// archive, decoded by the game's own readers, written as a PNG with the picture's stored colours.
//
// The colours are the picture's own (a PCX file's palette, or the 'PAL ' resource a GCD image
// names), or those of the 'PAL ' resource given with --palette, at gamma 1.0: a person exporting
// a picture wants the colours it holds, not the brightened ones the game shows. The pixels are
// the stored values, untranslated. Pixels a damaged picture does not reach are 0.

#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace orbexport {

struct Rgb {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    bool operator==(const Rgb &) const = default;
};

// A decoded picture: rows top first, `width` values each, and 256 colours (black past the
// palette's count).
struct ExportedImage {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels;
    std::array<Rgb, 256> colors{};
};

// Decodes the picture (type 'PCX ' or 'IMG ') from the fetcher chain, with the colours of
// `paletteId` when given. Sets the gamma to 1.0 and registers the image readers first. Throws
// CResourceException for a missing or damaged resource, std::invalid_argument for another type.
ExportedImage DecodeForExport(uint32_t type, int32_t id, std::optional<int32_t> paletteId);

// Writes the picture as an 8-bit palette PNG, replacing `path` in one step; std::runtime_error
// when it cannot be written.
void WritePng(const ExportedImage &image, const std::string &path);

// Opens the archive, puts it at the head of the fetcher chain for the export, and writes the
// picture (see DecodeForExport) to `outPath`. Throws std::runtime_error with a message naming
// the archive (a resource it does not hold, a damaged picture, a missing palette), or the
// archive's CFileException when it cannot be opened; the archive leaves the chain either way.
void ExportFromArchive(const std::string &archivePath, uint32_t type, int32_t id,
                       std::optional<int32_t> paletteId, const std::string &outPath);

} // namespace orbexport

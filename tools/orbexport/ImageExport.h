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

// A type as given on the command line: four characters, or three followed by a space ("PCX"
// is 'PCX '). False for anything else.
bool ParseTypeArgument(const std::string &text, uint32_t &type);

// The arguments after "export". Opens the archive, exports, and answers the exit status: 0, or
// 1 after one line on `err` naming what failed; 2 for arguments that are not understood.
int RunExportCommand(const std::vector<std::string> &args, std::ostream &err);

} // namespace orbexport

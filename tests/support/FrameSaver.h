#pragma once
// Keeps the screen of a walk through a scene as PNG pictures, one per step, for a person to look
// at: in $HARROW_FRAMES_DIR when it is set, else in the walk's folder of the build, which its test
// folder names as "<walk>-frames" beside its test program (build/tests/game/island-frames for
// the island's walk: HARROW_FRAMES_DIR in tests/game/CMakeLists.txt).
//
// The test program links tools_orbexport, which writes the pictures.

#include "platform/PaletteDisplay.h"
#include "tools/orbexport/ImageExport.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

inline std::filesystem::path FramesFolder(const std::filesystem::path &buildFolder) {
    const char *chosen = std::getenv("HARROW_FRAMES_DIR");
    return chosen != nullptr && *chosen != '\0' ? std::filesystem::path(chosen) : buildFolder;
}

// The palette display's screen: palette indices, row after row.
inline std::vector<uint8_t> ScreenPixels() {
    const platform::Surface8 screen = platform::PaletteDisplay::Instance().GetSurface();
    std::vector<uint8_t> pixels;
    pixels.reserve(static_cast<size_t>(screen.width) * static_cast<size_t>(screen.height));
    for (int32_t y = 0; y < screen.height; ++y) {
        const uint8_t *row = screen.bits + static_cast<ptrdiff_t>(y) * screen.pitch;
        pixels.insert(pixels.end(), row, row + screen.width);
    }
    return pixels;
}

// Writes pixels of the screen's size (ScreenPixels' order), in the display's colours, as
// `name`.png in the walk's frames folder (FramesFolder of `buildFolder`).
inline void SavePixels(const std::filesystem::path &buildFolder, const std::string &name,
                       const std::vector<uint8_t> &pixels) {
    platform::PaletteDisplay &display = platform::PaletteDisplay::Instance();
    const platform::Surface8 screen = display.GetSurface();
    orbexport::ExportedImage image;
    image.width = screen.width;
    image.height = screen.height;
    image.pixels = pixels;
    for (size_t i = 0; i < image.colors.size(); ++i) {
        const platform::PaletteEntry &entry = display.SystemPalette()[i];
        image.colors[i] = {entry.red, entry.green, entry.blue};
    }
    const std::filesystem::path folder = FramesFolder(buildFolder);
    std::filesystem::create_directories(folder);
    orbexport::WritePng(image, (folder / (name + ".png")).string());
}

// Writes the palette display's screen as `name`.png in the walk's frames folder; answers the
// screen's pixels for the test to compare.
inline std::vector<uint8_t> SaveFrame(const std::filesystem::path &buildFolder,
                                      const std::string &name) {
    std::vector<uint8_t> pixels = ScreenPixels();
    SavePixels(buildFolder, name, pixels);
    return pixels;
}

} // namespace testsupport

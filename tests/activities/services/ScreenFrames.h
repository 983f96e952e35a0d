#pragma once
// Keeps a scene's screen (a pixel map of palette indices, in colours the test chooses) as a PNG
// picture in the test program's frames folder (or $HARROW_FRAMES_DIR), for a person to look at.

#include "framework/media/XColorTable.h"
#include "framework/media/XPixelMap.h"
#include "tests/framework/media/PixelMapTestSupport.h"
#include "tests/support/FrameSaver.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace runnertest {

// The picture's colours from now on: those of `colours` as they stand.
inline void TakeColours(const XColorTable &colours, orbexport::ExportedImage &image) {
    for (int32_t i = 0; i < 256; ++i) {
        const XRGBColor c = colours.GetEntry(i);
        image.colors[static_cast<size_t>(i)] = {static_cast<uint8_t>(c.GetRed()),
                                                static_cast<uint8_t>(c.GetGreen()),
                                                static_cast<uint8_t>(c.GetBlue())};
    }
}

// Copies the `width` x `height` screen into the picture's pixels and writes it as `name`.png in
// the frames folder of `buildFolder`.
inline void KeepScreen(XPixelMap &screen, int32_t width, int32_t height,
                       orbexport::ExportedImage &image, const std::filesystem::path &buildFolder,
                       const std::string &name) {
    image.width = width;
    image.height = height;
    image.pixels.clear();
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            image.pixels.push_back(pixeltest::PixelAt(screen, x, y));
        }
    }
    const std::filesystem::path folder = testsupport::FramesFolder(buildFolder);
    std::filesystem::create_directories(folder);
    orbexport::WritePng(image, (folder / (name + ".png")).string());
}

} // namespace runnertest

#pragma once
// SamplePicture: samplegen's picture language, shared by pictures, picture sets, movies and
// picture series. A picture is drawn line by line:
//   "size W H", "palette FILE" (a .PAL.txt source beside the one read), "fill INDEX",
//   "rect L T R B INDEX", "ellipse L T R B INDEX", "text X Y SCALE INDEX LABEL...",
//   "poly INDEX X1 Y1 X2 Y2 X3 Y3..." (a filled polygon),
//   "view YAW PITCH ROLL" (degrees; turns the "poly3" shapes after it),
//   "poly3 INDEX X1 Y1 Z1 X2 Y2 Z2 X3 Y3 Z3..." (a filled polygon of a model around the
//   picture's centre: x forward, y to the left, z up; turned by the view, rolled about x, then
//   pitched nose up about y, then yawed to the left about z, and seen from the side, x to the
//   right and z up).

#include "tools/imagelib/ImageWriter.h"
#include "tools/samplegen/SourceReader.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace samplegen {

constexpr int kMaxPictureSide = 4096;

using Palette = std::array<imagewriter::Rgb, 256>;

// A palette source: "colour INDEX R G B" and "ramp FIRST LAST R1 G1 B1 R2 G2 B2" lines.
Palette ReadPalette(const std::filesystem::path &file);

struct Picture : imagewriter::Picture {
    Palette palette{};
    std::array<double, 3> view{}; // yaw, pitch, roll in degrees, for "poly3"

    void Plot(int x, int y, uint8_t index) {
        if (x >= 0 && y >= 0 && x < width && y < height) {
            pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
                index;
        }
    }
};

// One line of the picture language; false when the verb is not one of it. `file` is the
// source the line comes from (for messages and for the palette's folder).
bool ApplyPictureLine(Picture &picture, const std::filesystem::path &file, const Line &line);

// A picture from its lines; GenError when they have no "size", or a line is not a picture line.
Picture PictureFromLines(const std::filesystem::path &file, const std::vector<Line> &lines);
// A whole picture source.
Picture ReadPicture(const std::filesystem::path &file);

} // namespace samplegen

#pragma once
// SamplePicture: samplegen's picture language, shared by pictures, picture sets, movies and
// picture series. A picture is drawn line by line:
//   "size W H", "palette FILE" (a .PAL.txt source beside the one read), "fill INDEX",
//   "rect L T R B INDEX", "ellipse L T R B INDEX", "text X Y SCALE INDEX LABEL...",
//   "dots L T R B STEP INDEX" (every STEP-th pixel across and down from L,T, within the box),
//   "poly INDEX X1 Y1 X2 Y2 X3 Y3..." (a filled polygon),
//   "view YAW PITCH ROLL [PERCENT [TILT]]" (degrees; turns the "poly3" shapes after it, sizes
//   them by PERCENT, 100 when not given, and raises the eye by TILT degrees to look down on
//   them, 0 when not given),
//   "poly3 INDEX X1 Y1 Z1 X2 Y2 Z2 X3 Y3 Z3..." (a filled polygon of a model around the
//   picture's centre: x forward, y to the left, z up; turned by the view, rolled about x, then
//   pitched nose up about y, then yawed to the left about z, and seen from the side, x to the
//   right and z up). The faces of a model, one "poly3" line after another, are drawn farthest
//   first when the run of them ends, so a solid model shows its near side from every view,
//   "backdrop R G B" (the colour a sprite's transparent pixels stand for; white by default),
//   "words X1 Y1 X2 Y2 INDEX TEXT...", "wordsl X Y SIZE INDEX TEXT..." (see SampleWords.h),
//   "emoji X1 Y1 X2 Y2 CODEPOINTS" (see SampleEmoji.h),
//   "clearwords" (each "words" line after it must stand on one colour, its letters and the
//   pixels round them clear of a frame, a ring or a picture: a button's or a sign's face),
//   "levels rows|lists|files FILE" (a grow slide's topic list: its activity's level table, a
//   source beside it, whose rows, or whose distinct problem lists in the second column, are the
//   levels; or its first level's list, the levels being that list and those 2, 4, ... above it
//   that lie beside it), "topicrows TOP ROWS" (the first column's rows start at y TOP and are
//   ROWS many; 11 and 10 unless said), "topic INDEX TEXT..." (the next topic row, set at the one
//   size every row takes, in the grow slide's rows of 265 x 12 pixels: the first column from
//   (3, TOP), the second from (270, 11)). The rows drawn must be as many as the levels, and each
//   row's ink must lie whole inside its row and stay uncovered to the end of the picture.
// A picture inside an activity's folder names a palette in that folder: the screen shows it in
// its activity's colours.
// Every text drawn on a picture must stand out from what lies under it (see Contrast below).

#include "tools/imagelib/ImageWriter.h"
#include "tools/samplegen/SourceReader.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace samplegen {

constexpr int kMaxPictureSide = 4096;

using Palette = std::array<imagewriter::Rgb, 256>;

// A palette source: "colour INDEX R G B" and "ramp FIRST LAST R1 G1 B1 R2 G2 B2" lines.
Palette ReadPalette(const std::filesystem::path &file);

// The game lifts entries 10-235 of every palette it loads (a module's colours and a PCX
// picture's own) by its gamma, the adult setting's default (CAdultPrefs::kDefaultGamma) unless
// an adult chose another. A palette source gives the colours as the screen is to show them; the
// archive holds each lifted entry darkened so that the default gamma brings it back (as near as
// whole values allow).
Palette PaletteForArchive(const Palette &shown);
// The colour the screen shows for entry `index` of a palette as the archive holds it.
imagewriter::Rgb ShownColour(const Palette &archived, uint8_t index);

// A text drawn on a picture, for the checks over the sources: where, what and how well it reads.
struct DrawnLabel {
    int line = 0;
    std::string text;
    double contrast = 0;
};

// A "poly3" face waiting to be drawn: its outline in picture coordinates and its mean depth
// (larger is farther from the eye).
struct ModelFace {
    std::vector<double> points;
    double depth = 0;
    uint8_t index = 0;
};

struct Picture : imagewriter::Picture {
    Palette palette{};
    std::array<double, 3> view{}; // yaw, pitch, roll in degrees, for "poly3"
    double zoom = 1.0;            // the view's size factor
    double tilt = 0;              // degrees the eye looks down onto the model
    std::vector<ModelFace> faces; // the model being drawn
    imagewriter::Rgb backdrop{255, 255, 255};
    // False for a picture the game shows without its gamma (the logo movie, register's art).
    bool gammaLifted = true;
    // A grow slide's topic list: the rows drawn ("topic"), and the levels its activity has
    // ("levels"), with the line that said so (0 when none did); where the first column's rows
    // start and how many it holds ("topicrows"); each row's text and the pixels it set.
    int topicRows = 0;
    int levelCount = 0;
    int levelsLine = 0;
    int topicsTop = 11;
    int topicsPerColumn = 10;
    struct TopicInk {
        int line = 0;
        std::string text;
        uint8_t index = 0;
        std::vector<size_t> pixels;
    };
    std::vector<TopicInk> topicInk;
    std::vector<DrawnLabel> labels;
    // "clearwords": each later "words" line must stand clear of everything round it.
    bool clearWords = false;

    void Plot(int x, int y, uint8_t index) {
        if (x >= 0 && y >= 0 && x < width && y < height) {
            pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
                index;
        }
    }
};

// The text contrast a picture must reach (WCAG 2, for normal-size text).
constexpr double kMinContrast = 4.5;

// WCAG 2 contrast ratio of two colours, from 1 to 21.
double Contrast(const imagewriter::Rgb &a, const imagewriter::Rgb &b);

// Checks text about to be drawn in `index` over the pixels `ink` (offsets into the picture):
// its contrast against the most common colour under them (index 0 read as the backdrop), both
// as the screen shows them after the default gamma, must be at least kMinContrast; fails naming
// the line otherwise. Records the label.
void CheckTextContrast(Picture &picture, const std::filesystem::path &file, const Line &line,
                       const std::vector<size_t> &ink, uint8_t index, const std::string &text);

// One line of the picture language; false when the verb is not one of it. `file` is the
// source the line comes from (for messages and for the palette's folder).
bool ApplyPictureLine(Picture &picture, const std::filesystem::path &file, const Line &line);

// Draws the faces of the model in hand, farthest first; a picture is finished with this after
// its last line.
void DrawModel(Picture &picture);

// A picture from its lines; GenError when they have no "size", or a line is not a picture line.
// `gammaLifted` false for a picture the game shows without its gamma.
Picture PictureFromLines(const std::filesystem::path &file, const std::vector<Line> &lines,
                         bool gammaLifted = true);
// A whole picture source.
Picture ReadPicture(const std::filesystem::path &file, bool gammaLifted = true);

} // namespace samplegen

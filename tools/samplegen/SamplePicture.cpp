/*
 * Draws a picture source line by line onto a grid of palette indices and refuses text too faint to
 * read on the screen. PictureFromLines feeds the lines to ApplyPictureLine; flat shapes go
 * straight into the pixels, while the faces of a model are held back and painted together from far
 * to near. Order matters: the size comes before any drawing, and a text is judged by the palette,
 * backdrop and pixels as they stand at its line. PaletteForArchive darkens colours so that the
 * screen's gamma lift brings them back, and ShownColour gives the lifted result for the checks.
 */
#include "tools/samplegen/SamplePicture.h"

#include "framework/core/CAdultPrefs.h"
#include "framework/core/XRGBColor.h"
#include "tools/fontgen/FontGenerator.h"
#include "tools/samplegen/SampleEmoji.h"
#include "tools/samplegen/SampleFont.h"
#include "tools/samplegen/SampleWords.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace samplegen {

// Lines apply in order and a later one overwrites the entries it shares with an earlier one, so a
// single "colour" can be set into a "ramp". Entries that no line names keep their
// value-initialised colour.
Palette ReadPalette(const std::filesystem::path &file) {
    Palette palette{};
    for (const Line &line : Lines(ReadSource(file))) {
        const Reader r(file, line);
        if (line.words[0] == "colour") {
            r.Expect(5);
            palette[static_cast<size_t>(r.Int(1, 0, 255))] = {
                static_cast<uint8_t>(r.Int(2, 0, 255)), static_cast<uint8_t>(r.Int(3, 0, 255)),
                static_cast<uint8_t>(r.Int(4, 0, 255))};
        } else if (line.words[0] == "ramp") {
            // Words 3 to 5 are the colour at the first entry and words 6 to 8 the colour at the
            // last.
            r.Expect(9);
            const int first = r.Int(1, 0, 255);
            const int last = r.Int(2, first, 255);
            // A ramp of one entry would divide by zero; with a span of 1 it simply gets its
            // starting colour.
            const int span = std::max(last - first, 1);
            for (int i = first; i <= last; ++i) {
                const auto step = [&](size_t c) {
                    const int from = r.Int(3 + c, 0, 255);
                    const int to = r.Int(6 + c, 0, 255);
                    // Multiplying before dividing keeps the steps even and lands exactly on the
                    // end colour. A channel going from 0 to 255 over entries 10 to 14 gives 0, 63,
                    // 127, 191, 255.
                    return static_cast<uint8_t>(from + (to - from) * (i - first) / span);
                };
                palette[static_cast<size_t>(i)] = {step(0), step(1), step(2)};
            }
        } else {
            r.Fail("unknown palette line \"" + line.words[0] + "\"");
        }
    }
    return palette;
}

namespace {

// The gamma the screen shows the colours with: the adult setting's, as a fresh machine has it.
constexpr double kScreenGamma = CAdultPrefs::kDefaultGamma;

// The entries the game's gamma lifts: all but the ten system colours at the bottom and the
// twenty entries at the top.
constexpr size_t kFirstLifted = 10;
constexpr size_t kLastLifted = 235;

bool Lifted(size_t index) {
    return index >= kFirstLifted && index <= kLastLifted;
}

// For each value the screen is to show, the darkest stored value the default gamma lifts
// nearest to it.
const std::array<uint8_t, 256> &Darkened() {
    // The search tries 256 stored values for each of 256 wanted ones, so it runs once, on first
    // use, and the table is kept for the rest of the run.
    static const std::array<uint8_t, 256> table = [] {
        std::array<uint8_t, 256> out{};
        for (int want = 0; want < 256; ++want) {
            int best = 0;
            for (int stored = 0; stored < 256; ++stored) {
                const int shown = GammaCorrectChannel(static_cast<uint8_t>(stored), kScreenGamma);
                const int bestShown = GammaCorrectChannel(static_cast<uint8_t>(best), kScreenGamma);
                // The strict comparison keeps the earlier, darker value when two are equally near.
                if (std::abs(shown - want) < std::abs(bestShown - want)) {
                    best = stored;
                }
            }
            out[static_cast<size_t>(want)] = static_cast<uint8_t>(best);
        }
        return out;
    }();
    return table;
}

} // namespace

// The inverse of ShownColour, as near as whole channel values allow. Both must keep the same range
// of entries and the same gamma, or the contrast checks would judge colours other than those the
// archive leads to. Entries outside the range are copied unchanged.
Palette PaletteForArchive(const Palette &shown) {
    Palette archived = shown;
    const std::array<uint8_t, 256> &darkened = Darkened();
    for (size_t i = kFirstLifted; i <= kLastLifted; ++i) {
        archived[i] = {darkened[shown[i].red], darkened[shown[i].green], darkened[shown[i].blue]};
    }
    return archived;
}

// Expects a palette that has been through PaletteForArchive. Given the source's own palette it
// would lift colours that were never darkened and return them too bright.
imagewriter::Rgb ShownColour(const Palette &archived, uint8_t index) {
    const imagewriter::Rgb &c = archived[index];
    if (!Lifted(index)) {
        return c;
    }
    return {GammaCorrectChannel(c.red, kScreenGamma), GammaCorrectChannel(c.green, kScreenGamma),
            GammaCorrectChannel(c.blue, kScreenGamma)};
}

namespace {

// The grow slide's topic rows (its list picture's layout: the first column from x 3, the
// second from (270, 11)) and the one size their words take, a pixel above the row's top so that
// the descenders stay inside it.
constexpr int kTopicLeft = 3;
constexpr int kSecondColumnLeft = 270;
constexpr int kSecondColumnTop = 11;
constexpr int kTopicWidth = 265;
constexpr int kTopicHeight = 12;
constexpr int kTopicIndent = 3;
constexpr int kTopicRaise = -1;
constexpr int kTopicSize = 10;

// The level lists of an activity whose first list is `first` ("500000.TEX.txt"): it and the
// sources 2, 4, ... above it that lie beside it, up to the first missing one (an odd id is a
// level's alternate list).
int CountLevelLists(const Reader &r, const std::filesystem::path &first) {
    const std::string name = first.filename().string();
    const size_t digits = name.find_first_not_of("0123456789");
    if (digits == 0 || digits == std::string::npos || digits > 9) {
        r.Fail("the first level list " + name + " is not named by its id");
    }
    // The id steps by two from the named file: for "500000.TEX.txt" it looks for 500000, 500002,
    // 500004 and so on. If 500004 is missing the count is 2, even when 500006 exists.
    const long id = std::stol(name.substr(0, digits));
    int levels = 0;
    while (std::filesystem::exists(first.parent_path() /
                                   (std::to_string(id + 2L * levels) + name.substr(digits)))) {
        ++levels;
    }
    return levels;
}

// The levels of an activity's level table: its rows ("rows"), or the distinct problem lists
// its rows name in their second field ("lists"); fields split by "|" or a tab. "files" counts
// the level lists from the one named (CountLevelLists).
int CountLevels(const Reader &r, const std::filesystem::path &table, const std::string &how) {
    if (!std::filesystem::exists(table)) {
        r.Fail("the level table " + table.filename().string() + " is not there");
    }
    // Here `table` is the first of the level lists and not a table of rows, so its lines are not
    // read.
    if (how == "files") {
        return CountLevelLists(r, table);
    }
    int rows = 0;
    std::vector<std::string> lists;
    for (const Line &row : Lines(ReadSource(table))) {
        ++rows;
        std::string fields = row.rest;
        // With tabs turned into bars, one search finds either separator.
        std::replace(fields.begin(), fields.end(), '\t', '|');
        const size_t bar = fields.find('|');
        if (how == "lists" && bar != std::string::npos) {
            // For "A|B|C" the bars are at 1 and 3, so one character, "B", is taken. In a row of
            // two fields the second search finds nothing; the length then becomes huge and substr
            // stops at the end of the row.
            const std::string list = fields.substr(bar + 1, fields.find('|', bar + 1) - bar - 1);
            // Several rows may name the same list, which still counts as one level. A row without
            // a separator names none.
            if (std::find(lists.begin(), lists.end(), list) == lists.end()) {
                lists.push_back(list);
            }
        }
    }
    return how == "rows" ? rows : static_cast<int>(lists.size());
}

// The palette index the game finds nearest to a colour: least squared distance among the
// shown colours of entries 9-255, the lowest index on a tie (as the game's text colours pick).
uint8_t NearestShown(const Palette &archived, int red, int green, int blue) {
    int best = 9;
    // A negative distance means that no entry has been compared yet, so the first one is taken
    // whatever its distance.
    long bestDistance = -1;
    for (int i = 9; i < 256; ++i) {
        const imagewriter::Rgb c = ShownColour(archived, static_cast<uint8_t>(i));
        const long d = (c.red - red) * (c.red - red) + (c.green - green) * (c.green - green) +
                       (c.blue - blue) * (c.blue - blue);
        // Entries are tried in rising order and only a strictly smaller distance wins, which gives
        // a tie to the lowest index.
        if (bestDistance < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return static_cast<uint8_t>(best);
}

// "N", "nearest:R,G,B" or "font:FILE" (the ink of a font source beside the picture; its "ink"
// line, else the font generator's default) as the palette index the game draws with.
uint8_t GameColour(const Reader &r, const std::filesystem::path &file, const Palette &archived,
                   const std::string &word) {
    if (word.rfind("nearest:", 0) == 0) {
        int rgb[3] = {-1, -1, -1};
        if (std::sscanf(word.c_str() + 8, "%d,%d,%d", &rgb[0], &rgb[1], &rgb[2]) != 3 ||
            std::min({rgb[0], rgb[1], rgb[2]}) < 0 || std::max({rgb[0], rgb[1], rgb[2]}) > 255) {
            r.Fail("\"" + word + "\" is not nearest:R,G,B");
        }
        return NearestShown(archived, rgb[0], rgb[1], rgb[2]);
    }
    if (word.rfind("font:", 0) == 0) {
        const std::filesystem::path font = file.parent_path() / word.substr(5);
        if (!std::filesystem::exists(font)) {
            r.Fail("the font source " + word.substr(5) + " is not there");
        }
        // The generator's default holds unless the font source has an "ink" line of exactly two
        // words; when there are several, the last one counts.
        uint8_t ink = fontgen::Options{}.ink;
        for (const Line &fontLine : Lines(ReadSource(font))) {
            if (fontLine.words[0] == "ink" && fontLine.words.size() == 2) {
                ink = static_cast<uint8_t>(Reader(font, fontLine).Int(1, 1, 255));
            }
        }
        return ink;
    }
    // The order of these tests matters: std::stoi throws on text without digits, so it runs only
    // once the word is known to be one to three digits.
    if (word.empty() || word.size() > 3 ||
        word.find_first_not_of("0123456789") != std::string::npos || std::stoi(word) > 255) {
        r.Fail("\"" + word + "\" is not a colour: N, nearest:R,G,B or font:FILE");
    }
    return static_cast<uint8_t>(std::stoi(word));
}

// "shown INK ON LABEL...": text the game draws itself, in colour INK ("N", "nearest:R,G,B" or
// "font:FILE"), on colour ON (the same forms, or "box:X1,Y1,X2,Y2", every colour that covers a
// tenth or more of that box of this picture), must read as the screen shows it.
void CheckGameText(Picture &picture, const std::filesystem::path &file, const Line &line) {
    const Reader r(file, line);
    if (line.words.size() < 4) {
        r.Fail("\"shown\" takes INK, ON and the label");
    }
    // The game draws with the archive's colours, so both the search for the nearest colour and the
    // contrast below start from the darkened palette.
    const Palette archived = PaletteForArchive(picture.palette);
    const uint8_t ink = GameColour(r, file, archived, line.words[1]);
    const std::string label = r.Rest(3);
    std::vector<uint8_t> under;
    const std::string &on = line.words[2];
    if (on.rfind("box:", 0) == 0) {
        int x1 = 0;
        int y1 = 0;
        int x2 = 0;
        int y2 = 0;
        // The right and bottom edges are exclusive and may equal the picture's size. Refusing
        // empty boxes also keeps the area above zero.
        if (std::sscanf(on.c_str() + 4, "%d,%d,%d,%d", &x1, &y1, &x2, &y2) != 4 || x1 < 0 ||
            y1 < 0 || x2 > picture.width || y2 > picture.height || x2 <= x1 || y2 <= y1) {
            r.Fail("\"" + on + "\" is not a box inside the picture");
        }
        std::array<size_t, 256> counts{};
        // Counts the pixels as drawn up to this line; shapes from later lines are not seen, so the
        // line belongs after the drawing that forms the background.
        for (int y = y1; y < y2; ++y) {
            for (int x = x1; x < x2; ++x) {
                ++counts[picture
                             .pixels[static_cast<size_t>(y) * static_cast<size_t>(picture.width) +
                                     static_cast<size_t>(x)]];
            }
        }
        const size_t area = static_cast<size_t>(x2 - x1) * static_cast<size_t>(y2 - y1);
        for (size_t i = 0; i < counts.size(); ++i) {
            // Multiplying the count avoids fractions: in a box of 20 x 5 pixels the area is 100,
            // so a colour with 10 pixels is checked and one with 9 is not.
            if (counts[i] * 10 >= area) {
                under.push_back(static_cast<uint8_t>(i));
            }
        }
    } else {
        under.push_back(GameColour(r, file, archived, on));
    }
    // 21 is the highest ratio there can be, that of white on black, so any real contrast can only
    // lower it.
    double worst = 21;
    for (const uint8_t back : under) {
        // Index 0 as a background stands for the picture's backdrop colour and not for its palette
        // entry.
        const imagewriter::Rgb backColour =
            back == 0 ? picture.backdrop : ShownColour(archived, back);
        const double contrast = Contrast(ShownColour(archived, ink), backColour);
        if (contrast < kMinContrast) {
            char ratio[16];
            std::snprintf(ratio, sizeof ratio, "%.2f", contrast);
            r.Fail("the game's \"" + label + "\" in colour " + std::to_string(ink) + " on colour " +
                   std::to_string(back) + " shows a contrast of " + ratio + ":1, below 4.5:1");
        }
        // Text over several colours is recorded with its lowest ratio, the one that decides
        // whether it can be read.
        worst = std::min(worst, contrast);
    }
    picture.labels.push_back({line.number, label, worst});
}

// The pixels (offsets into the picture) the 5 x 7 font sets for `text`, clipped to the picture.
std::vector<size_t> BlockTextInk(const Picture &picture, int x, int y, int scale,
                                 const std::string &text) {
    // Only collects offsets and changes no pixel, so that the caller can look at what lies under
    // the text before drawing it.
    std::vector<size_t> ink;
    for (char c : text) {
        const auto &rows = Glyph(c);
        for (int row = 0; row < kGlyphHeight; ++row) {
            for (int col = 0; col < kGlyphWidth; ++col) {
                // The leftmost column is the highest of the row's used bits: with glyphs 5 wide,
                // column 0 tests bit 4 and column 4 tests bit 0.
                if ((rows[static_cast<size_t>(row)] >> (kGlyphWidth - 1 - col)) & 1) {
                    for (int dy = 0; dy < scale; ++dy) {
                        for (int dx = 0; dx < scale; ++dx) {
                            const int px = x + col * scale + dx;
                            const int py = y + row * scale + dy;
                            // Without the test on px, a pixel beyond the right edge would give an
                            // offset in the next row and show up at the left side.
                            if (px >= 0 && py >= 0 && px < picture.width && py < picture.height) {
                                ink.push_back(static_cast<size_t>(py) *
                                                  static_cast<size_t>(picture.width) +
                                              static_cast<size_t>(px));
                            }
                        }
                    }
                }
            }
        }
        // One empty column, scaled like the glyph, separates the characters: at scale 2 each moves
        // the pen on by 12 pixels.
        x += (kGlyphWidth + 1) * scale;
    }
    return ink;
}

// WCAG 2 relative luminance of an sRGB colour.
double Luminance(const imagewriter::Rgb &colour) {
    const auto channel = [](uint8_t value) {
        const double c = value / 255.0;
        // Stored channel values are not proportional to light, so each is made linear before the
        // weights are applied: a straight line for the darkest values, a power curve above them.
        // The weights add up to 1, so white gives 1 and black 0.
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.red) + 0.7152 * channel(colour.green) +
           0.0722 * channel(colour.blue);
}

// Fills the polygon through `points` (x, y pairs), even-odd, sampling each pixel's centre.
void FillPolygon(Picture &picture, const std::vector<double> &points, uint8_t index) {
    const size_t count = points.size() / 2;
    for (int y = 0; y < picture.height; ++y) {
        const double sy = y + 0.5;
        std::vector<double> crossings;
        for (size_t i = 0; i < count; ++i) {
            // The last point joins back to the first, so a source need not repeat it.
            const size_t j = (i + 1) % count;
            const double x1 = points[2 * i];
            const double y1 = points[2 * i + 1];
            const double x2 = points[2 * j];
            const double y2 = points[2 * j + 1];
            // One end counts as above when it lies exactly on the sample line and the other by the
            // same rule. A corner shared by two edges is thus not counted twice where the outline
            // passes through, and a horizontal edge never reaches the division by y2 - y1.
            if ((y1 <= sy) != (y2 <= sy)) {
                crossings.push_back(x1 + (sy - y1) * (x2 - x1) / (y2 - y1));
            }
        }
        std::sort(crossings.begin(), crossings.end());
        // Once sorted, the crossings pair up as entry and exit; the gap between one pair and the
        // next is outside the polygon.
        for (size_t k = 0; k + 1 < crossings.size(); k += 2) {
            // A pixel belongs to the span when its centre is at or right of the entry and left of
            // the exit. Crossings at 2.0 and 5.0 fill pixels 2, 3 and 4, and a neighbour that
            // starts at 5.0 begins with pixel 5, so shared edges neither overlap nor leave a gap.
            const int from = std::max(0, static_cast<int>(std::ceil(crossings[k] - 0.5)));
            const int to = std::min(picture.width - 1,
                                    static_cast<int>(std::ceil(crossings[k + 1] - 0.5)) - 1);
            for (int x = from; x <= to; ++x) {
                picture.Plot(x, y, index);
            }
        }
    }
}

// A corner's place in the picture and its distance from the eye; a greater depth is farther away.
// The depth is only compared, so it is left unscaled by the zoom.
struct Projected {
    double x;
    double y;
    double depth;
};

// A model point turned by the view and seen from the side, in picture coordinates, with its
// depth (into the picture).
Projected Project(const Picture &picture, double x, double y, double z) {
    // The turns are applied one after another, each to the result of the one before. Turns about
    // different axes do not commute, so changing their order would change how every existing
    // "view" line looks.
    constexpr double kRadians = 3.14159265358979323846 / 180.0;
    const double yaw = picture.view[0] * kRadians;
    const double pitch = picture.view[1] * kRadians;
    const double roll = picture.view[2] * kRadians;
    // Roll about x.
    const double y1 = y * std::cos(roll) - z * std::sin(roll);
    const double z1 = y * std::sin(roll) + z * std::cos(roll);
    // Pitch, nose up, about y.
    const double x2 = x * std::cos(pitch) - z1 * std::sin(pitch);
    const double z2 = x * std::sin(pitch) + z1 * std::cos(pitch);
    // Yaw, to the left, about z; the eye looks along y, which only orders the faces.
    const double x3 = x2 * std::cos(yaw) - y1 * std::sin(yaw);
    const double y3 = x2 * std::sin(yaw) + y1 * std::cos(yaw);
    // The eye raised by the tilt, looking down onto the model.
    const double tilt = picture.tilt * kRadians;
    const double z4 = z2 * std::cos(tilt) + y3 * std::sin(tilt);
    const double y4 = y3 * std::cos(tilt) - z2 * std::sin(tilt);
    // The model's origin falls on the picture's centre, and z is subtracted because picture rows
    // count downwards. In a 100 x 80 picture at zoom 2, an unturned, untilted point (10, 0, 5)
    // lands at (70, 30).
    return {picture.width / 2.0 + picture.zoom * x3, picture.height / 2.0 - picture.zoom * z4, y4};
}

} // namespace

// The lighter colour is always the numerator, so the arguments can come in either order. The
// result runs from 1 for equal colours to 21 for white on black, and the added 0.05 keeps the
// divisor above zero.
double Contrast(const imagewriter::Rgb &a, const imagewriter::Rgb &b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Must run before the ink is written, because it reads the background from the very pixels the
// text will cover. Text that is clipped away entirely is neither checked nor recorded; text that
// passes is added to the picture's labels with its ratio.
void CheckTextContrast(Picture &picture, const std::filesystem::path &file, const Line &line,
                       const std::vector<size_t> &ink, uint8_t index, const std::string &text) {
    if (ink.empty()) {
        return;
    }
    std::array<size_t, 256> counts{};
    for (const size_t at : ink) {
        ++counts[picture.pixels[at]];
    }
    // Text is judged against the one colour that lies under most of its ink; on a tie max_element
    // returns the first, so the lowest index.
    const auto under =
        static_cast<uint8_t>(std::max_element(counts.begin(), counts.end()) - counts.begin());
    // As the screen shows them: the archive's colours, lifted by the default gamma (a picture
    // the game does not lift shows its colours as they are).
    const Palette archived = PaletteForArchive(picture.palette);
    // Index 0 means the backdrop here for the ink as well as for the background.
    const auto colour = [&picture, &archived](uint8_t i) {
        return i == 0                ? picture.backdrop
               : picture.gammaLifted ? ShownColour(archived, i)
                                     : picture.palette[i];
    };
    const double contrast = Contrast(colour(index), colour(under));
    if (contrast < kMinContrast) {
        char ratio[16];
        std::snprintf(ratio, sizeof ratio, "%.2f", contrast);
        Reader(file, line)
            .Fail("\"" + text + "\" in colour " + std::to_string(index) + " on colour " +
                  std::to_string(under) + " has a contrast of " + ratio + ":1, below 4.5:1");
    }
    picture.labels.push_back({line.number, text, contrast});
}

// One line of the picture language; false when the verb is not one of it.
bool ApplyPictureLine(Picture &picture, const std::filesystem::path &file, const Line &line) {
    const Reader r(file, line);
    const std::string &verb = line.words[0];
    if (verb == "size") {
        r.Expect(3);
        picture.width = r.Int(1, 1, kMaxPictureSide);
        picture.height = r.Int(2, 1, kMaxPictureSide);
        // Every pixel starts at index 0, and a second "size" line throws away what was drawn
        // before it.
        picture.pixels.assign(
            static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height), 0);
        return true;
    }
    // This list and the chain of branches below must be kept in step. A verb missing here is
    // reported as unknown, and one listed here without a branch of its own would fall through to
    // the last branch and be read as "text".
    if (verb != "palette" && verb != "fill" && verb != "rect" && verb != "ellipse" &&
        verb != "text" && verb != "dots" && verb != "poly" && verb != "poly3" && verb != "view" &&
        verb != "backdrop" && verb != "words" && verb != "wordsl" && verb != "emoji" &&
        verb != "levels" && verb != "topicrows" && verb != "topic" && verb != "shown" &&
        verb != "clearwords") {
        return false;
    }
    if (picture.width == 0) {
        r.Fail("the picture needs its \"size\" first");
    }
    // Consecutive "poly3" lines form one model. Any other verb that gets here first paints the
    // faces collected so far, so its own drawing comes on top and its checks see the model. A
    // "view" line between faces therefore splits them into two groups that are sorted separately.
    if (verb != "poly3") {
        DrawModel(picture);
    }
    if (verb == "palette") {
        r.Expect(2);
        if (line.words[1].rfind("../", 0) == 0) {
            r.Fail("the picture names the palette " + line.words[1] +
                   " of another folder; the screen shows it in the colours of its own folder's "
                   "activity");
        }
        // Contrast checks use the palette in force at their own line, so a text placed above this
        // line is not judged again with the new colours.
        picture.palette = ReadPalette(file.parent_path() / line.words[1]);
    } else if (verb == "shown") {
        CheckGameText(picture, file, line);
    } else if (verb == "clearwords") {
        r.Expect(1);
        picture.clearWords = true;
    } else if (verb == "levels") {
        r.Expect(3);
        if (line.words[1] != "rows" && line.words[1] != "lists" && line.words[1] != "files") {
            r.Fail("\"levels\" counts \"rows\", \"lists\" or \"files\"");
        }
        picture.levelCount = CountLevels(r, file.parent_path() / line.words[2], line.words[1]);
        // Doubles as the mark that levels were named, where zero means they were not, and as the
        // place reported if the topics come out too few.
        picture.levelsLine = line.number;
    } else if (verb == "topic") {
        if (line.words.size() < 3) {
            r.Fail("\"topic\" takes INDEX and the text");
        }
        if (picture.levelsLine == 0) {
            r.Fail("a topic list names its \"levels\" first");
        }
        if (picture.topicRows >= picture.levelCount) {
            r.Fail("topic " + std::to_string(picture.topicRows + 1) + " is one more than the " +
                   std::to_string(picture.levelCount) + " levels");
        }
        const int row = picture.topicRows++;
        const bool first = row < picture.topicsPerColumn;
        const int left = first ? kTopicLeft : kSecondColumnLeft;
        // Rows are numbered across both columns. After "topicrows 30 20", row 0 has its top at 30
        // and row 19 at 258, while row 20 opens the second column at y 11.
        const int top = first ? picture.topicsTop + kTopicHeight * row
                              : kSecondColumnTop + kTopicHeight * (row - picture.topicsPerColumn);
        const int x = left + kTopicIndent;
        const int y = top + kTopicRaise;
        // A topic is drawn as an ordinary "wordsl" line with its place and size filled in: with
        // the first row's top at 30, "topic 5 Adding" becomes "wordsl 6 29 10 5 Adding". The copy
        // keeps the source's line number for error messages.
        Line words = line;
        words.words = {"wordsl", std::to_string(x), std::to_string(y), std::to_string(kTopicSize),
                       line.words[1]};
        words.words.insert(words.words.end(), line.words.begin() + 2, line.words.end());
        // The line holds its text both split and whole, so both forms are rebuilt to agree.
        words.rest = words.words[0] + " " + words.words[1] + " " + words.words[2] + " " +
                     words.words[3] + " " + words.words[4] + " " + r.Rest(2);
        const std::vector<size_t> ink = DrawWords(picture, file, words);
        const std::string text = r.Rest(2);
        for (const size_t at : ink) {
            // Turns an offset back into a place: in a picture 640 wide, 19206 is column 6 of row
            // 30.
            const int px = static_cast<int>(at % static_cast<size_t>(picture.width));
            const int py = static_cast<int>(at / static_cast<size_t>(picture.width));
            // The words are set one pixel above the row, but their ink must still lie inside it,
            // or it would run into the neighbouring topic.
            if (px < left || py < top || px >= left + kTopicWidth || py >= top + kTopicHeight) {
                r.Fail("\"" + text + "\" leaves its row (" + std::to_string(left) + ", " +
                       std::to_string(top) + ")-(" + std::to_string(left + kTopicWidth) + ", " +
                       std::to_string(top + kTopicHeight) + ") at (" + std::to_string(px) + ", " +
                       std::to_string(py) + ")");
            }
        }
        // Keeps the ink so that PictureFromLines can tell, after the last line, whether something
        // was drawn over the topic.
        picture.topicInk.push_back(
            {line.number, text, static_cast<uint8_t>(r.Int(1, 0, 255)), ink});
    } else if (verb == "topicrows") {
        r.Expect(3);
        // Moving the rows after a topic is drawn would leave that topic out of line with the rest.
        if (picture.topicRows > 0) {
            r.Fail("\"topicrows\" comes before the first topic");
        }
        picture.topicsTop = r.Int(1, 0, kMaxPictureSide);
        picture.topicsPerColumn = r.Int(2, 1, kMaxPictureSide);
    } else if (verb == "fill") {
        r.Expect(2);
        std::fill(picture.pixels.begin(), picture.pixels.end(),
                  static_cast<uint8_t>(r.Int(1, 0, 255)));
    } else if (verb == "rect" || verb == "ellipse") {
        r.Expect(6);
        const int left = r.Int(1, -kMaxPictureSide, kMaxPictureSide);
        const int top = r.Int(2, -kMaxPictureSide, kMaxPictureSide);
        // The right and bottom edges are exclusive and may not lie before the left and top. Equal
        // edges are accepted and draw nothing.
        const int right = r.Int(3, left, kMaxPictureSide);
        const int bottom = r.Int(4, top, kMaxPictureSide);
        const auto index = static_cast<uint8_t>(r.Int(5, 0, 255));
        const double cx = (left + right) / 2.0;
        const double cy = (top + bottom) / 2.0;
        const double rx = std::max((right - left) / 2.0, 0.5);
        const double ry = std::max((bottom - top) / 2.0, 0.5);
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                const double nx = (x + 0.5 - cx) / rx;
                const double ny = (y + 0.5 - cy) / ry;
                // An ellipse tests pixel centres, scaled so that its edge is at distance 1. In a 4
                // x 4 box at the origin, pixel (0, 0) gives 0.75 squared twice, 1.125, and is left
                // out; pixel (1, 0) gives 0.625 and is drawn.
                if (verb == "rect" || nx * nx + ny * ny <= 1.0) {
                    picture.Plot(x, y, index);
                }
            }
        }
    } else if (verb == "dots") {
        r.Expect(7);
        const int left = r.Int(1, -kMaxPictureSide, kMaxPictureSide);
        const int top = r.Int(2, -kMaxPictureSide, kMaxPictureSide);
        const int right = r.Int(3, left, kMaxPictureSide);
        const int bottom = r.Int(4, top, kMaxPictureSide);
        const int step = r.Int(5, 1, kMaxPictureSide);
        const auto index = static_cast<uint8_t>(r.Int(6, 0, 255));
        // The first dot sits on the left top corner and the far edges are exclusive: from 0 to 10
        // in steps of 4, dots fall at 0, 4 and 8.
        for (int y = top; y < bottom; y += step) {
            for (int x = left; x < right; x += step) {
                picture.Plot(x, y, index);
            }
        }
    } else if (verb == "view") {
        if (line.words.size() < 4 || line.words.size() > 6) {
            r.Fail("\"view\" takes YAW PITCH ROLL and may take a size in percent and a tilt");
        }
        for (size_t i = 0; i < 3; ++i) {
            picture.view[i] = r.Int(1 + i, -3600, 3600);
        }
        // The size is in percent, so 250 gives a zoom of 2.5. A value left out goes back to full
        // size or no tilt and is not carried over from an earlier "view".
        picture.zoom = line.words.size() >= 5 ? r.Int(4, 1, 10000) / 100.0 : 1.0;
        picture.tilt = line.words.size() == 6 ? r.Int(5, -90, 90) : 0.0;
    } else if (verb == "poly" || verb == "poly3") {
        const size_t axes = verb == "poly" ? 2 : 3;
        // Leaves out the verb and the index. The test for short lines comes first because the
        // subtraction is unsigned and would wrap to a huge count.
        const size_t values = line.words.size() < 2 ? 0 : line.words.size() - 2;
        if (values < 3 * axes || values % axes != 0) {
            r.Fail("\"" + verb + "\" takes INDEX and three or more points of " +
                   std::to_string(axes) + " values");
        }
        const auto index = static_cast<uint8_t>(r.Int(1, 0, 255));
        ModelFace face;
        face.index = index;
        for (size_t i = 2; i < line.words.size(); i += axes) {
            const int x = r.Int(i, -kMaxPictureSide, kMaxPictureSide);
            const int y = r.Int(i + 1, -kMaxPictureSide, kMaxPictureSide);
            if (axes == 2) {
                // Flat points may lie outside the picture, since FillPolygon clips what it fills.
                face.points.push_back(x);
                face.points.push_back(y);
            } else {
                const Projected p =
                    Project(picture, x, y, r.Int(i + 2, -kMaxPictureSide, kMaxPictureSide));
                // A model is a whole thing: the picture's edge would cut it off flat.
                if (p.x < 0 || p.y < 0 || p.x > picture.width || p.y > picture.height) {
                    char at[64];
                    std::snprintf(at, sizeof at, "(%.1f, %.1f)", p.x, p.y);
                    r.Fail("the model leaves the picture: a corner falls at " + std::string(at) +
                           ", outside its " + std::to_string(picture.width) + " x " +
                           std::to_string(picture.height));
                }
                face.points.push_back(p.x);
                face.points.push_back(p.y);
                face.depth += p.depth;
            }
        }
        if (axes == 2) {
            FillPolygon(picture, face.points, index);
        } else {
            // A face is sorted by the mean depth of its corners: depths 2, 4 and 9 give 5. Only x
            // and y are stored for each corner, hence the division by two.
            face.depth /= static_cast<double>(face.points.size() / 2);
            picture.faces.push_back(std::move(face));
        }
    } else if (verb == "backdrop") {
        r.Expect(4);
        // Contrast checks put this colour in place of index 0, so the line belongs before the
        // texts that stand on index 0.
        picture.backdrop = {static_cast<uint8_t>(r.Int(1, 0, 255)),
                            static_cast<uint8_t>(r.Int(2, 0, 255)),
                            static_cast<uint8_t>(r.Int(3, 0, 255))};
    } else if (verb == "words" || verb == "wordsl") {
        DrawWords(picture, file, line);
    } else if (verb == "emoji") {
        DrawEmoji(picture, file, line);
    } else {
        // Only "text" can reach this branch, because the other verbs admitted above have been
        // handled.
        if (line.words.size() < 6) {
            r.Fail("\"text\" takes X Y SCALE INDEX and the label");
        }
        const auto index = static_cast<uint8_t>(r.Int(4, 0, 255));
        const std::string label = r.Rest(5);
        const std::vector<size_t> ink =
            BlockTextInk(picture, r.Int(1, -kMaxPictureSide, kMaxPictureSide),
                         r.Int(2, -kMaxPictureSide, kMaxPictureSide), r.Int(3, 1, 32), label);
        // Comes before the loop that sets the pixels; afterwards the check would find the text's
        // own colour beneath it.
        CheckTextContrast(picture, file, line, ink, index, label);
        for (const size_t at : ink) {
            picture.pixels[at] = index;
        }
    }
    return true;
}

// Paints the waiting faces and empties the list, so each face is drawn once. With no faces waiting
// it changes nothing, which lets ApplyPictureLine call it ahead of nearly every line.
void DrawModel(Picture &picture) {
    // Painter's order: a face drawn later covers the ones behind it; faces at one depth keep
    // the order of their lines.
    std::stable_sort(picture.faces.begin(), picture.faces.end(),
                     [](const ModelFace &a, const ModelFace &b) { return a.depth > b.depth; });
    for (const ModelFace &face : picture.faces) {
        FillPolygon(picture, face.points, face.index);
    }
    picture.faces.clear();
}

// Runs the lines in order and then makes the checks that need the finished picture. `gammaLifted`
// is set before the first line because the contrast checks read it as they go.
Picture PictureFromLines(const std::filesystem::path &file, const std::vector<Line> &lines,
                         bool gammaLifted) {
    Picture picture;
    picture.gammaLifted = gammaLifted;
    for (const Line &line : lines) {
        if (!ApplyPictureLine(picture, file, line)) {
            Reader(file, line).Fail("unknown picture line \"" + line.words[0] + "\"");
        }
    }
    // A source may end in "poly3" lines, with no later line to have them painted. This must also
    // precede the topic check below, so that a model covering a topic is noticed.
    DrawModel(picture);
    if (picture.width == 0) {
        throw GenError{file.string() + ": the picture has no \"size\""};
    }
    // A topic's words covered by what came after it no longer read whole.
    for (const Picture::TopicInk &topic : picture.topicInk) {
        for (const size_t at : topic.pixels) {
            // Compares indices, so drawing over a topic in its own index goes unnoticed here.
            if (picture.pixels[at] != topic.index) {
                throw GenError{file.string() + ":" + std::to_string(topic.line) + ": \"" +
                               topic.text + "\" is drawn over by a later line"};
            }
        }
    }
    // A topic too many already fails at its own line; one too few can only be known after the last
    // line.
    if (picture.levelsLine != 0 && picture.topicRows != picture.levelCount) {
        throw GenError{file.string() + ":" + std::to_string(picture.levelsLine) +
                       ": the topic list has " + std::to_string(picture.topicRows) +
                       " topics for " + std::to_string(picture.levelCount) + " levels"};
    }
    return picture;
}

Picture ReadPicture(const std::filesystem::path &file, bool gammaLifted) {
    return PictureFromLines(file, Lines(ReadSource(file)), gammaLifted);
}
} // namespace samplegen

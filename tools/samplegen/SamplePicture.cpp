#include "tools/samplegen/SamplePicture.h"

#include "tools/samplegen/SampleEmoji.h"
#include "tools/samplegen/SampleFont.h"
#include "tools/samplegen/SampleWords.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace samplegen {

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
            r.Expect(9);
            const int first = r.Int(1, 0, 255);
            const int last = r.Int(2, first, 255);
            const int span = std::max(last - first, 1);
            for (int i = first; i <= last; ++i) {
                const auto step = [&](size_t c) {
                    const int from = r.Int(3 + c, 0, 255);
                    const int to = r.Int(6 + c, 0, 255);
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

// The pixels (offsets into the picture) the 5 x 7 font sets for `text`, clipped to the picture.
std::vector<size_t> BlockTextInk(const Picture &picture, int x, int y, int scale,
                                 const std::string &text) {
    std::vector<size_t> ink;
    for (char c : text) {
        const auto &rows = Glyph(c);
        for (int row = 0; row < kGlyphHeight; ++row) {
            for (int col = 0; col < kGlyphWidth; ++col) {
                if ((rows[static_cast<size_t>(row)] >> (kGlyphWidth - 1 - col)) & 1) {
                    for (int dy = 0; dy < scale; ++dy) {
                        for (int dx = 0; dx < scale; ++dx) {
                            const int px = x + col * scale + dx;
                            const int py = y + row * scale + dy;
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
        x += (kGlyphWidth + 1) * scale;
    }
    return ink;
}

// WCAG 2 relative luminance of an sRGB colour.
double Luminance(const imagewriter::Rgb &colour) {
    const auto channel = [](uint8_t value) {
        const double c = value / 255.0;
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
            const size_t j = (i + 1) % count;
            const double x1 = points[2 * i];
            const double y1 = points[2 * i + 1];
            const double x2 = points[2 * j];
            const double y2 = points[2 * j + 1];
            if ((y1 <= sy) != (y2 <= sy)) {
                crossings.push_back(x1 + (sy - y1) * (x2 - x1) / (y2 - y1));
            }
        }
        std::sort(crossings.begin(), crossings.end());
        for (size_t k = 0; k + 1 < crossings.size(); k += 2) {
            const int from = std::max(0, static_cast<int>(std::ceil(crossings[k] - 0.5)));
            const int to = std::min(picture.width - 1,
                                    static_cast<int>(std::ceil(crossings[k + 1] - 0.5)) - 1);
            for (int x = from; x <= to; ++x) {
                picture.Plot(x, y, index);
            }
        }
    }
}

struct Projected {
    double x;
    double y;
    double depth;
};

// A model point turned by the view and seen from the side, in picture coordinates, with its
// depth (into the picture).
Projected Project(const Picture &picture, double x, double y, double z) {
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
    return {picture.width / 2.0 + picture.zoom * x3, picture.height / 2.0 - picture.zoom * z4, y4};
}

} // namespace

double Contrast(const imagewriter::Rgb &a, const imagewriter::Rgb &b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

void CheckTextContrast(Picture &picture, const std::filesystem::path &file, const Line &line,
                       const std::vector<size_t> &ink, uint8_t index, const std::string &text) {
    if (ink.empty()) {
        return;
    }
    std::array<size_t, 256> counts{};
    for (const size_t at : ink) {
        ++counts[picture.pixels[at]];
    }
    const auto under =
        static_cast<uint8_t>(std::max_element(counts.begin(), counts.end()) - counts.begin());
    const auto colour = [&picture](uint8_t i) {
        return i == 0 ? picture.backdrop : picture.palette[i];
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
        picture.pixels.assign(
            static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height), 0);
        return true;
    }
    if (verb != "palette" && verb != "fill" && verb != "rect" && verb != "ellipse" &&
        verb != "text" && verb != "dots" && verb != "poly" && verb != "poly3" && verb != "view" &&
        verb != "backdrop" && verb != "words" && verb != "wordsl" && verb != "emoji") {
        return false;
    }
    if (picture.width == 0) {
        r.Fail("the picture needs its \"size\" first");
    }
    if (verb != "poly3") {
        DrawModel(picture);
    }
    if (verb == "palette") {
        r.Expect(2);
        picture.palette = ReadPalette(file.parent_path() / line.words[1]);
    } else if (verb == "fill") {
        r.Expect(2);
        std::fill(picture.pixels.begin(), picture.pixels.end(),
                  static_cast<uint8_t>(r.Int(1, 0, 255)));
    } else if (verb == "rect" || verb == "ellipse") {
        r.Expect(6);
        const int left = r.Int(1, -kMaxPictureSide, kMaxPictureSide);
        const int top = r.Int(2, -kMaxPictureSide, kMaxPictureSide);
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
        picture.zoom = line.words.size() >= 5 ? r.Int(4, 1, 10000) / 100.0 : 1.0;
        picture.tilt = line.words.size() == 6 ? r.Int(5, -90, 90) : 0.0;
    } else if (verb == "poly" || verb == "poly3") {
        const size_t axes = verb == "poly" ? 2 : 3;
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
                face.points.push_back(x);
                face.points.push_back(y);
            } else {
                const Projected p =
                    Project(picture, x, y, r.Int(i + 2, -kMaxPictureSide, kMaxPictureSide));
                face.points.push_back(p.x);
                face.points.push_back(p.y);
                face.depth += p.depth;
            }
        }
        if (axes == 2) {
            FillPolygon(picture, face.points, index);
        } else {
            face.depth /= static_cast<double>(face.points.size() / 2);
            picture.faces.push_back(std::move(face));
        }
    } else if (verb == "backdrop") {
        r.Expect(4);
        picture.backdrop = {static_cast<uint8_t>(r.Int(1, 0, 255)),
                            static_cast<uint8_t>(r.Int(2, 0, 255)),
                            static_cast<uint8_t>(r.Int(3, 0, 255))};
    } else if (verb == "words" || verb == "wordsl") {
        DrawWords(picture, file, line);
    } else if (verb == "emoji") {
        DrawEmoji(picture, file, line);
    } else {
        if (line.words.size() < 6) {
            r.Fail("\"text\" takes X Y SCALE INDEX and the label");
        }
        const auto index = static_cast<uint8_t>(r.Int(4, 0, 255));
        const std::string label = r.Rest(5);
        const std::vector<size_t> ink =
            BlockTextInk(picture, r.Int(1, -kMaxPictureSide, kMaxPictureSide),
                         r.Int(2, -kMaxPictureSide, kMaxPictureSide), r.Int(3, 1, 32), label);
        CheckTextContrast(picture, file, line, ink, index, label);
        for (const size_t at : ink) {
            picture.pixels[at] = index;
        }
    }
    return true;
}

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

Picture PictureFromLines(const std::filesystem::path &file, const std::vector<Line> &lines) {
    Picture picture;
    for (const Line &line : lines) {
        if (!ApplyPictureLine(picture, file, line)) {
            Reader(file, line).Fail("unknown picture line \"" + line.words[0] + "\"");
        }
    }
    DrawModel(picture);
    if (picture.width == 0) {
        throw GenError{file.string() + ": the picture has no \"size\""};
    }
    return picture;
}

Picture ReadPicture(const std::filesystem::path &file) {
    return PictureFromLines(file, Lines(ReadSource(file)));
}
} // namespace samplegen

#include "resources/GrowSlidePictures.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace resources {

namespace {

// Colour indices of every picture.
enum : uint8_t {
    kFace = 0, // the button face, so a picture's surround matches the page
    kBlack = 1,
    kWhite = 2,
    kShadow = 3,
    kNavy = 4,
    kGreen = 5,
    kRed = 6,
    kYellow = 7,
    kBlue = 8,
    kLight = 9, // a pale row line
};

// Blue, green, red, 0.
constexpr uint8_t kColours[][4] = {
    {0xC0, 0xC0, 0xC0, 0}, {0x00, 0x00, 0x00, 0}, {0xFF, 0xFF, 0xFF, 0}, {0x80, 0x80, 0x80, 0},
    {0x80, 0x00, 0x00, 0}, {0x30, 0xA0, 0x30, 0}, {0x30, 0x30, 0xC0, 0}, {0x40, 0xD0, 0xE8, 0},
    {0xE0, 0x90, 0x30, 0}, {0xE8, 0xE8, 0xE8, 0},
};

constexpr TopicLayout kTopics[] = {
    {1123, 1124, 377, 188, 12, 0},
    {1125, 1126, 381, 203, 13, 7},
    {1127, 1128, 431, 203, 13, 1},
    {1129, 1130, 431, 203, 13, 6},
};

// Digits 3 x 5, a row of three bits each, top row first.
constexpr uint8_t kDigits[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};

// The letters of the activities' names in the same 3 x 5 cell.
const uint8_t *Glyph(char c) {
    static constexpr struct {
        char c;
        uint8_t rows[5];
    } kLetters[] = {
        {'A', {2, 5, 7, 5, 5}}, {'B', {6, 5, 6, 5, 6}}, {'C', {7, 4, 4, 4, 7}},
        {'D', {6, 5, 5, 5, 6}}, {'E', {7, 4, 6, 4, 7}}, {'H', {5, 5, 7, 5, 5}},
        {'I', {7, 2, 2, 2, 7}}, {'L', {4, 4, 4, 4, 7}}, {'M', {5, 7, 7, 5, 5}},
        {'N', {6, 5, 5, 5, 5}}, {'O', {7, 5, 5, 5, 7}}, {'R', {6, 5, 6, 5, 5}},
        {'S', {7, 4, 7, 1, 7}}, {'T', {7, 2, 2, 2, 2}}, {'U', {5, 5, 5, 5, 7}},
        {'W', {5, 5, 7, 7, 5}},
    };
    if (c >= '0' && c <= '9') {
        return kDigits[c - '0'];
    }
    for (const auto &letter : kLetters) {
        if (letter.c == c) {
            return letter.rows;
        }
    }
    return nullptr;
}

// The activities' names by topic kind: 0 Rebus, 1 Air Show, 2 Clue Central, 3 Stadium.
constexpr const char *kActivityNames[] = {"REBUS", "AIR SHOW", "CLUE CENTRAL", "STADIUM"};

class Canvas {
public:
    Canvas(int32_t width, int32_t height, uint8_t fill)
        : width_(width), height_(height),
          pixels_(static_cast<size_t>(width) * static_cast<size_t>(height), fill) {}

    void Fill(int32_t left, int32_t top, int32_t right, int32_t bottom, uint8_t colour) {
        for (int32_t y = std::max(0, top); y < std::min(bottom, height_); ++y) {
            for (int32_t x = std::max(0, left); x < std::min(right, width_); ++x) {
                pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) +
                        static_cast<size_t>(x)] = colour;
            }
        }
    }
    // Capitals, digits and blanks in the 3 x 5 font, each pixel `scale` pixels square, the
    // top-left corner at (x, y); a character is 4 x `scale` wide with its gap.
    void Text(int32_t x, int32_t y, const std::string &text, uint8_t colour, int32_t scale) {
        for (const char c : text) {
            if (const uint8_t *glyph = Glyph(c)) {
                for (int32_t row = 0; row < 5; ++row) {
                    for (int32_t column = 0; column < 3; ++column) {
                        if ((glyph[row] >> (2 - column) & 1) != 0) {
                            Fill(x + scale * column, y + scale * row, x + scale * (column + 1),
                                 y + scale * (row + 1), colour);
                        }
                    }
                }
            }
            x += 4 * scale;
        }
    }
    static int32_t TextWidth(const std::string &text, int32_t scale) {
        return text.empty() ? 0 : static_cast<int32_t>(text.size()) * 4 * scale - scale;
    }
    // The bitmap resource: a BITMAPINFOHEADER, 256 colours and bottom-up rows.
    std::vector<uint8_t> ToDib() const {
        const size_t stride = (static_cast<size_t>(width_) + 3) & ~size_t{3};
        std::vector<uint8_t> dib(40 + 1024 + stride * static_cast<size_t>(height_), 0);
        const uint32_t fields[] = {40, static_cast<uint32_t>(width_),
                                   static_cast<uint32_t>(height_)};
        size_t at = 0;
        for (const uint32_t value : fields) {
            for (int i = 0; i < 4; ++i) {
                dib[at++] = static_cast<uint8_t>(value >> (8 * i));
            }
        }
        dib[12] = 1; // one plane
        dib[14] = 8; // bits a pixel
        const uint32_t image = static_cast<uint32_t>(stride) * static_cast<uint32_t>(height_);
        for (int i = 0; i < 4; ++i) {
            dib[20 + i] = static_cast<uint8_t>(image >> (8 * i));
        }
        dib[33] = 1; // 256 colours used
        dib[37] = 1; // and important
        std::memcpy(dib.data() + 40, kColours, sizeof kColours);
        for (int32_t y = 0; y < height_; ++y) {
            std::memcpy(dib.data() + 1064 + stride * static_cast<size_t>(height_ - 1 - y),
                        pixels_.data() + static_cast<size_t>(y) * static_cast<size_t>(width_),
                        static_cast<size_t>(width_));
        }
        return dib;
    }

private:
    int32_t width_;
    int32_t height_;
    std::vector<uint8_t> pixels_;
};

// A thumb: a raised box with a point below it, 15 x 24.
std::vector<uint8_t> Thumb(uint8_t grip, bool pressed) {
    Canvas c(15, 24, kFace);
    c.Fill(0, 0, 15, 16, pressed ? kShadow : kWhite);
    c.Fill(1, 1, 15, 16, kBlack);
    c.Fill(1, 1, 14, 15, pressed ? kShadow : kFace);
    c.Fill(5, 4, 10, 12, grip);
    for (int32_t row = 0; row < 8; ++row) {
        c.Fill(row, 16 + row, 15 - row, 17 + row, row == 7 ? kBlack : (pressed ? kShadow : kFace));
        c.Fill(row, 16 + row, row + 1, 17 + row, kWhite);
        c.Fill(14 - row, 16 + row, 15 - row, 17 + row, kBlack);
    }
    return c.ToDib();
}

// A track: a sunken groove that grows from left to right in the activity's colour.
std::vector<uint8_t> Track(int32_t width, uint8_t colour) {
    Canvas c(width, 18, kFace);
    c.Fill(0, 0, width, 1, kShadow);
    c.Fill(0, 0, 1, 18, kShadow);
    c.Fill(0, 17, width, 18, kWhite);
    c.Fill(width - 1, 0, width, 18, kWhite);
    for (int32_t x = 2; x < width - 2; ++x) {
        const int32_t rise = 1 + (x * 13) / width;
        c.Fill(x, 16 - rise, x + 1, 16, colour);
    }
    return c.ToDib();
}

std::vector<uint8_t> Topics(const TopicLayout &layout, const std::string &name, bool highlight) {
    const uint8_t back = highlight ? kNavy : kWhite;
    const uint8_t fore = highlight ? kWhite : kBlack;
    Canvas c(layout.width, layout.height, kWhite);
    const int32_t usableWidth = layout.width - 6;
    const int32_t usableHeight = layout.height - 3;
    const int32_t split = usableWidth / 2 + 3;
    const int32_t rowHeight = usableHeight / layout.firstColumnRows;
    const int32_t count = layout.firstColumnRows + layout.secondColumnRows;
    // Each row is named "<ACTIVITY> <n>"; the bars start past the longest name.
    const int32_t labelWidth = Canvas::TextWidth(name + " " + std::to_string(count), 2);
    for (int32_t i = 0; i < count; ++i) {
        const bool first = i < layout.firstColumnRows;
        const int32_t left = first ? 3 : split;
        const int32_t right = first ? split : 3 + usableWidth;
        const int32_t top = 3 + (first ? i : i - layout.firstColumnRows) * rowHeight;
        c.Fill(left, top, right, top + rowHeight, back);
        c.Fill(left, top + rowHeight - 1, right, top + rowHeight, highlight ? kNavy : kLight);
        c.Text(left + 4, top + (rowHeight - 10) / 2, name + " " + std::to_string(i + 1), fore, 2);
        // A bar as long as the topic is hard.
        const int32_t barLeft = left + 4 + labelWidth + 8;
        const int32_t barRight = barLeft + (right - barLeft - 8) * (i + 1) / count;
        c.Fill(barLeft, top + rowHeight / 2 - 2, barRight, top + rowHeight / 2 + 2,
               highlight ? kYellow : kBlue);
    }
    return c.ToDib();
}

// WCAG 2 relative luminance of a colour of the table.
double Luminance(uint8_t index) {
    const auto channel = [](uint8_t v) {
        const double x = v / 255.0;
        return x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    };
    const uint8_t *bgr = kColours[index];
    return 0.2126 * channel(bgr[2]) + 0.7152 * channel(bgr[1]) + 0.0722 * channel(bgr[0]);
}

// An activity's icon: a 32 x 32 tile in its colour inside a black ring, with the activity's name
// a word a line, in black or white, whichever stands out more from the tile. The ring lies on the
// tile's edge so that a word of seven letters (27 pixels) keeps a blank column from it.
std::vector<uint8_t> Icon(uint8_t colour, const std::string &name) {
    Canvas c(32, 32, kBlack);
    c.Fill(1, 1, 31, 31, colour);
    const double tile = Luminance(colour);
    const uint8_t ink = (1.05 / (tile + 0.05) >= (tile + 0.05) / 0.05) ? kWhite : kBlack;
    std::vector<std::string> words;
    for (size_t at = 0; at <= name.size();) {
        const size_t end = std::min(name.find(' ', at), name.size());
        words.push_back(name.substr(at, end - at));
        at = end + 1;
    }
    int32_t y = 16 - (static_cast<int32_t>(words.size()) * 8 - 3) / 2;
    for (const std::string &word : words) {
        c.Text(16 - (Canvas::TextWidth(word, 1) + 1) / 2, y, word, ink, 1);
        y += 8;
    }
    return c.ToDib();
}

std::vector<uint8_t> Draw(int32_t id) {
    switch (id) {
    case 1022:
        return Thumb(kNavy, false);
    case 1023:
        return Thumb(kShadow, false);
    case 1024:
        return Thumb(kNavy, true);
    case 1119:
        return Track(183, kRed);
    case 1120:
        return Track(287, kBlue);
    case 1121:
        return Track(209, kYellow);
    case 1122:
        return Track(274, kGreen);
    case 1097:
        return Icon(kBlue, kActivityNames[1]);
    case 1098:
        return Icon(kRed, kActivityNames[0]);
    case 1099:
        return Icon(kGreen, kActivityNames[3]);
    case 1100:
        return Icon(kYellow, kActivityNames[2]);
    default:
        break;
    }
    for (size_t kind = 0; kind < std::size(kTopics); ++kind) {
        const TopicLayout &layout = kTopics[kind];
        if (id == layout.listId || id == layout.highlightId) {
            return Topics(layout, kActivityNames[kind], id == layout.highlightId);
        }
    }
    return {};
}

BitmapResource Find(const char *name, bool icon) {
    if (name == nullptr || name[0] != '#') {
        return {};
    }
    char *end = nullptr;
    const long id = std::strtol(name + 1, &end, 10);
    if (end == name + 1 || *end != 0 || (icon != (id >= 1097 && id <= 1100))) {
        return {};
    }
    // Drawn once; the table keeps them for the program's life.
    static std::mutex mutex;
    static std::map<long, std::vector<uint8_t>> drawn;
    const std::lock_guard<std::mutex> lock(mutex);
    auto it = drawn.find(id);
    if (it == drawn.end()) {
        std::vector<uint8_t> dib = Draw(static_cast<int32_t>(id));
        if (dib.empty()) {
            return {};
        }
        it = drawn.emplace(id, std::move(dib)).first;
    }
    return {it->second.data(), it->second.size()};
}

} // namespace

const TopicLayout &GetTopicLayout(int32_t kind) {
    return kTopics[kind >= 0 && kind < 4 ? kind : 0];
}

BitmapResource FindGrowSlideBitmap(const char *name) {
    return Find(name, false);
}

BitmapResource FindGrowSlideIcon(const char *name) {
    return Find(name, true);
}

} // namespace resources

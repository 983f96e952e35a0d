#include "resources/GrowSlidePictures.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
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
    // A number in 6 x 10 digits (the 3 x 5 font doubled), its top-left corner at (x, y).
    void Number(int32_t x, int32_t y, int32_t number, uint8_t colour) {
        const std::string text = std::to_string(number);
        for (const char c : text) {
            const uint8_t *digit = kDigits[c - '0'];
            for (int32_t row = 0; row < 5; ++row) {
                for (int32_t column = 0; column < 3; ++column) {
                    if ((digit[row] >> (2 - column) & 1) != 0) {
                        Fill(x + 2 * column, y + 2 * row, x + 2 * column + 2, y + 2 * row + 2,
                             colour);
                    }
                }
            }
            x += 8;
        }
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

std::vector<uint8_t> Topics(const TopicLayout &layout, bool highlight) {
    const uint8_t back = highlight ? kNavy : kWhite;
    const uint8_t fore = highlight ? kWhite : kBlack;
    Canvas c(layout.width, layout.height, kWhite);
    const int32_t usableWidth = layout.width - 6;
    const int32_t usableHeight = layout.height - 3;
    const int32_t split = usableWidth / 2 + 3;
    const int32_t rowHeight = usableHeight / layout.firstColumnRows;
    const int32_t count = layout.firstColumnRows + layout.secondColumnRows;
    for (int32_t i = 0; i < count; ++i) {
        const bool first = i < layout.firstColumnRows;
        const int32_t left = first ? 3 : split;
        const int32_t right = first ? split : 3 + usableWidth;
        const int32_t top = 3 + (first ? i : i - layout.firstColumnRows) * rowHeight;
        c.Fill(left, top, right, top + rowHeight, back);
        c.Fill(left, top + rowHeight - 1, right, top + rowHeight, highlight ? kNavy : kLight);
        c.Number(left + 4, top + (rowHeight - 10) / 2, i + 1, fore);
        // A bar as long as the topic is hard.
        const int32_t barLeft = left + 28;
        const int32_t barRight = barLeft + (right - barLeft - 8) * (i + 1) / count;
        c.Fill(barLeft, top + rowHeight / 2 - 2, barRight, top + rowHeight / 2 + 2,
               highlight ? kYellow : kBlue);
    }
    return c.ToDib();
}

// An activity's icon: a 32 x 32 tile in its colour with a mark.
std::vector<uint8_t> Icon(uint8_t colour, int32_t mark) {
    Canvas c(32, 32, kFace);
    c.Fill(2, 2, 30, 30, kBlack);
    c.Fill(3, 3, 29, 29, colour);
    c.Number(16 - 3, 11, mark, kWhite);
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
        return Icon(kBlue, 1);
    case 1098:
        return Icon(kRed, 2);
    case 1099:
        return Icon(kGreen, 3);
    case 1100:
        return Icon(kYellow, 4);
    default:
        break;
    }
    for (const TopicLayout &layout : kTopics) {
        if (id == layout.listId || id == layout.highlightId) {
            return Topics(layout, id == layout.highlightId);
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

#pragma once
// How a list's selected row reads as the list draws it, in focus and out of it: the row's pixels
// grabbed from the list, not the colours of its palette (a style may lay more over the row).
// Header-only, for tests that link Qt Widgets.

#include "tests/support/WaitUntil.h"

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QListWidget>
#include <QRect>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace testsupport {

// What a list's selected row reads at, at least, as drawn: above the 4.5:1 a text needs, by a
// margin that the letters' softened edges and a style's marks cannot use up.
constexpr double kListRowContrast = 5.0;

// WCAG 2 contrast of two colours, 1 to 21.
inline double ContrastOf(const QColor &a, const QColor &b) {
    const auto linear = [](int v) {
        const double c = v / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const auto luminance = [&](const QColor &c) {
        return 0.2126 * linear(c.red()) + 0.7152 * linear(c.green()) + 0.0722 * linear(c.blue());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// What `item`'s row of `list` shows: its most common colour (the background) and, of its
// other colours, the one that stands out from it most (the letters' core), the row's two-pixel
// edge left out, where a focus mark may run. A mark laid over the row may shade it line by line
// (a gradient): `lowestLine` is the letters' core against the most common colour of the pixel
// line where they stand out least.
struct DrawnRow {
    QColor background;
    QColor ink;
    double lowestLine = 21.0;
    double Contrast() const { return ContrastOf(ink, background); }
    // The lower of the whole row's contrast and its lowest line's.
    double Lowest() const { return std::min(Contrast(), lowestLine); }
    std::string Describe() const {
        char text[96];
        std::snprintf(text, sizeof text, "%s on %s, %.2f:1 (lowest line %.2f:1)",
                      ink.name().toStdString().c_str(), background.name().toStdString().c_str(),
                      Contrast(), lowestLine);
        return text;
    }
};

inline QColor MostCommon(const std::map<QRgb, int> &counts) {
    QColor common;
    int most = 0;
    for (const auto &[colour, count] : counts) {
        if (count > most) {
            most = count;
            common = QColor(colour);
        }
    }
    return common;
}

inline DrawnRow DrawRow(QListWidget &list, const QListWidgetItem *item) {
    const QRect row = list.visualItemRect(item).adjusted(2, 2, -2, -2);
    const QImage shot = list.viewport()->grab().toImage();
    std::map<QRgb, int> counts;
    std::vector<QColor> lineBackgrounds;
    for (int y = row.top(); y <= row.bottom(); ++y) {
        std::map<QRgb, int> line;
        for (int x = row.left(); x <= row.right(); ++x) {
            ++counts[shot.pixel(x, y)];
            ++line[shot.pixel(x, y)];
        }
        lineBackgrounds.push_back(MostCommon(line));
    }
    DrawnRow drawn;
    drawn.background = MostCommon(counts);
    drawn.ink = drawn.background;
    for (const auto &[colour, count] : counts) {
        if (ContrastOf(QColor(colour), drawn.background) > drawn.Contrast()) {
            drawn.ink = QColor(colour);
        }
    }
    for (const QColor &back : lineBackgrounds) {
        drawn.lowestLine = std::min(drawn.lowestLine, ContrastOf(drawn.ink, back));
    }
    return drawn;
}

// Shows `window`, makes it the active window and gives `target` (a widget in it) the keyboard
// focus as Tab does; false when that has not happened within a few seconds.
inline bool FocusInActiveWindow(QWidget &window, QWidget &target) {
    window.show();
    window.activateWindow();
    target.setFocus(Qt::TabFocusReason);
    return WaitUntil([&] {
        QApplication::processEvents();
        if (QApplication::activeWindow() != &window) {
            window.activateWindow();
        } else if (!target.hasFocus()) {
            target.setFocus(Qt::TabFocusReason);
        }
        return QApplication::activeWindow() == &window && target.hasFocus();
    });
}

} // namespace testsupport

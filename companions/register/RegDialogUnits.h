#pragma once
// register's small dialogs are laid out in dialog units, as their templates give them: a
// horizontal unit is a quarter of the dialog font's average character width, a vertical unit an
// eighth of its height, so a dialog grows with the font and its texts still fit.

#include <QFontMetrics>
#include <QRect>
#include <QWidget>

#include <algorithm>

namespace reg {

// The rectangle of `x, y, width, height` dialog units on `dialog`, in its pixels.
inline QRect DialogUnitRect(const QWidget &dialog, int x, int y, int width, int height) {
    const QFontMetrics metrics(dialog.font());
    const int baseX = std::max(
        1, (metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 26 +
            1) /
               2);
    const int baseY = std::max(1, metrics.height());
    return QRect(x * baseX / 4, y * baseY / 8, width * baseX / 4, height * baseY / 8);
}

} // namespace reg

#pragma once
// Helpers for tests that print to PDF and look at the result: a page rendered back to pixels by
// poppler's pdftoppm, and the text pdftotext finds. The programs are run without a shell. The Qt
// application object the backend needs is the shared one (testsupport::EnsureQtApp).

#include <QImage>
#include <QProcess>
#include <QStringList>

#include "platform/Print.h"
#include "tests/support/QtTestApp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <random>
#include <string>
#include <vector>

namespace testsupport {

inline bool RunTool(const QString &program, const QStringList &args, QByteArray *out = nullptr) {
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString()
                      << " failed: " << process.readAllStandardError().toStdString();
        return false;
    }
    if (out != nullptr) {
        *out = process.readAllStandardOutput();
    }
    return true;
}

// Page `page` (from 1) of the PDF at `dpi`, one pixel per device unit of a job printed at the
// same resolution. pdftoppm smooths a picture that is enlarged less than four times, so tests
// that compare pixels enlarge their pictures by four or more.
inline QImage RenderPdfPage(const std::string &pdf, int dpi, int page = 1) {
    const QString prefix = QString::fromStdString(pdf + ".page");
    if (!RunTool("pdftoppm", {"-r", QString::number(dpi), "-f", QString::number(page), "-l",
                              QString::number(page), "-png", "-singlefile",
                              QString::fromStdString(pdf), prefix})) {
        return {};
    }
    return QImage(prefix + ".png").convertToFormat(QImage::Format_RGB32);
}

inline std::string PdfText(const std::string &pdf, const QStringList &extra = {}) {
    QByteArray out;
    RunTool("pdftotext", extra + QStringList{QString::fromStdString(pdf), "-"}, &out);
    return out.toStdString();
}

// An 8-bit picture of random indices over a random palette: any colour mix-up or lossy
// compression shows.
struct NoisyPicture {
    NoisyPicture(int32_t w, int32_t h, uint32_t seed = 1)
        : width(w), height(h), rowBytes((w + 3) & ~3) {
        std::mt19937 rng(seed);
        for (auto &c : palette) {
            c = rng() & 0xFFFFFFu;
        }
        bits.resize(static_cast<size_t>(rowBytes) * h);
        for (auto &b : bits) {
            b = static_cast<uint8_t>(rng());
        }
    }
    uint32_t ColorAt(int32_t x, int32_t y) const {
        return palette[bits[static_cast<size_t>(y) * rowBytes + x]];
    }

    int32_t width;
    int32_t height;
    int32_t rowBytes;
    uint32_t palette[256];
    std::vector<uint8_t> bits;
};

inline int ColorDistance(uint32_t a, QRgb b) {
    const int dr = std::abs(int((a >> 16) & 0xFF) - qRed(b));
    const int dg = std::abs(int((a >> 8) & 0xFF) - qGreen(b));
    const int db = std::abs(int(a & 0xFF) - qBlue(b));
    return std::max({dr, dg, db});
}

inline // Compares a rendered page with what should be on it: `expected` inside `area`, white
       // elsewhere.
    // poppler's raster renderer rounds a picture's far edges outward, so the one column just right
    // of a picture and the one row just below it may carry the picture's colours; they are not
    // checked.
    void
    ExpectPage(const QImage &page, const platform::PrintRect &area,
               const std::function<uint32_t(int, int)> &expected) {
    ASSERT_FALSE(page.isNull());
    int wrongInside = 0;
    int wrongOutside = 0;
    int worst = 0;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            const QRgb got = page.pixel(x, y);
            const bool inside =
                x >= area.left && x < area.right && y >= area.top && y < area.bottom;
            const bool bleed = (x == area.right && y >= area.top && y <= area.bottom) ||
                               (y == area.bottom && x >= area.left && x <= area.right);
            if (inside) {
                const int d = ColorDistance(expected(x, y), got);
                worst = std::max(worst, d);
                wrongInside += d > 2;
            } else if (!bleed) {
                wrongOutside += ColorDistance(0xFFFFFF, got) > 0;
            }
        }
    }
    EXPECT_EQ(wrongInside, 0) << "worst colour difference " << worst;
    EXPECT_EQ(wrongOutside, 0);
}

} // namespace testsupport

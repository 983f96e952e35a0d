// Print jobs of the framework on the Qt printer, as the shell joins them, to PDF files read back
// with poppler.

#include "framework/media/XPrinter.h"
#include "framework/media/XPrinterDrawer.h"
#include "platform/Exceptions.h"
#include "platform/qt/QtPrintBackend.h"

#include "tests/platform/qt/PdfReadBack.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

using namespace testsupport;

namespace {

// Prints one picture, enlarged `scale` times, at `at` on each of `pages` pages.
class PicturePrinter : public XPrinter {
public:
    // The picture is held by reference and must outlive the job.
    PicturePrinter(const NoisyPicture &picture, XPoint at, int32_t scale, int32_t pages = 1)
        : picture_(picture), at_(at), scale_(scale), pages_(pages) {}

    // Draws the whole picture at the same place on each page; 40 by 32 at scale 4 covers 160 by
    // 128. Returning true asks for another page. Pages count from 1, so with three pages the calls
    // return true, true, false.
    bool PrintContent(XPrinterDrawer &drawer, int32_t page) override {
        const XRect source(0, 0, picture_.width, picture_.height);
        const XRect dest(at_.x, at_.y, at_.x + picture_.width * scale_,
                         at_.y + picture_.height * scale_);
        drawer.CopyPixels({picture_.bits.data(), picture_.width, picture_.height, picture_.rowBytes,
                           picture_.palette},
                          source, dest, nullptr, 0);
        return page < pages_;
    }

private:
    const NoisyPicture &picture_;
    XPoint at_;
    int32_t scale_;
    int32_t pages_;
};

class XPrinterPdfTest : public TempDirTest {
protected:
    void SetUp() override {
        EnsureQtApp();
        platform::SetPrintBackend(&backend_);
        XAppPrinter::Forget();
    }
    // The backend is a member of the fixture, so the global pointer to it has to be cleared before
    // the fixture is destroyed. Forgetting the printer keeps one test's choice out of the next.
    void TearDown() override {
        platform::SetPrintBackend(nullptr);
        XAppPrinter::Forget();
    }

    platform::QtPrintBackend backend_;
};

TEST_F(XPrinterPdfTest, PictureIsPrintedInBandsExactlyWhereItBelongs) {
    for (const int dpi : {72, 150}) {
        const std::string pdf = tempDir_.File("picture-" + std::to_string(dpi) + ".pdf");
        XAppPrinter::SelectPrinter(platform::PrinterChoice{"", pdf, dpi});
        const NoisyPicture picture(40, 32, dpi);
        // The position depends on the resolution: (24, 36) at 72 dpi and (50, 75) at 150.
        const XPoint at(dpi / 3, dpi / 2);
        PicturePrinter job(picture, at, 4); // four bands of 8 source rows
        job.Print();
        EXPECT_EQ(job.GetPageRect().left, 0); // a PDF page has no unprintable margin

        // Rendering at the resolution of the job makes one printed dot one image pixel, so
        // positions can be compared exactly.
        const QImage page = RenderPdfPage(pdf, dpi);
        SCOPED_TRACE(std::to_string(dpi) + " dpi");
        // Integer division maps each 4 by 4 block back to its source pixel: offsets 0 to 3 give
        // column 0, and 159 gives 39.
        ExpectPage(page, {at.x, at.y, at.x + 160, at.y + 128},
                   [&](int x, int y) { return picture.ColorAt((x - at.x) / 4, (y - at.y) / 4); });
    }
}

TEST_F(XPrinterPdfTest, EveryPageIsPrinted) {
    const std::string pdf = tempDir_.File("pages.pdf");
    XAppPrinter::SelectPrinter(platform::PrinterChoice{"", pdf, 72});
    const NoisyPicture picture(8, 8);
    PicturePrinter job(picture, XPoint(10, 10), 4, 3);
    job.Print();
    const std::string text = PdfText(pdf);
    // The extracted text ends each page with a form feed, so counting them counts pages even
    // though the pages hold no text.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 3);
    EXPECT_FALSE(RenderPdfPage(pdf, 72, 3).isNull());
}

TEST_F(XPrinterPdfTest, UnwritableFileIsReportedAndNothingIsLeft) {
    const std::string pdf = tempDir_.File("no-such-folder/board.pdf");
    XAppPrinter::SelectPrinter(platform::PrinterChoice{"", pdf, 72});
    const NoisyPicture picture(8, 8);
    PicturePrinter job(picture, XPoint(0, 0), 4);
    // Caught by hand so that the message can be checked for the path. ADD_FAILURE records the
    // failure without throwing, so it cannot end up in the handler.
    try {
        job.Print();
        ADD_FAILURE() << "printing to a missing folder succeeded";
    } catch (const CException &e) {
        EXPECT_NE(std::string(e.what()).find(pdf), std::string::npos) << e.what();
    }
    // Neither a partial file nor the missing folder may have been created.
    EXPECT_TRUE(std::filesystem::is_empty(tempDir_.Path()));
}

} // namespace

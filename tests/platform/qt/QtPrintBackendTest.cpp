/*
 * Prints small documents to PDF through the print backend, then reads the files back as images or
 * text and compares them with what was drawn. A job is opened for a path, started, given pages
 * that are each started and ended, and then ended; checks on the file's new content come after
 * EndDoc has succeeded. Page size and text metrics are asked for before the document starts. The
 * later tests take the failing routes: an unknown printer, an unwritable path, calls out of order,
 * and jobs aborted or dropped halfway.
 */
#include "platform/qt/QtPrintBackend.h"

#include "tests/platform/qt/PdfReadBack.h"
#include "tests/support/TempDir.h"

#include <QPrinterInfo>

#include <gtest/gtest.h>

using namespace platform;
using namespace testsupport;

namespace {

// Pages are also rendered back at this resolution, so a pixel of the rendered image has the same
// coordinates as the device unit it was drawn at and the checks need no conversion.
constexpr int kDpi = 72;

// GoogleTest builds a new fixture for each test, so no test sees another's backend object.
class QtPrintBackendTest : public TempDirTest {
protected:
    // The fixture, backend_ included, is constructed before this runs; the jobs are opened in the
    // test bodies, after it.
    void SetUp() override { EnsureQtApp(); }

    // An empty printer name together with a path selects PDF output. A dpi of 0 leaves the
    // resolution to the backend's default.
    std::unique_ptr<PrintJob> PdfJob(const std::string &path, int dpi = kDpi) {
        return backend_.OpenJob(PrinterChoice{"", path, dpi});
    }

    QtPrintBackend backend_;
};

TEST_F(QtPrintBackendTest, PdfPageIsTheWholePaperAtTheChosenResolution) {
    const std::string pdf = tempDir_.File("blank.pdf");
    auto job = PdfJob(pdf);
    const PrintPageInfo info = job->PageInfo();
    EXPECT_EQ(info.dpiX, kDpi);
    EXPECT_EQ(info.dpiY, kDpi);
    EXPECT_EQ(info.offsetX, 0);
    EXPECT_EQ(info.offsetY, 0);
    // With zero offsets and equal sizes there is no unprintable margin: device unit (0, 0) is the
    // corner of the paper.
    EXPECT_EQ(info.printableWidth, info.physicalWidth);
    EXPECT_EQ(info.printableHeight, info.physicalHeight);
    EXPECT_GT(info.physicalHeight, info.physicalWidth);

    ASSERT_TRUE(job->StartDoc(""));
    ASSERT_TRUE(job->StartPage());
    ASSERT_TRUE(job->EndPage());
    ASSERT_TRUE(job->EndDoc()) << job->ErrorText();
    const QImage page = RenderPdfPage(pdf, kDpi);
    // One pixel of slack allows for rounding the paper size to whole pixels.
    EXPECT_NEAR(page.width(), info.physicalWidth, 1);
    EXPECT_NEAR(page.height(), info.physicalHeight, 1);

    EXPECT_EQ(PdfJob(pdf, 0)->PageInfo().dpiX, QtPrintBackend::kDefaultPdfResolution);
}

TEST_F(QtPrintBackendTest, PictureComesBackWithItsColoursInPlace) {
    const std::string pdf = tempDir_.File("picture.pdf");
    const NoisyPicture picture(40, 30);
    auto job = PdfJob(pdf);
    ASSERT_TRUE(job->StartDoc("picture"));
    ASSERT_TRUE(job->StartPage());
    // Four times the picture's size, as a printed picture is stretched onto the page.
    const PrintRect dest{10, 20, 170, 140};
    job->DrawPixels(dest, {picture.bits.data(), 40, 30, picture.rowBytes, picture.palette},
                    nullptr);
    ASSERT_TRUE(job->EndPage());
    ASSERT_TRUE(job->EndDoc()) << job->ErrorText();

    // Each picture pixel covers a 4 x 4 block, so page pixel (50, 61) must show picture pixel (10,
    // 10): (50 - 10) / 4 and (61 - 20) / 4.
    ExpectPage(RenderPdfPage(pdf, kDpi), dest, [&](int x, int y) {
        return picture.ColorAt((x - dest.left) / 4, (y - dest.top) / 4);
    });
    // Lossless: no JPEG inside.
    EXPECT_FALSE(ReadFileText(pdf).find("DCTDecode") != std::string::npos);
}

TEST_F(QtPrintBackendTest, PartsOfAPictureAndAClip) {
    const std::string pdf = tempDir_.File("clip.pdf");
    const NoisyPicture picture(20, 20, 7);
    auto job = PdfJob(pdf);
    ASSERT_TRUE(job->StartDoc(""));
    ASSERT_TRUE(job->StartPage());
    // The lower half of the picture (rows 10-19), enlarged four times, cut to a clip inside it.
    const PrintPixels lowerHalf{picture.bits.data() + 10 * picture.rowBytes, 20, 10,
                                picture.rowBytes, picture.palette};
    // The left edge falls 10 units into the picture, halfway through column 2, so a clip that
    // shifted or rescaled the picture would show up as wrong colours.
    const PrintRect clip{30, 60, 70, 82};
    job->DrawPixels({20, 50, 100, 90}, lowerHalf, &clip);
    // A clip that misses the picture draws nothing.
    const PrintRect away{300, 300, 310, 310};
    job->DrawPixels({100, 100, 120, 120}, lowerHalf, &away);
    ASSERT_TRUE(job->EndPage());
    ASSERT_TRUE(job->EndDoc()) << job->ErrorText();

    // Page pixel (30, 60) maps to column 2, row 12, and the last one inside the clip, (69, 81), to
    // column 12, row 17.
    ExpectPage(RenderPdfPage(pdf, kDpi), clip,
               [&](int x, int y) { return picture.ColorAt((x - 20) / 4, 10 + (y - 50) / 4); });
}

TEST_F(QtPrintBackendTest, TextOnSeveralPages) {
    const std::string pdf = tempDir_.File("text.pdf");
    auto job = PdfJob(pdf);
    const PrintFont font{"Liberation Sans", 20, 700, false};
    // Measuring works on a job whose document has not been started.
    const PrintTextMetrics metrics = job->MeasureText("Page 1", font);
    EXPECT_GT(metrics.width, 40);
    EXPECT_NEAR(metrics.ascent + metrics.descent, 23, 3); // a 20-unit face, ascent plus descent
    ASSERT_TRUE(job->StartDoc("text"));
    for (int page = 1; page <= 3; ++page) {
        ASSERT_TRUE(job->StartPage());
        job->DrawText(100, 200, "Page " + std::to_string(page), font, 0x000000);
        ASSERT_TRUE(job->EndPage());
    }
    ASSERT_TRUE(job->EndDoc()) << job->ErrorText();

    const std::string text = PdfText(pdf);
    // pdftotext ends each page with a form feed, so the count is the number of pages.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 3) << text;
    EXPECT_LT(text.find("Page 1"), text.find("Page 2"));
    EXPECT_LT(text.find("Page 2"), text.find("Page 3"));
    // A missing "Page 3" would give npos, the largest value, and pass the comparison above; a
    // missing "Page 1" or "Page 2" already fails there.
    EXPECT_NE(text.find("Page 3"), std::string::npos);
    // At 72 dots per inch a device unit is a point, which is what pdftotext measures in.
    const std::string box = PdfText(pdf, {"-bbox", "-f", "1", "-l", "1"});
    const auto at = box.find("<word xMin=\"");
    ASSERT_NE(at, std::string::npos) << box;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    // The first word on the page is "Page", so its box starts where the text was drawn.
    ASSERT_EQ(std::sscanf(box.c_str() + at,
                          "<word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\"", &xMin, &yMin,
                          &xMax, &yMax),
              4);
    EXPECT_NEAR(xMin, 100, 2);
    // The y given to DrawText is the top of the text: were it the baseline, the box would start
    // roughly an ascent higher.
    EXPECT_NEAR(yMin, 200, 3);
    EXPECT_NEAR(yMax - yMin, metrics.ascent + metrics.descent, 3);
}

TEST_F(QtPrintBackendTest, LinesAndFramesAreSolidInk) {
    const std::string pdf = tempDir_.File("lines.pdf");
    auto job = PdfJob(pdf);
    ASSERT_TRUE(job->StartDoc("lines"));
    ASSERT_TRUE(job->StartPage());
    // The sides cover x 10 to 19 and 200 to 209, the top and bottom y 10 to 15 and 154 to 159; the
    // samples below lie within these bands or just off them.
    job->FrameRect({10, 10, 210, 160}, 10, 6, 0x000000);
    job->DrawLine(40, 100, 180, 100, 10, PrintLineStyle::kSolid, 0x000000);
    job->DrawLine(40, 200, 400, 200, 10, PrintLineStyle::kDashed, 0x000000);
    ASSERT_TRUE(job->EndPage());
    ASSERT_TRUE(job->EndDoc()) << job->ErrorText();

    const QImage page = RenderPdfPage(pdf, kDpi);
    ASSERT_FALSE(page.isNull());
    // Greys from 64 to 192 count as neither ink nor paper, so a half-covered edge pixel fails both
    // checks.
    const auto ink = [&](int x, int y) { return qGray(page.pixel(x, y)) < 64; };
    const auto paper = [&](int x, int y) { return qGray(page.pixel(x, y)) > 192; };
    // The frame: 10 units at the sides, 6 at the top and bottom, inside the rectangle.
    EXPECT_TRUE(ink(15, 80));
    EXPECT_TRUE(ink(204, 80));
    EXPECT_TRUE(ink(100, 13));
    EXPECT_TRUE(ink(100, 156));
    EXPECT_TRUE(paper(5, 80));
    EXPECT_TRUE(paper(24, 80));
    EXPECT_TRUE(paper(100, 20));
    EXPECT_TRUE(paper(215, 80));
    // The solid line is ten units thick, centred, with flat ends.
    EXPECT_TRUE(ink(100, 96));
    EXPECT_TRUE(ink(100, 103));
    EXPECT_TRUE(paper(100, 108));
    // A square cap would reach half the thickness, 5 units, past the end at 40 and ink this pixel.
    EXPECT_TRUE(paper(35, 100));
    EXPECT_TRUE(paper(185, 100));
    // The dashed line has both ink and gaps along it.
    int inked = 0;
    for (int x = 45; x < 395; ++x) {
        inked += ink(x, 200);
    }
    // Of the 350 pixels sampled, a solid line would ink all and a missing one none; both fall
    // outside the limits.
    EXPECT_GT(inked, 50);
    EXPECT_LT(inked, 300);

    EXPECT_EQ(backend_.DefaultPrinterName(), QPrinterInfo::defaultPrinterName().toStdString());
}

TEST_F(QtPrintBackendTest, FailuresAreReportedAndLeaveNoFile) {
    const PrinterChoice noSuchPrinter{"harrowmere-no-such-printer", "", 0};
    // Opening a job for an unknown printer still returns a job; the failure appears at StartDoc,
    // and the error text names the printer.
    auto job = backend_.OpenJob(noSuchPrinter);
    EXPECT_FALSE(job->StartDoc(""));
    EXPECT_NE(job->ErrorText().find("harrowmere-no-such-printer"), std::string::npos);

    const std::string lost = tempDir_.File("missing-folder/out.pdf");
    auto unwritable = PdfJob(lost);
    EXPECT_FALSE(unwritable->StartDoc(""));
    EXPECT_NE(unwritable->ErrorText().find(lost), std::string::npos);

    // Pages out of order fail the document, and nothing is written.
    const std::string pdf = tempDir_.File("bad.pdf");
    auto misused = PdfJob(pdf);
    ASSERT_TRUE(misused->StartDoc(""));
    // No page is open here. The error sticks to the job, so EndDoc fails as well.
    EXPECT_FALSE(misused->EndPage());
    EXPECT_FALSE(misused->EndDoc());
    EXPECT_FALSE(misused->ErrorText().empty());
    // An empty folder also shows that no temporary file was left and that "missing-folder" was not
    // created.
    EXPECT_TRUE(std::filesystem::is_empty(tempDir_.Path()));
}

TEST_F(QtPrintBackendTest, OldFileStaysUntilTheNewDocumentIsComplete) {
    const std::string pdf = tempDir_.Write("kept.pdf", std::string("old document"));
    const NoisyPicture picture(8, 8);
    {
        auto aborted = PdfJob(pdf);
        ASSERT_TRUE(aborted->StartDoc(""));
        ASSERT_TRUE(aborted->StartPage());
        aborted->DrawPixels({0, 0, 8, 8}, {picture.bits.data(), 8, 8, 8, picture.palette}, nullptr);
        aborted->AbortDoc();
    }
    {
        auto abandoned = PdfJob(pdf); // dropped in the middle of a page
        ASSERT_TRUE(abandoned->StartDoc(""));
        ASSERT_TRUE(abandoned->StartPage());
        EXPECT_EQ(ReadFileText(pdf), "old document");
    }
    // Both jobs have been destroyed by now, so this covers their clean-up as well as the explicit
    // abort.
    EXPECT_EQ(ReadFileText(pdf), "old document");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tempDir_.Path()), {}), 1);

    auto job = PdfJob(pdf);
    ASSERT_TRUE(job->StartDoc(""));
    ASSERT_TRUE(job->StartPage());
    ASSERT_TRUE(job->EndPage());
    ASSERT_TRUE(job->EndDoc());
    // Searching backwards from position 0 can match only at the very start, so this tests that the
    // file begins with the PDF signature.
    EXPECT_EQ(ReadFileText(pdf).rfind("%PDF", 0), 0u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tempDir_.Path()), {}), 1);
}

TEST_F(QtPrintBackendTest, NoDefaultPrinterIsReported) {
    if (!QPrinterInfo::defaultPrinterName().isEmpty()) {
        GTEST_SKIP() << "this machine has a default printer; a test must not print on it";
    }
    // With neither a printer nor a path chosen, the job looks for the default printer.
    auto job = backend_.OpenJob(PrinterChoice{});
    EXPECT_FALSE(job->StartDoc(""));
    EXPECT_NE(job->ErrorText().find("no default printer"), std::string::npos);
}

} // namespace

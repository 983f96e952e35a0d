/*
 * Prints documents through QPrinter and QPainter, to a system printer or to a PDF that replaces
 * the old file only once it is complete. OpenJob hands back a job whose constructor has already
 * picked the printer; the caller then runs StartDoc, StartPage, the drawing calls, EndPage and
 * finally EndDoc or AbortDoc. The painter stays active from StartDoc to the end of the document,
 * and inDoc_ and inPage_ turn away calls made out of order. Fail holds the first problem, so a
 * drawing call that returns nothing still makes EndPage and EndDoc answer false.
 */
#include "platform/qt/QtPrintBackend.h"

#include "platform/AtomicFile.h"
#include "platform/Exceptions.h"

#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <limits>
#include <memory>

namespace platform {

namespace {

std::string Quoted(const std::string &text) {
    return "\"" + text + "\"";
}

QFont MakeFont(const PrintFont &printFont) {
    QFont font(QString::fromStdString(printFont.face));
    // The height is in device pixels, not points, so one number gives another size on paper at
    // another resolution. Qt refuses a pixel size of 0 or less, hence the floor of 1.
    font.setPixelSize(std::max(1, printFont.height));
    // The weights are on the same 1-1000 scale; 0 asks for the normal weight.
    const int weight = printFont.weight <= 0 ? 400 : std::min(printFont.weight, 1000);
    // By now a weight of 0 has become 400, 700 is still 700 and 1200 has been cut to 1000.
    font.setWeight(static_cast<QFont::Weight>(weight));
    font.setItalic(printFont.italic);
    return font;
}

// Qt takes rectangles as a corner and a size; a rectangle whose size does not fit an int is no
// rectangle on any page.
bool FitsOnAPage(const PrintRect &r) {
    constexpr int64_t kMax = std::numeric_limits<int>::max();
    // Widened before subtracting, since the difference itself can overflow an int: from
    // -2000000000 to 2000000000 is 4000000000, above the limit of 2147483647, so that rectangle is
    // turned down.
    return int64_t{r.right} - r.left <= kMax && int64_t{r.bottom} - r.top <= kMax;
}

// A PDF that was cut short (a full disk) lacks its closing marker.
bool EndsLikeAPdf(const std::string &path) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly) || file.size() < 8) {
        return false;
    }
    // Only the last 32 bytes are searched, as a line end may follow the marker: a file of 1000
    // bytes is read from 968, one of 20 bytes from its start.
    file.seek(std::max<qint64>(0, file.size() - 32));
    return file.readAll().contains("%%EOF");
}

class QtPrintJob final : public PrintJob {
public:
    explicit QtPrintJob(const PrinterChoice &choice);
    // A job dropped in mid-document is aborted, which also lets go of its temporary PDF; after
    // EndDoc this does nothing.
    ~QtPrintJob() override { AbortDoc(); }

    PrintPageInfo PageInfo() const override;
    bool StartDoc(const std::string &documentName) override;
    bool StartPage() override;
    bool EndPage() override;
    bool EndDoc() override;
    void AbortDoc() override;
    void DrawPixels(const PrintRect &dest, const PrintPixels &source,
                    const PrintRect *clip) override;
    void DrawText(int32_t x, int32_t y, const std::string &utf8Text, const PrintFont &font,
                  PrintColor color) override;
    PrintTextMetrics MeasureText(const std::string &utf8Text, const PrintFont &font) override;
    std::string ErrorText() const override { return error_; }

private:
    // The first message wins, because later failures are often consequences of it. The failed
    // state lasts until the next StartDoc, so one failure anywhere in a document keeps EndDoc from
    // committing a PDF.
    void Fail(const std::string &message) {
        if (!failed_) {
            error_ = message;
        }
        failed_ = true;
    }
    std::string DeviceName() const {
        return pdfPath_.empty() ? "The printer " + Quoted(printerName_)
                                : "The PDF file " + Quoted(pdfPath_);
    }

    std::unique_ptr<QPrinter> printer_; // null when the job could not be opened
    // Declared after printer_ so that it is destroyed first; an active painter must not outlive
    // its device.
    QPainter painter_;
    std::string printerName_;
    std::string pdfPath_;                 // empty for a system printer
    std::unique_ptr<AtomicFile> pdfFile_; // the PDF being written, while a document is open
    std::string error_;
    bool failed_ = false;
    bool inDoc_ = false;
    // True only while inDoc_ is true as well.
    bool inPage_ = false;
    int pagesStarted_ = 0;
};

// A failure here leaves printer_ null and the reason in error_. The other methods test for that
// null instead of the constructor throwing.
QtPrintJob::QtPrintJob(const PrinterChoice &choice) {
    // The cast gives null both for no application object and for a console-only QCoreApplication.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()) == nullptr) {
        Fail("Printing needs the program's window system, which has not been started.");
        return;
    }
    // A printer name outranks a PDF path when both are given.
    if (choice.printerName.empty() && !choice.pdfPath.empty()) {
        pdfPath_ = choice.pdfPath;
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer_->setOutputFormat(QPrinter::PdfFormat);
        printer_->setResolution(choice.resolution > 0 ? choice.resolution
                                                      : QtPrintBackend::kDefaultPdfResolution);
        printer_->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
        return;
    }
    const QPrinterInfo info =
        choice.printerName.empty()
            ? QPrinterInfo::defaultPrinter()
            : QPrinterInfo::printerInfo(QString::fromStdString(choice.printerName));
    if (info.isNull()) {
        Fail(choice.printerName.empty()
                 ? "There is no default printer. Choose a printer, or a PDF file to print to."
                 : "There is no printer named " + Quoted(choice.printerName) +
                       ". Choose another printer.");
        return;
    }
    // Taken from the printer found, so messages can name the default printer even when the choice
    // was left empty.
    printerName_ = info.printerName().toStdString();
    printer_ = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    // With 0 or less the printer keeps the resolution Qt gave it.
    if (choice.resolution > 0) {
        printer_->setResolution(choice.resolution);
    }
}

PrintPageInfo QtPrintJob::PageInfo() const {
    PrintPageInfo info;
    if (!printer_) {
        return info;
    }
    const QRectF paper = printer_->paperRect(QPrinter::DevicePixel);
    const QRectF page = printer_->pageRect(QPrinter::DevicePixel);
    // Qt has one resolution for both directions. The sizes and offsets below are in pixels at that
    // resolution: paper 8.5 inches wide at 600 is 5100.
    info.dpiX = info.dpiY = printer_->resolution();
    info.physicalWidth = qRound(paper.width());
    info.physicalHeight = qRound(paper.height());
    info.offsetX = qRound(page.left() - paper.left());
    info.offsetY = qRound(page.top() - paper.top());
    info.printableWidth = qRound(page.width());
    info.printableHeight = qRound(page.height());
    return info;
}

bool QtPrintJob::StartDoc(const std::string &documentName) {
    if (!printer_) {
        return false; // the reason was kept when the job was opened
    }
    // The refusal also marks the open document as failed, so its own EndDoc will answer false.
    if (inDoc_) {
        Fail("A document was started while another was still being printed.");
        return false;
    }
    // Cleared only after the checks above: the reason for a job that never opened must survive,
    // and so must an open document's first error.
    error_.clear();
    failed_ = false;
    printer_->setDocName(QString::fromStdString(documentName));
    if (!pdfPath_.empty()) {
        try {
            pdfFile_ = std::make_unique<AtomicFile>(pdfPath_);
        } catch (const CFileException &e) {
            Fail(DeviceName() + " cannot be written: " + e.what() + ".");
            return false;
        }
        // Qt writes to the temporary file, so the old PDF is untouched while pages are printed.
        // The name has to be set before begin, which starts the output.
        printer_->setOutputFileName(QString::fromStdString(pdfFile_->TempPath()));
    }
    if (!painter_.begin(printer_.get())) {
        Fail(DeviceName() + " could not start the document.");
        pdfFile_.reset();
        return false;
    }
    // Render hints can be set only on an active painter, so these follow begin.
    painter_.setRenderHint(QPainter::LosslessImageRendering, true);
    painter_.setRenderHint(QPainter::SmoothPixmapTransform, false);
    inDoc_ = true;
    inPage_ = false;
    pagesStarted_ = 0;
    return true;
}

bool QtPrintJob::StartPage() {
    if (!inDoc_ || inPage_) {
        Fail("A page was started outside a document or inside another page.");
        return false;
    }
    // Beginning the document opened the first page; each later one is asked for.
    if (pagesStarted_ > 0 && !printer_->newPage()) {
        // The counter has not moved yet: with one page started, the message names page 2. The page
        // still counts as open afterwards, so the caller's EndPage remains in order.
        Fail(DeviceName() + " could not start page " + std::to_string(pagesStarted_ + 1) + ".");
    }
    ++pagesStarted_;
    inPage_ = true;
    return !failed_;
}

bool QtPrintJob::EndPage() {
    if (!inPage_) {
        Fail("A page was ended that had not been started.");
        return false;
    }
    // Nothing is sent out here; the sheet is finished by the next newPage or by the painter's end.
    inPage_ = false;
    if (printer_->printerState() == QPrinter::Error) {
        Fail(DeviceName() + " reported an error while printing page " +
             std::to_string(pagesStarted_) + ".");
    }
    return !failed_;
}

bool QtPrintJob::EndDoc() {
    if (!inDoc_) {
        Fail("A document was ended that had not been started.");
        return false;
    }
    inDoc_ = false;
    inPage_ = false;
    // The painter must end first, as that writes out the rest of the document; only then do the
    // printer's state and the PDF's closing marker mean anything.
    if (!painter_.end() || printer_->printerState() == QPrinter::Error) {
        Fail(DeviceName() + " could not finish the document.");
    }
    if (pdfPath_.empty()) {
        return !failed_;
    }
    // The file goes away (the old PDF stays) unless it is committed.
    const std::unique_ptr<AtomicFile> file = std::move(pdfFile_);
    if (!failed_ && !EndsLikeAPdf(file->TempPath())) {
        Fail(DeviceName() + " could not be written completely (is the disk full?).");
    }
    if (failed_) {
        return false;
    }
    try {
        file->Commit();
    } catch (const CFileException &e) {
        Fail(DeviceName() + " cannot be written: " + e.what() + ".");
        return false;
    }
    return true;
}

void QtPrintJob::AbortDoc() {
    if (!inDoc_) {
        return;
    }
    inDoc_ = false;
    inPage_ = false;
    // Aborted before the painter ends, so that ending it does not complete the print run. The
    // temporary file goes last, when nothing is writing to it.
    printer_->abort();
    if (painter_.isActive()) {
        painter_.end();
    }
    pdfFile_.reset();
}

void QtPrintJob::DrawPixels(const PrintRect &dest, const PrintPixels &source,
                            const PrintRect *clip) {
    if (!inPage_) {
        Fail("A picture was drawn outside a page.");
        return;
    }
    // Nothing to draw is not a failure: an empty or oversized rectangle, or a picture without bits
    // or palette, is passed over without a message.
    if (dest.IsEmpty() || source.bits == nullptr || source.palette == nullptr ||
        source.width <= 0 || source.height <= 0 || (clip != nullptr && clip->IsEmpty()) ||
        !FitsOnAPage(dest) || (clip != nullptr && !FitsOnAPage(*clip))) {
        return;
    }
    // The page gets true colours: the palette is applied here, one band at a time, so the
    // copy never outlives the call.
    QImage image(source.width, source.height, QImage::Format_RGB32);
    if (image.isNull()) {
        Fail("There is not enough memory to print a picture of " + std::to_string(source.width) +
             " x " + std::to_string(source.height) + " pixels.");
        return;
    }
    for (int32_t y = 0; y < source.height; ++y) {
        // Rows lie rowBytes apart, which may be more than the width. The offset is computed in the
        // wider type so that a large picture does not overflow it.
        const uint8_t *in = source.bits + static_cast<std::ptrdiff_t>(y) * source.rowBytes;
        auto *out = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int32_t x = 0; x < source.width; ++x) {
            // The palette needs an entry for every value in the bits, as no size is checked. The
            // top byte is replaced: 0x00123456 becomes 0xFF123456.
            out[x] = 0xFF000000u | (source.palette[in[x]] & 0xFFFFFFu);
        }
    }
    // Saved and restored so that the clip does not reach later drawing on the page.
    painter_.save();
    if (clip != nullptr) {
        painter_.setClipRect(QRect(clip->left, clip->top, clip->Width(), clip->Height()));
    }
    painter_.drawImage(QRect(dest.left, dest.top, dest.Width(), dest.Height()), image);
    painter_.restore();
}

void QtPrintJob::DrawText(int32_t x, int32_t y, const std::string &utf8Text, const PrintFont &font,
                          PrintColor color) {
    if (!inPage_) {
        Fail("Text was drawn outside a page.");
        return;
    }
    if (utf8Text.empty()) {
        return;
    }
    painter_.setFont(MakeFont(font));
    painter_.setPen(QColor::fromRgb(color & 0xFFFFFFu));
    // The caller's y is the top of the text while Qt wants the baseline: y 100 with an ascent of
    // 40 draws at 140. The font must be set before its metrics are asked for.
    painter_.drawText(QPoint(x, y + painter_.fontMetrics().ascent()),
                      QString::fromStdString(utf8Text));
}

PrintTextMetrics QtPrintJob::MeasureText(const std::string &utf8Text, const PrintFont &font) {
    PrintTextMetrics metrics;
    if (!printer_) {
        return metrics;
    }
    // Measured against the printer, not the screen, so widths agree with what DrawText puts down.
    // No document needs to be open.
    const QFontMetrics fm(MakeFont(font), printer_.get());
    metrics.width = fm.horizontalAdvance(QString::fromStdString(utf8Text));
    metrics.ascent = fm.ascent();
    metrics.descent = fm.descent();
    metrics.externalLeading = fm.leading();
    return metrics;
}

} // namespace

std::unique_ptr<PrintJob> QtPrintBackend::OpenJob(const PrinterChoice &choice) {
    // A job comes back even when no printer could be opened; StartDoc then answers false and
    // ErrorText gives the reason.
    return std::make_unique<QtPrintJob>(choice);
}

} // namespace platform

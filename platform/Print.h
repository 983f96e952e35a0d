#pragma once
// The printer: documents of pages that hold 8-bit pictures with their palettes, and text.
//
// A PrintJob stands where a printer device context stood. It is opened on a PrinterChoice (a
// system printer by name, a PDF file, or the system's default printer) and runs documents:
// StartDoc, then StartPage ... EndPage for each page, then EndDoc. Coordinates are device units,
// the dots of the job's resolution, counted from the top-left corner of the printable area;
// PageInfo() gives the paper, the printable area and the resolution in those units.
//
// Failures are not lost. Opening a job never fails by itself: a printer that does not exist, a
// PDF file that cannot be written or a drawing that could not be made puts the job in a failed
// state, and the next StartDoc, StartPage, EndPage or EndDoc answers false with ErrorText()
// saying what went wrong. A document that failed, or that was aborted, leaves no output: a PDF
// file is written beside its final name and renamed over it only when the document ends well.
//
// The backend that makes jobs is installed by the program at start-up (the Qt backend in
// platform/qt); until then a null backend answers every job with "no printing system". The print
// dialogs are the shell's and are installed the same way; without one, a dialog answers as if
// the user had cancelled it.

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

// Left, top, right and bottom; right and bottom are outside the rectangle.
struct PrintRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool operator==(const PrintRect &) const = default;
};

// Where a job prints. A printer name wins; without one the pages go to the PDF file; with
// neither, to the system's default printer.
struct PrinterChoice {
    std::string printerName;
    std::string pdfPath;
    // Dots per inch; 0 takes the printer's own, or 600 for a PDF file.
    int32_t resolution = 0;

    bool operator==(const PrinterChoice &) const = default;
};

// What the printing code asks of the device, in device units.
struct PrintPageInfo {
    int32_t dpiX = 0;
    int32_t dpiY = 0;
    int32_t physicalWidth = 0; // the paper
    int32_t physicalHeight = 0;
    int32_t offsetX = 0; // from the paper's edge to the printable area
    int32_t offsetY = 0;
    int32_t printableWidth = 0;
    int32_t printableHeight = 0;
};

// Colours are 0x00RRGGBB.
using PrintColor = uint32_t;

// An 8-bit picture, or a part of one: `height` rows of `width` palette indices, top row first,
// each row `rowBytes` after the one above it. The palette has 256 entries.
struct PrintPixels {
    const uint8_t *bits = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t rowBytes = 0;
    const PrintColor *palette = nullptr;
};

struct PrintFont {
    std::string face;
    int32_t height = 0;   // the character height (em) in device units
    int32_t weight = 400; // 400 normal, 700 bold
    bool italic = false;
};

// How a line is drawn: one unbroken stroke, or dashes.
enum class PrintLineStyle { kSolid, kDashed };

struct PrintTextMetrics {
    int32_t width = 0;
    int32_t ascent = 0;
    int32_t descent = 0;
    int32_t externalLeading = 0;
};

class PrintJob {
public:
    virtual ~PrintJob() = default;

    virtual PrintPageInfo PageInfo() const = 0;

    virtual bool StartDoc(const std::string &documentName) = 0;
    virtual bool StartPage() = 0;
    virtual bool EndPage() = 0;
    virtual bool EndDoc() = 0;
    // Drops the document under way; nothing of it is printed or written.
    virtual void AbortDoc() = 0;

    // Puts `source` on the page, stretched to `dest` and cut to `clip` when there is one. The
    // printer receives true colours, never palette indices.
    virtual void DrawPixels(const PrintRect &dest, const PrintPixels &source,
                            const PrintRect *clip) = 0;
    // Text in one line, the top-left corner of its first character cell at (x, y).
    virtual void DrawText(int32_t x, int32_t y, const std::string &utf8Text, const PrintFont &font,
                          PrintColor color) = 0;
    virtual PrintTextMetrics MeasureText(const std::string &utf8Text, const PrintFont &font) = 0;
    // A straight line from (x1, y1) to (x2, y2), `width` device units thick and centred on that
    // path, with flat ends.
    virtual void DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t width,
                          PrintLineStyle style, PrintColor color) = 0;
    // A border inside `rect`: its left and right sides `thicknessX` wide, its top and bottom
    // `thicknessY` high, filled with `color`. A border thicker than half the rectangle fills it.
    virtual void FrameRect(const PrintRect &rect, int32_t thicknessX, int32_t thicknessY,
                           PrintColor color) = 0;

    // The first failure since the document started (or since the job was opened), else empty.
    virtual std::string ErrorText() const = 0;
};

class PrintBackend {
public:
    virtual ~PrintBackend() = default;
    // Never null; a job that cannot print reports it through its calls (see above).
    virtual std::unique_ptr<PrintJob> OpenJob(const PrinterChoice &choice) = 0;
    // The name of the system's default printer; empty when there is none.
    virtual std::string DefaultPrinterName() = 0;
};

// The print dialogs: the print set-up form (setupOnly) or the print dialog, opened on `choice`.
// True when the user confirmed, with `choice` holding what was chosen.
class PrintDialog {
public:
    virtual ~PrintDialog() = default;
    virtual bool Run(PrinterChoice &choice, bool setupOnly) = 0;
};

// The installed backend and dialog; not owned. Null restores the built-in ones.
PrintBackend &GetPrintBackend();
void SetPrintBackend(PrintBackend *backend);
PrintDialog &GetPrintDialog();
void SetPrintDialog(PrintDialog *dialog);

// The installed backend's default printer; empty when there is none (or no printing system).
std::string DefaultPrinterName();

} // namespace platform

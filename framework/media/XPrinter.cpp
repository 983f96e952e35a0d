/*
 * Carries a print job from the dialog to its last page. The application's printer lives in one
 * shared optional, which both dialogs read before they open and write only once confirmed. The
 * opened job stays in job_, and Print opens one itself when there is none. Print then calls
 * PrintPage until it answers false, with aborted_ deciding whether the closing EndPage and EndDoc
 * calls are still made.
 */
#include "framework/media/XPrinter.h"

#include "framework/media/XPrinterDrawer.h"
#include "platform/Exceptions.h"

#include <optional>

namespace {

// Held as a local static, so it is built on first use and does not depend on the order in which
// other files' statics are initialised.
std::optional<platform::PrinterChoice> &AppPrinter() {
    static std::optional<platform::PrinterChoice> printer;
    return printer;
}

// Opens the printer a dialog would start from: the application's, else the system's default.
std::unique_ptr<platform::PrintJob> OpenAppPrinter() {
    platform::PrinterChoice choice;
    if (XAppPrinter::CopyPrinterInto(choice)) {
        auto job = platform::GetPrintBackend().OpenJob(choice);
        // A printer that could not be opened reports no resolution; the default printer is the
        // fallback then, as a print with no printer chosen would use.
        if (job->PageInfo().dpiX > 0) {
            return job;
        }
    }
    return platform::GetPrintBackend().OpenJob(platform::PrinterChoice{});
}

} // namespace

bool XAppPrinter::CopyPrinterInto(platform::PrinterChoice &dialogChoice) {
    if (!AppPrinter()) {
        return false;
    }
    dialogChoice = *AppPrinter();
    return true;
}

void XAppPrinter::SelectPrinter(const platform::PrinterChoice &choice) {
    AppPrinter() = choice;
}

void XAppPrinter::Forget() {
    AppPrinter().reset();
}

XPrinter::XPrinter() = default;

XPrinter::~XPrinter() = default;

bool XPrinter::PrintSetup() {
    platform::PrinterChoice choice;
    // The result can be ignored: without an application printer the choice stays as constructed
    // and the dialog starts from that.
    XAppPrinter::CopyPrinterInto(choice);
    if (!platform::GetPrintDialog().Run(choice, true)) {
        return false;
    }
    XAppPrinter::SelectPrinter(choice);
    return true;
}

bool XPrinter::ChoosePrinter() {
    platform::PrinterChoice choice;
    XAppPrinter::CopyPrinterInto(choice);
    if (!platform::GetPrintDialog().Run(choice, false)) {
        return false;
    }
    job_ = platform::GetPrintBackend().OpenJob(choice);
    XAppPrinter::SelectPrinter(choice);
    return true;
}

void XPrinter::Print() {
    if (!job_) {
        job_ = OpenAppPrinter();
    }
    // Cleared for each run, so an Abort from an earlier document does not cut this one short.
    aborted_ = false;
    if (!job_->StartDoc("")) {
        ThrowFailure();
    }
    try {
        // At least one page is always started; the loop stops after the last page or as soon as a
        // page ends aborted.
        for (int32_t page = 1; PrintPage(page); ++page) {
        }
    } catch (...) {
        if (!aborted_) {
            job_->EndDoc(); // its own failure would hide the one that is passing
        }
        throw;
    }
    if (!aborted_ && !job_->EndDoc()) {
        ThrowFailure();
    }
}

void XPrinter::Abort() {
    if (job_) {
        job_->AbortDoc();
    }
    aborted_ = true;
}

XFixed XPrinter::GetResolution() {
    return XFixed(600);
}

void XPrinter::GetDPI(int32_t &x, int32_t &y) {
    const platform::PrintPageInfo info = PageInfo();
    x = info.dpiX;
    y = info.dpiY;
}

bool XPrinter::IsPortrait() {
    const platform::PrintPageInfo info = PageInfo();
    // A square page counts as portrait.
    return info.physicalHeight >= info.physicalWidth;
}

XRect XPrinter::GetPageRect() {
    const platform::PrintPageInfo info = PageInfo();
    return XRect(info.offsetX, info.offsetY, info.physicalWidth - 2 * info.offsetX,
                 info.physicalHeight - 2 * info.offsetY);
}

bool XPrinter::PrintPage(int32_t page) {
    if (!job_) {
        throw CException("No printer was chosen, so the page cannot be printed.");
    }
    if (!job_->StartPage()) {
        ThrowFailure();
    }
    bool more = false;
    {
        // The inner block destroys the drawer, and with it the context tied to the job, before the
        // normal EndPage below.
        XPrinterDrawer drawer(*job_);
        try {
            more = PrintContent(drawer, page);
        } catch (...) {
            if (!aborted_) {
                job_->EndPage();
            }
            throw;
        }
    }
    // The document is already dropped here, so EndPage is skipped and false ends the loop in
    // Print, whatever PrintContent answered.
    if (aborted_) {
        return false;
    }
    if (!job_->EndPage()) {
        ThrowFailure();
    }
    return more;
}

void XPrinter::ThrowFailure() const {
    const std::string why = job_ ? job_->ErrorText() : std::string();
    throw CException(
        why.empty() ? "The printer reported an error, and the document was not printed." : why);
}

platform::PrintPageInfo XPrinter::PageInfo() const {
    return job_ ? job_->PageInfo() : platform::PrintPageInfo{};
}

#pragma once
// A print job. A derived class says what goes on each page (PrintContent); XPrinter finds the
// printer, runs the document and hands every page a drawer aimed at it.
//
// The usual life: make the derived job, ChoosePrinter() (the print dialog, opened on the
// application's printer), and when the user confirmed, Print(); then delete the job. Print()
// also works without a choice: it prints on the application's printer, or on the system's
// default printer when the application has none (or its printer cannot be had).
//
// Pages are numbered from 1 and printed as long as PrintContent answers true for the page just
// printed. Every failure reaches the caller as a CException that says what went wrong: a printer
// that does not exist, a PDF file that cannot be written, a page the printer refused. When the
// content of a page throws, the page and the document are still ended, and the exception passes
// on. Abort() drops the document under way; Print() then returns quietly.
//
// All sizes and positions are the printer's device units, counted from the top-left corner of
// the printable area.

#include "framework/core/XFixed.h"
#include "framework/core/XRect.h"
#include "platform/Print.h"

#include <cstdint>
#include <memory>

class XPrinterDrawer;

// The application's printer, shared by every print job of the program: each print dialog opens
// on it, and a confirmed dialog makes its choice the application's. Main thread only.
class XAppPrinter {
public:
    // When the application has a printer, puts it into the dialog's choice; true then.
    static bool CopyPrinterInto(platform::PrinterChoice &dialogChoice);
    static void SelectPrinter(const platform::PrinterChoice &choice);
    // Back to no printer of its own (the system's default is used).
    static void Forget();
};

class XPrinter {
public:
    XPrinter();
    virtual ~XPrinter();
    XPrinter(const XPrinter &) = delete;
    XPrinter &operator=(const XPrinter &) = delete;

    // The print set-up dialog: true when the user confirmed (the choice becomes the
    // application's printer). The job's own printer is not changed.
    virtual bool PrintSetup();
    // The print dialog: when the user confirms, the job prints on the chosen printer and it
    // becomes the application's printer; false when the user cancelled.
    virtual bool ChoosePrinter();
    virtual void Print();
    virtual void OnPrintHook() {}
    virtual void Abort();
    // Draws page `page`; true when another page follows.
    virtual bool PrintContent(XPrinterDrawer &drawer, int32_t page) = 0;
    virtual XFixed GetResolution();
    virtual void GetDPI(int32_t &x, int32_t &y);
    virtual bool IsPortrait();
    virtual void OnPageHook(int32_t) {}
    // The area to print into: its left and top are the unprintable margins, so a picture scaled
    // into it keeps a margin of that size on every side.
    virtual XRect GetPageRect();
    // One page: the result of PrintContent.
    virtual bool PrintPage(int32_t page);

    // The printer the pages go to; null until a printer is chosen or a print begins.
    platform::PrintJob *GetJob() const { return job_.get(); }

private:
    [[noreturn]] void ThrowFailure() const;
    platform::PrintPageInfo PageInfo() const;

    std::unique_ptr<platform::PrintJob> job_;
    bool aborted_ = false;
};

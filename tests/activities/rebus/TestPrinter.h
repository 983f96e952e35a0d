/*
 * Puts its own backend and dialog behind the platform's print calls and records what is sent to
 * them. For each job opened, the backend stores a recording and hands the caller a KeptJob that
 * forwards to it, so destroying the KeptJob leaves the recording for Last() to return. The
 * recordings go when the TestPrinter does, so a test reads them before that.
 */
#pragma once
// A printer for the print tests of the Rebus activity, installed while it lives: a print dialog
// that confirms (or cancels, when told), and recording jobs that outlive the print jobs that open
// them, so that a test can look at what a finished print sent.

#include "framework/media/XPrinter.h"
#include "tests/framework/media/RecordingPrinter.h"

#include <memory>
#include <string>
#include <vector>

namespace printtest {

class ConfirmingDialog final : public platform::PrintDialog {
public:
    bool Run(platform::PrinterChoice &choice, bool) override {
        ++runs;
        // The choice is filled in even when confirm is false, so a caller learns of the cancel
        // from the return value alone.
        choice = platform::PrinterChoice{"test printer", "", 0};
        return confirm;
    }
    bool confirm = true;
    int runs = 0;
};

// Holds a reference and owns nothing: the recording must outlive this object, which the backend's
// list sees to.
class KeptJob final : public platform::PrintJob {
public:
    explicit KeptJob(testsupport::RecordingPrintJob &job) : job_(job) {}
    platform::PrintPageInfo PageInfo() const override { return job_.PageInfo(); }
    bool StartDoc(const std::string &name) override { return job_.StartDoc(name); }
    bool StartPage() override { return job_.StartPage(); }
    bool EndPage() override { return job_.EndPage(); }
    bool EndDoc() override { return job_.EndDoc(); }
    void AbortDoc() override { job_.AbortDoc(); }
    void DrawPixels(const platform::PrintRect &dest, const platform::PrintPixels &source,
                    const platform::PrintRect *clip) override {
        job_.DrawPixels(dest, source, clip);
    }
    void DrawText(int32_t x, int32_t y, const std::string &text, const platform::PrintFont &font,
                  platform::PrintColor color) override {
        job_.DrawText(x, y, text, font, color);
    }
    platform::PrintTextMetrics MeasureText(const std::string &text,
                                           const platform::PrintFont &font) override {
        return job_.MeasureText(text, font);
    }
    void DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t width,
                  platform::PrintLineStyle style, platform::PrintColor color) override {
        job_.DrawLine(x1, y1, x2, y2, width, style, color);
    }
    void FrameRect(const platform::PrintRect &rect, int32_t tx, int32_t ty,
                   platform::PrintColor color) override {
        job_.FrameRect(rect, tx, ty, color);
    }
    std::string ErrorText() const override { return job_.ErrorText(); }

private:
    testsupport::RecordingPrintJob &job_;
};

class KeepingBackend final : public platform::PrintBackend {
public:
    std::unique_ptr<platform::PrintJob> OpenJob(const platform::PrinterChoice &) override {
        // The list holds pointers, so when it grows the recordings stay where they are and the
        // references in earlier KeptJobs remain valid.
        jobs.push_back(std::make_unique<testsupport::RecordingPrintJob>(info));
        return std::make_unique<KeptJob>(*jobs.back());
    }
    std::string DefaultPrinterName() override { return "test printer"; }
    // Null until a job has been opened; the backend keeps ownership.
    testsupport::RecordingPrintJob *Last() const {
        return jobs.empty() ? nullptr : jobs.back().get();
    }

    platform::PrintPageInfo info{600, 600, 5100, 6600, 0, 0, 5100, 6600};
    std::vector<std::unique_ptr<testsupport::RecordingPrintJob>> jobs;
};

struct TestPrinter {
    TestPrinter() {
        platform::SetPrintBackend(&backend);
        platform::SetPrintDialog(&dialog);
        XAppPrinter::Forget();
    }
    ~TestPrinter() {
        // The destructor's body runs before the members are destroyed, so the platform lets go of
        // both pointers while their objects still exist.
        platform::SetPrintBackend(nullptr);
        platform::SetPrintDialog(nullptr);
        XAppPrinter::Forget();
    }
    // A copy's destructor would uninstall the printer while the first was still in use. Deleting
    // the copies also leaves no implicit move, so the installed addresses stay valid.
    TestPrinter(const TestPrinter &) = delete;
    TestPrinter &operator=(const TestPrinter &) = delete;

    KeepingBackend backend;
    ConfirmingDialog dialog;
};

} // namespace printtest

#pragma once
// A printer that records what it is asked to do, for tests of the page loop and the banding:
// the calls in order, and for each picture the destination, the clip and a copy of the rows it
// was given. Any call can be made to fail, as a printer that has gone away would.

#include "platform/Print.h"

#include <set>
#include <string>
#include <vector>

namespace testsupport {

struct RecordedPicture {
    platform::PrintRect dest;
    bool clipped = false;
    platform::PrintRect clip;
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels; // width x height, rows packed
};

class RecordingPrintJob final : public platform::PrintJob {
public:
    explicit RecordingPrintJob(platform::PrintPageInfo info = {600, 600, 5100, 6600, 0, 0, 5100,
                                                               6600})
        : info_(info) {}

    platform::PrintPageInfo PageInfo() const override { return info_; }
    bool StartDoc(const std::string &name) override {
        return Call("StartDoc" + (name.empty() ? "" : ":" + name), "StartDoc");
    }
    bool StartPage() override { return Call("StartPage", "StartPage"); }
    bool EndPage() override { return Call("EndPage", "EndPage"); }
    bool EndDoc() override { return Call("EndDoc", "EndDoc"); }
    void AbortDoc() override { calls.push_back("AbortDoc"); }
    void DrawPixels(const platform::PrintRect &dest, const platform::PrintPixels &source,
                    const platform::PrintRect *clip) override {
        calls.push_back("DrawPixels");
        RecordedPicture picture{dest,         clip != nullptr, clip ? *clip : platform::PrintRect{},
                                source.width, source.height,   {}};
        for (int32_t y = 0; y < source.height; ++y) {
            const uint8_t *row = source.bits + static_cast<std::ptrdiff_t>(y) * source.rowBytes;
            picture.pixels.insert(picture.pixels.end(), row, row + source.width);
        }
        pictures.push_back(std::move(picture));
    }
    void DrawText(int32_t, int32_t, const std::string &text, const platform::PrintFont &,
                  platform::PrintColor) override {
        calls.push_back("DrawText:" + text);
    }
    platform::PrintTextMetrics MeasureText(const std::string &,
                                           const platform::PrintFont &) override {
        return {};
    }
    void DrawLine(int32_t, int32_t, int32_t, int32_t, int32_t, platform::PrintLineStyle,
                  platform::PrintColor) override {
        calls.push_back("DrawLine");
    }
    void FrameRect(const platform::PrintRect &, int32_t, int32_t, platform::PrintColor) override {
        calls.push_back("FrameRect");
    }
    std::string ErrorText() const override { return error_; }

    std::vector<std::string> calls;
    std::vector<RecordedPicture> pictures;
    std::set<std::string> failing; // names of the calls that answer false

private:
    bool Call(const std::string &record, const std::string &name) {
        calls.push_back(record);
        if (failing.count(name) != 0) {
            error_ = "The test printer refused " + name + ".";
            return false;
        }
        return true;
    }

    platform::PrintPageInfo info_;
    std::string error_;
};

// Hands out recording jobs and remembers what each was opened on. The jobs belong to whoever
// opened them; `last` stays valid while that owner keeps it.
class RecordingPrintBackend final : public platform::PrintBackend {
public:
    std::unique_ptr<platform::PrintJob> OpenJob(const platform::PrinterChoice &choice) override {
        opened.push_back(choice);
        auto job = std::make_unique<RecordingPrintJob>(
            unusable.count(choice.printerName) != 0 ? platform::PrintPageInfo{} : info);
        last = job.get();
        return job;
    }
    std::string DefaultPrinterName() override { return defaultPrinter; }

    platform::PrintPageInfo info{600, 600, 5100, 6600, 0, 0, 5100, 6600};
    std::string defaultPrinter;
    std::set<std::string> unusable; // printers that cannot be opened
    std::vector<platform::PrinterChoice> opened;
    RecordingPrintJob *last = nullptr;
};

} // namespace testsupport

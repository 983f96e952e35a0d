// A page of text laid out by a text box: 2,000 characters with tabs and two style runs, 560
// pixels wide. A box lays out its whole text again on every keystroke, so a page must take well
// under a millisecond; and a 600 x 400 fixed box holding a page reflows and redraws after one
// typed character in under 2 ms.

#include "framework/core/XEvent.h"
#include "framework/media/CDibG.h"
#include "framework/media/ResourceChain.h"
#include "framework/media/ResourceTypes.h"
#include "framework/media/XImageResource.h"
#include "framework/media/XOrbFetcher.h"
#include "platform/Messages.h"
#include "platform/PaletteDisplay.h"
#include "text/CTextBox.h"
#include "text/CTextLayerPane.h"
#include "tools/fontgen/FontGenerator.h"
#include "tools/orblib/OrbArchiveWriter.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

constexpr int32_t kFontId = 900012;
constexpr int32_t kBoldId = 900018;

std::string Page() {
    const std::string words = "The heron flew over the quiet harbour while seven kites drifted "
                              "above the island\tand the children counted boats by the pier. ";
    std::string page;
    while (page.size() < 2000) {
        page += words;
        if (page.size() % 5 == 0) {
            page += "\r";
        }
    }
    page.resize(2000);
    return page;
}

void AddFont(orb::OrbArchiveWriter &writer, int32_t id, bool bold, int32_t size) {
    fontgen::Options options;
    options.pixelSize = size;
    options.bold = bold;
    const fontgen::GeneratedFont made = fontgen::Generate(options);
    writer.Add(kTextType, id, std::string_view(made.description));
    writer.Add(kPcxImageType, id, imagewriter::WritePcx(made.sheet, {}));
}

// The two fonts in an archive at the head of the chain; removed at the end of the scope.
class Fonts {
public:
    Fonts() {
        platform::PaletteDisplay::Instance().Reset(16, 8);
        CDibG::InitDisplay(nullptr);
        RegisterStandardImageReaders();
        orb::OrbArchiveWriter writer;
        AddFont(writer, kFontId, false, 16);
        AddFont(writer, kBoldId, true, 22);
        archive_ = std::filesystem::temp_directory_path() /
                   ("harrow-layoutbench-" + std::to_string(getpid()) + ".ORB");
        writer.Write(archive_.string());
        AddResourceFetcher(MakeOrbFetcher(XFileSpec(XString(archive_.string().c_str()))));
    }
    ~Fonts() {
        ReleaseAllResourceFetchers();
        std::error_code error;
        std::filesystem::remove(archive_, error);
    }
    Fonts(const Fonts &) = delete;
    Fonts &operator=(const Fonts &) = delete;

private:
    std::filesystem::path archive_;
};

void LayoutPage(benchmark::State &state) {
    Fonts fonts;
    {
        CTextLayerPane pane(nullptr, XRect(0, 0, 640, 480), kFontId);
        pane.CreateFontList(nullptr);
        SetCurrentPane(&pane);
        CTextBox box(XRect(0, 0, 560, 4000), 0, CTextBuffer(Page().c_str()), kFontId,
                     CTextBox::kAlignLeft, XRect());
        CTextStyleRun run;
        run.fontId = kBoldId;
        run.first = 100;
        run.length = 300;
        box.GetStyleRuns().Add(run);
        run.first = 1200;
        run.length = 50;
        box.GetStyleRuns().Add(run);
        for (auto _ : state) {
            box.LayoutLines(4000, 560);
            benchmark::DoNotOptimize(box.GetLineCount());
        }
        state.counters["lines"] = box.GetLineCount();
        SetCurrentPane(nullptr);
    }
}

void TypeIntoPage(benchmark::State &state) {
    Fonts fonts;
    CTextLayerPane pane(nullptr, XRect(0, 0, 640, 480), kFontId);
    pane.CreateFontList(nullptr);
    SetCurrentPane(&pane);
    {
        CTextBox box(XRect(0, 0, 600, 400), 1, CTextBuffer(Page().c_str()), kFontId,
                     CTextBox::kAlignLeft, XRect());
        XEvent key;
        key.message = platform::WM_KEYDOWN;
        key.wParam = 'E';
        key.charCode = 'e';
        const XEvent typed = key.KeyForm();
        for (auto _ : state) {
            box.SetCaretPosition(500);
            box.HandleKey(typed, false, true); // reflows and redraws the whole box
            state.PauseTiming();
            box.GetText().Delete(500);
            state.ResumeTiming();
        }
        state.counters["lines"] = box.GetLineCount();
    }
    SetCurrentPane(nullptr);
}

} // namespace

BENCHMARK(LayoutPage)->Unit(benchmark::kMicrosecond);
BENCHMARK(TypeIntoPage)->Unit(benchmark::kMicrosecond);

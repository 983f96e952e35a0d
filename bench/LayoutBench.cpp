// A page of text laid out by a text box: 2,000 characters with tabs and two style runs, 560
// pixels wide, in pairs with a greedy breaker over the same font metrics (FreeType's, as the font
// carries them), tab stops and kerning, so both sides lay out the same lines ("lines" and
// "greedy_lines"). One layout takes a few microseconds, so each side is timed over a batch of
// them. A box lays out
// its whole text again on every keystroke, so a page must take well under a millisecond; and a
// 600 x 400 fixed box holding a page reflows and redraws after one typed character in under
// 2 ms.

#include "bench/SideBySide.h"
#include "framework/core/XEvent.h"
#include "framework/media/CDibG.h"
#include "framework/media/ResourceChain.h"
#include "framework/media/ResourceTypes.h"
#include "framework/media/XImageResource.h"
#include "framework/media/XOrbFetcher.h"
#include "platform/Messages.h"
#include "platform/PaletteDisplay.h"
#include "text/CTextBox.h"
#include "text/CTextFont.h"
#include "text/CTextLayerPane.h"
#include "text/CTextTabField.h"
#include "tools/fontgen/FontGenerator.h"
#include "tools/orblib/OrbArchiveWriter.h"

#include <benchmark/benchmark.h>

#include <array>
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

// The reference: a greedy breaker over the box font's own metrics (the advances and kerning
// the font generator took from FreeType, and the box's character spacing), looked up once into
// plain tables. It fills lines of `width` pixels, breaking after the last space or tab that
// fits; a return ends a line and a tab goes to the next multiple of the box's default tab width.
// Style runs change a line's height, not its widths, so both sides break the same lines.
class GreedyBreaker {
public:
    GreedyBreaker(const CTextFont &font, int32_t spacing) : spacing_(spacing) {
        for (int c = 0; c < 256; ++c) {
            const auto right = static_cast<uint8_t>(c);
            advance_[right] = font.GetCharWidth(right);
            for (int left = 0; left < 256; ++left) {
                kerning_[right][static_cast<uint8_t>(left)] =
                    font.GetKerning(static_cast<uint8_t>(left), right);
            }
        }
    }

    int32_t Lines(const std::string &text, int32_t width) const {
        constexpr int32_t kTab = CTextTabField::kDefaultTabWidth;
        int32_t lines = 1;
        int32_t x = 0;
        int32_t breakX = -1;
        int previous = -1; // no kerning at a line's start
        for (const char ch : text) {
            const auto c = static_cast<uint8_t>(ch);
            if (c == '\r') {
                ++lines;
                x = 0;
                breakX = -1;
                previous = -1;
                continue;
            }
            if (c == '\t') {
                x = (x / kTab + 1) * kTab;
                breakX = x;
                previous = -1;
                continue;
            }
            const int32_t after =
                x + advance_[c] + (previous >= 0 ? kerning_[c][static_cast<uint8_t>(previous)] : 0);
            x = after + (advance_[c] != 0 ? spacing_ : 0);
            previous = c;
            if (c == ' ') {
                breakX = x;
            } else if (after > width) {
                ++lines;
                x = breakX >= 0 ? x - breakX : advance_[c] + spacing_;
                breakX = -1;
            }
        }
        return lines;
    }

private:
    int32_t spacing_;
    std::array<int32_t, 256> advance_{};
    std::array<std::array<int16_t, 256>, 256> kerning_{}; // [right][left]
};

// Layouts a timed batch.
constexpr int kBatch = 64;

// Our layout of the page, in pairs with the greedy breaker over the same text
// ("x_freetype_greedy"), each side a batch of kBatch layouts.
void LayoutPage(benchmark::State &state) {
    Fonts fonts;
    {
        CTextLayerPane pane(nullptr, XRect(0, 0, 640, 480), kFontId);
        pane.CreateFontList(nullptr);
        SetCurrentPane(&pane);
        const std::string page = Page();
        CTextBox box(XRect(0, 0, 560, 4000), 0, CTextBuffer(page.c_str()), kFontId,
                     CTextBox::kAlignLeft, XRect());
        CTextStyleRun run;
        run.fontId = kBoldId;
        run.first = 100;
        run.length = 300;
        box.GetStyleRuns().Add(run);
        run.first = 1200;
        run.length = 50;
        box.GetStyleRuns().Add(run);
        const GreedyBreaker greedy(*box.GetFont(), box.GetCharSpacing());
        bench::SideBySide(state,
                          [&] {
                              for (int i = 0; i < kBatch; ++i) {
                                  box.LayoutLines(4000, 560);
                                  benchmark::DoNotOptimize(box.GetLineCount());
                              }
                          },
                          {{"freetype_greedy", [&] {
                                for (int i = 0; i < kBatch; ++i) {
                                    benchmark::DoNotOptimize(greedy.Lines(page, 560));
                                }
                            }}});
        state.SetItemsProcessed(state.iterations() * kBatch);
        state.counters["lines"] = box.GetLineCount();
        state.counters["greedy_lines"] = greedy.Lines(page, 560);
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

BENCHMARK(LayoutPage)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(TypeIntoPage)->Unit(benchmark::kMicrosecond);

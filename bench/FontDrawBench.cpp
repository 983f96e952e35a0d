// A 640 x 480 screen of text, 30 lines, drawn with a bitmap font of the text engine beside the
// same text laid out and rasterised by platform/Fonts (the face the font was made from, at the
// same pixel size) into the same 8-bit screen. The bitmap font must not be the slower.

#include "bench/SideBySide.h"
#include "framework/media/CDibG.h"
#include "framework/media/ResourceChain.h"
#include "framework/media/ResourceTypes.h"
#include "framework/media/XImageResource.h"
#include "framework/media/XOrbFetcher.h"
#include "framework/media/XPixelMap.h"
#include "platform/Fonts.h"
#include "platform/PaletteDisplay.h"
#include "text/CTextBuffer.h"
#include "text/CTextFont.h"
#include "tools/fontgen/FontGenerator.h"
#include "tools/orblib/OrbArchiveWriter.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The text description and the image sheet are both stored under this one id, told apart by
// resource type, and the font is constructed from it alone.
constexpr int32_t kFontId = 900012;
constexpr int32_t kPixelSize = 13;
constexpr int kLines = 30;
constexpr int32_t kLineStep = 16;

std::vector<std::string> ScreenLines() {
    const std::string words = "The heron flew over the quiet harbour while seven kites drifted "
                              "above the island and the children counted boats by the pier ";
    std::vector<std::string> lines;
    for (int i = 0; i < kLines; ++i) {
        const size_t from = static_cast<size_t>(i * 7) % 60;
        lines.push_back(words.substr(from, 95));
    }
    return lines;
}

void FontDraw(benchmark::State &state) {
    platform::PaletteDisplay::Instance().Reset(16, 8);
    CDibG::InitDisplay(nullptr);
    RegisterStandardImageReaders();

    fontgen::Options options;
    options.pixelSize = kPixelSize;
    const fontgen::GeneratedFont made = fontgen::Generate(options);
    orb::OrbArchiveWriter writer;
    writer.Add(kTextType, kFontId, std::string_view(made.description));
    writer.Add(kPcxImageType, kFontId, imagewriter::WritePcx(made.sheet, {}));
    // The process id keeps runs at the same time from writing over each other's archive.
    const std::filesystem::path archive = std::filesystem::temp_directory_path() /
                                          ("harrow-fontbench-" + std::to_string(getpid()) + ".ORB");
    writer.Write(archive.string());
    // The archive has to be written and in the resource chain before the font is constructed from
    // its id.
    AddResourceFetcher(MakeOrbFetcher(XFileSpec(XString(archive.string().c_str()))));

    XPixelMap screen(XSize(640, 480));
    CTextFont font(kFontId, 1, &screen);
    const std::vector<std::string> lines = ScreenLines();
    // The text buffers are built ahead, outside the measured work, whereas the platform side lays
    // out each line inside its own closure.
    std::vector<std::unique_ptr<CTextBuffer>> texts;
    for (const std::string &line : lines) {
        texts.push_back(std::make_unique<CTextBuffer>(line.c_str()));
    }

    platform::LogFont logFont;
    // A negative height asks for the character height instead of the cell height, as in the
    // Windows LOGFONT convention.
    logFont.height = -kPixelSize;
    logFont.faceName = options.face;
    const platform::FontHandle face = platform::CreateFontIndirect(logFont);

    // Held across both closures, since each writes to the screen's pixels.
    XLocker lock(screen);
    const auto ours = [&] {
        for (int i = 0; i < kLines; ++i) {
            // The last line's pen is at 14 + 29 * 16 = 478, still within the 480 rows.
            font.SetPen(4, 14 + i * kLineStep);
            font.DrawText(*texts[static_cast<size_t>(i)], nullptr);
        }
        benchmark::DoNotOptimize(screen.GetPixelAddress(0, 0));
    };
    const auto system = [&] {
        for (int i = 0; i < kLines; ++i) {
            const platform::IntRect rect{4, i * kLineStep, 636, i * kLineStep + kLineStep};
            const platform::TextLayout layout = platform::LayoutText(
                *face, lines[static_cast<size_t>(i)], rect,
                platform::DT_SINGLELINE | platform::DT_NOPREFIX | platform::DT_NOCLIP);
            // DT_NOCLIP lets spans leave the rectangle, so they are cut to the screen here: x =
            // 635 with length 10 fills 635 to 639.
            platform::RenderText(*face, layout, [&](int32_t x, int32_t y, int32_t length) {
                if (y < 0 || y >= 480) {
                    return;
                }
                const int32_t from = std::max(x, 0);
                const int32_t to = std::min(x + length, 640);
                // A span wholly off one side gives to <= from; without this test the negative
                // difference would become a huge size_t.
                if (from < to) {
                    std::memset(screen.GetPixelAddress(from, y), options.ink,
                                static_cast<size_t>(to - from));
                }
            });
        }
        benchmark::DoNotOptimize(screen.GetPixelAddress(0, 0));
    };
    bench::SideBySide(state, ours, {{"platform_fonts", system}});

    ReleaseAllResourceFetchers();
    // With an error code, a failed removal does not throw.
    std::error_code error;
    std::filesystem::remove(archive, error);
}

} // namespace

// With manual time the library reports the durations handed to it, not its own clock around the
// loop.
BENCHMARK(FontDraw)->UseManualTime()->Unit(benchmark::kMicrosecond);

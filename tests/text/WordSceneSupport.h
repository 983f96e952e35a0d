#pragma once
// The scene of the spoken-word, tool-tip and text-button tests: the text module scene with the
// layout tests' fixed-width font (kMono), a pane that records the commands it receives (and
// passes the word-light commands to a box when asked), the framework loop on the headless host
// so that timers fire and posted commands run as the clock moves, a sound device that records
// what it plays, and pictures for buttons.

#include "framework/core/XLoopClient.h"
#include "framework/display/XBaseTracker.h"
#include "framework/media/ResourceTypes.h"
#include "framework/sound/CSoundDevice.h"
#include "framework/sound/XSoundRef.h"
#include "framework/sound/XSoundServices.h"
#include "tests/framework/sound/ChannelTestSupport.h"
#include "tests/framework/sound/SoundServicesFixture.h"
#include "tests/support/TempDir.h"
#include "tests/text/FontTestSupport.h"
#include "tests/text/LayoutTestSupport.h"
#include "tests/text/TextModuleTestSupport.h"
#include "text/CTextHiliteBox.h"

#include <memory>
#include <string>
#include <vector>

namespace wordtest {

using layouttest::kMono;

constexpr int32_t kClickSound = 700300;
// Button looks: three sprites of 8 x 6 pixels in 61, 62 and 63 with a transparent first
// column; a strip of three frames of 5 x 4 pixels in 71, 72 and 73; one 12 x 3 sprite.
constexpr int32_t kButtonSprite = 700210;
constexpr int32_t kStrip = 700220;
constexpr int32_t kWideSprite = 700230;
constexpr int32_t kTipText = 700400;
constexpr int32_t kLongTipText = 700401;

struct Posted {
    int32_t command;
    uint32_t at;
    bool operator==(const Posted &) const = default;
};

// Records every command; passes 100000 and 100001 to the box when it has one.
class RecordingPane : public CTextLayerPane {
public:
    explicit RecordingPane(XPane *parent)
        : CTextLayerPane(parent, textmodtest::kPaneBounds, 900012) {}
    int HandleCommand(int32_t command, XCmdTarget *sender) override {
        posted.push_back({command, platform::TickCount()});
        if (box != nullptr && box->HandleCommand(command) != 0) {
            return 1;
        }
        return CTextLayerPane::HandleCommand(command, sender);
    }
    std::vector<int32_t> Commands() const {
        std::vector<int32_t> out;
        for (const Posted &p : posted) {
            out.push_back(p.command);
        }
        return out;
    }

    std::vector<Posted> posted;
    CTextHiliteBox *box = nullptr;
};

class RecordingModule : public textmodtest::TestTextModule {
public:
    RecordingModule(XWindow *window, std::vector<std::string> *log) : TestTextModule(window, log) {}
    XLayerPane *CreatePane(XTopPane *topPane) override {
        auto *pane = new RecordingPane(topPane);
        SetPane(pane);
        return pane;
    }
};

inline imagewriter::Picture Filled(int32_t width, int32_t height, uint8_t value) {
    imagewriter::Picture p;
    p.width = width;
    p.height = height;
    p.pixels.assign(static_cast<size_t>(width * height), value);
    return p;
}

class WordScene : public textmodtest::TextModuleScene {
protected:
    void SetUp() override {
        TextModuleScene::SetUp();
        sounds_ = channeltest::StartSoundServices(device_);

        orb::OrbArchiveWriter writer;
        writer.Add(kTextType, kMono, std::string_view(layouttest::Description(10, true)));
        writer.Add(kPcxImageType, kMono,
                   imagewriter::WritePcx(layouttest::Sheet(8, 2), fonttest::GreyPalette()));
        for (int32_t i = 0; i < 3; ++i) {
            imagewriter::Picture look = Filled(8, 6, static_cast<uint8_t>(61 + i));
            for (int32_t y = 0; y < 6; ++y) {
                look.pixels[static_cast<size_t>(y * 8)] = 0;
            }
            writer.Add(kPcxImageType, kButtonSprite + i,
                       imagewriter::WritePcx(look, fonttest::GreyPalette()));
        }
        imagewriter::Picture strip = Filled(15, 4, 71);
        for (int32_t y = 0; y < 4; ++y) {
            for (int32_t x = 5; x < 15; ++x) {
                strip.pixels[static_cast<size_t>(y * 15 + x)] =
                    static_cast<uint8_t>(x < 10 ? 72 : 73);
            }
        }
        writer.Add(kPcxImageType, kStrip, imagewriter::WritePcx(strip, fonttest::GreyPalette()));
        writer.Add(kPcxImageType, kWideSprite,
                   imagewriter::WritePcx(Filled(12, 3, 64), fonttest::GreyPalette()));
        writer.Add(kWaveSoundType, kClickSound, channeltest::Wave(1, 22050, 16, 4410));
        writer.Add(kTextType, kTipText, std::string_view("Fly"));
        writer.Add(kTextType, kLongTipText,
                   std::string_view("aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii"));
        const std::string path = dir_.Write("Words.ORB", writer.Build());
        AddResourceFetcher(MakeOrbFetcher(XFileSpec(XString(path.c_str()))));

        module_ = new RecordingModule(&window_, &log_);
        app_.InstallModule(module_);
        host_.SetLoopClient(&loop_);
    }
    void TearDown() override {
        delete XBaseTracker::GetCurrentTracker();
        owned_.clear();
        host_.SetLoopClient(nullptr);
        TextModuleScene::TearDown();
        channeltest::StopSoundServices(sounds_, device_);
    }

    RecordingPane &Pane() { return *static_cast<RecordingPane *>(GetCurrentPane()); }
    // Keeps the animation until the test ends, before the pane goes.
    template <typename T> T *Own(T *animation) {
        owned_.emplace_back(animation);
        return animation;
    }
    std::vector<XRect> Flush() {
        host_.ClearInvalidations();
        Pane().FlushDamage();
        std::vector<XRect> rects;
        for (const platform::IntRect &r : host_.GetInvalidations()) {
            rects.emplace_back(r.left, r.top, r.right, r.bottom);
        }
        return rects;
    }
    uint8_t ScreenAt(int32_t x, int32_t y) {
        return fonttest::PixelAt(*Pane().GetScreenBuffer(), x, y);
    }

    testsupport::TempDir dir_;
    XLoopClient loop_;
    channeltest::HoldingDevice device_;
    std::unique_ptr<XSoundServices> sounds_;
    RecordingModule *module_ = nullptr;
    std::vector<std::unique_ptr<XAnimation>> owned_;
};

inline XEvent MouseAt(XPoint at, uint32_t message = platform::WM_LBUTTONDOWN) {
    XEvent event;
    event.message = message;
    event.lParam = platform::MakePointParam(static_cast<int16_t>(at.x), static_cast<int16_t>(at.y));
    return event;
}

} // namespace wordtest

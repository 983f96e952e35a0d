#pragma once
// The scene of the media player, cell and block tests: a 640 x 480 layer pane in a headless
// window, an in-memory archive with the strip's sprites, a few 66 x 56 and 132 x 56 item
// pictures and the drag sounds, the sound services on a device that keeps each play until the
// test ends it and notes which sound played, a settable clock, and a recording Rebus pane whose
// tool tips go to a real tool-tip manager, as the layer pane of the application's module.

#include "activities/rebus/media/MediaPlayer.h"
#include "activities/rebus/pane/MRebusPane.h"
#include "framework/core/FourCharCode.h"
#include "framework/core/XInHandleStream.h"
#include "framework/core/XMemHandle.h"
#include "framework/core/XModule.h"
#include "framework/core/XOutHandleStream.h"
#include "framework/display/XAnimationLayer.h"
#include "framework/display/XDisplayServices.h"
#include "framework/display/XLayerPane.h"
#include "framework/display/XTopPane.h"
#include "framework/display/XWindow.h"
#include "framework/media/ResourceTypes.h"
#include "framework/media/XImageResource.h"
#include "framework/media/XSprite.h"
#include "framework/sound/CSoundReader.h"
#include "framework/sound/XMemorySound.h"
#include "framework/sound/XSound.h"
#include "platform/HeadlessHost.h"
#include "platform/Messages.h"
#include "tests/activities/rebus/StandInPane.h"
#include "tests/framework/display/LayerTestSupport.h"
#include "tests/framework/media/PixelMapTestSupport.h"
#include "tests/framework/media/ResourceTestSupport.h"
#include "tests/framework/sound/SoundServicesFixture.h"
#include "tests/support/CurrentLayer.h"
#include "tests/support/TestApplication.h"
#include "tests/support/TestClock.h"
#include "text/CToolTipManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace mediatest {

using restest::Code;

// Image ids stay below the placeholders (599900).
constexpr int32_t kPictureA = 530001; // 66 x 56 of 101
constexpr int32_t kPictureB = 530002; // 66 x 56 of 102
constexpr int32_t kPictureC = 530003; // 66 x 56 of 103
constexpr int32_t kWideA = 530011;    // 132 x 56 of 111
constexpr int32_t kWideB = 530012;    // 132 x 56 of 112
constexpr int32_t kImaSound = 800001; // an 'IMA ' resource (never played here)
constexpr int32_t kStartMs = 1000;

// Every sound the device was asked to play, by id (recorded sounds have negative ids).
class RecordingDevice : public channeltest::HoldingDevice {
public:
    int32_t PlayMemory(CSoundReader *reader, int32_t channel, uint32_t flags) override {
        auto *sound = dynamic_cast<XSound *>(reader->GetUserObject());
        ids.push_back(sound != nullptr ? sound->GetId() : 0);
        return HoldingDevice::PlayMemory(reader, channel, flags);
    }
    void FinishAll() {
        while (!playing.empty()) {
            Finish(playing.begin()->first);
        }
    }
    std::vector<int32_t> ids;
};

// The Rebus pane as the cells and blocks see it, writing down what they ask.
class RecordingPane : public MRebusPane {
public:
    // The dialogs draw where the module on screen draws, as the pane's would.
    XAnimationLayer *GetDialogLayer() const override { return testsupport::CurrentLayer(); }
    void AdjustCacheReserve(int32_t delta) override { reserve.push_back(delta); }
    void UpdateBoardButtons() override { ++boardButtonUpdates; }
    CToolTipManager *GetToolTips() const override { return &tips; }
    void AddMediaPlayer(MediaPlayer *player) override {
        added.push_back(player);
        if (onAdd) {
            onAdd(player);
        }
    }
    void PauseAmbient() override { ++pauses; }
    void ResumeAmbient() override { ++resumes; }
    void PlayPrompt(int32_t sequenceId) override { prompts.push_back(sequenceId); }
    // The board's requests, which these tests make no board for.
    void SetInputEnabled(bool) override {}
    void PlayBoardSequence(int32_t, int32_t, XAnimation *) override {}
    void EnableButtons(bool) override {}
    void EnableChallengeButtons(bool) override {}

    // The text of the animation's tip, 0 without one.
    int32_t TipText(XAnimation *animation) const {
        const CToolTipRecord *record = tips.GetTipOf(animation);
        return record != nullptr ? record->textId : 0;
    }
    bool TipEnabled(XAnimation *animation) const {
        const CToolTipRecord *record = tips.GetTipOf(animation);
        return record != nullptr && record->enabled != 0;
    }

    int32_t ReserveTotal() const {
        int32_t total = 0;
        for (int32_t delta : reserve) {
            total += delta;
        }
        return total;
    }

    std::vector<int32_t> reserve;
    int boardButtonUpdates = 0;
    mutable CToolTipManager tips{0, 0, 0, 0};
    std::vector<MediaPlayer *> added;
    std::function<void(MediaPlayer *)> onAdd;
    int pauses = 0;
    int resumes = 0;
    std::vector<int32_t> prompts;
};

// A 66 x 56 picture whose pixels say where they are.
inline std::unique_ptr<XPixelMap> PatternMap(uint8_t base, int32_t w = 66, int32_t h = 56) {
    auto map = std::make_unique<XPixelMap>(XSize(w, h));
    XLocker lock(*map);
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            *map->GetPixelAddress(x, y) = static_cast<uint8_t>(base + (x + y) % 7);
        }
    }
    return map;
}

inline bool SamePixels(XPixelMap &a, XPixelMap &b) {
    if (a.GetSize() != b.GetSize()) {
        return false;
    }
    XLocker la(a);
    XLocker lb(b);
    for (int32_t y = 0; y < a.GetHeight(); ++y) {
        if (std::memcmp(a.GetPixelAddress(0, y), b.GetPixelAddress(0, y),
                        static_cast<size_t>(a.GetWidth())) != 0) {
            return false;
        }
    }
    return true;
}

// A recorded voice: 8-bit samples at 11025 Hz, `ms` long.
inline MediaPlayer::RecordedSound Voice(int32_t ms, uint8_t level = 0x50) {
    const int32_t samples = 11025 * ms / 1000;
    XMemHandle data(samples);
    std::memset(data.GetPtr(), level, static_cast<size_t>(samples));
    return std::make_shared<XMemorySound>(data, 11025, 8);
}

inline XEvent Mouse(uint32_t message, XPoint at) {
    XEvent event;
    event.message = message;
    event.lParam = platform::MakePointParam(static_cast<int16_t>(at.x), static_cast<int16_t>(at.y));
    event.clickCount = 1;
    return event;
}

// The module whose screen is the scene's pane and layers, built by the scene on its own top pane:
// opening makes them the module's, so the cells and blocks find the recording pane as the
// current module's pane.
class MediaModule : public XModule {
public:
    MediaModule(XWindow *window, XLayerPane *pane, const XModuleLayers &layers)
        : XModule(window, 0), pane_(pane), layers_(layers) {}
    void Open() override {
        SetLayers(pane_, layers_);
        SetOpenFlag(1);
    }
    XLayerPane *CreatePane(XTopPane *) override { return pane_; }

private:
    XLayerPane *pane_;
    XModuleLayers layers_;
};

class MediaScene : public ::testing::Test {
protected:
    MediaScene() : top_(MakeFourCharCode("TopP"), &window_, {0, 0, 640, 480}) {}

    void SetUp() override {
        fetcher_ = layertest::StartImageArchive();
        PutImage(kPictureA, 66, 56, 101);
        PutImage(kPictureB, 66, 56, 102);
        PutImage(kPictureC, 66, 56, 103);
        PutImage(kWideA, 132, 56, 111);
        PutImage(kWideB, 132, 56, 112);
        PutImage(500118, 76, 70, 60);  // cell frame
        PutImage(500212, 70, 18, 70);  // caption back
        PutImage(500213, 20, 14, 80);  // sound button
        PutImage(500214, 20, 14, 90);  // animation button
        PutImage(500248, 14, 14, 120); // '+'
        PutImage(500218, 14, 14, 130); // '-'
        PutImage(500135, 30, 30, 140); // trash, over
        PutImage(500136, 30, 30, 150); // trash
        PutImage(595500, 20, 20, 160); // sign hint
        PutImage(595502, 20, 20, 170); // cell hint
        PutImage(500115, 40, 40, 180); // sound icon
        for (int32_t id :
             {MediaPlayer::kDragSound, MediaPlayer::kDropSound, MediaPlayer::kDropOutsideSound}) {
            fetcher_->Put(kWaveSoundType, id, channeltest::Wave(1, 22050, 16, 2205));
        }
        fetcher_->Put(kImaSoundType, kImaSound, "not decoded here");
        fetcher_->Put(kTextType, 580009, "Rebus Cells");
        sound_ = channeltest::StartSoundServices(device_);
        RegisterMemorySoundClass();

        auto *pane =
            new rebustest::StandInPane<XLayerPane, RecordingPane>(&top_, XRect(0, 0, 640, 480));
        pane_ = pane;
        rebus_ = pane;
        layers_ = services_.BuildStandardLayers(pane_);
        app_.InstallModule(new MediaModule(&window_, pane_, layers_));
    }

    void TearDown() override {
        app_.Finish();
        channeltest::StopSoundServices(sound_, device_);
        delete pane_;
        ReleaseUnusedSprites();
        GetImageReaders().DeleteAll();
        ReleaseAllResourceFetchers();
    }

    void PutImage(int32_t id, int32_t w, int32_t h, uint8_t value) {
        layertest::PutImage(*fetcher_, id, w, h, [value](int32_t, int32_t) { return value; });
    }

    XAnimationLayer *Layer() { return layers_.animation; }

    // Steps the animation layer at each moment something is due, until `until` ms after the
    // start of the clock.
    void RunUntil(uint32_t ms) {
        const uint32_t end = kStartMs + ms;
        while (clock_.Now() < end) {
            clock_.Advance(1);
            Layer()->Step();
        }
    }

    void Down(XPoint at) { window_.MouseDown(Mouse(platform::WM_LBUTTONDOWN, at)); }
    void Move(XPoint at) { window_.MouseMove(Mouse(platform::WM_MOUSEMOVE, at)); }
    void Up(XPoint at) { window_.MouseUp(Mouse(platform::WM_LBUTTONUP, at)); }

    static XMemHandle Written(const std::function<void(XOutStream &)> &write) {
        XOutHandleStream out;
        write(out);
        return out.GetHandle();
    }

    pixeltest::DisplayPalette palette_;
    restest::MemoryFetcher *fetcher_ = nullptr;
    platform::HeadlessHost host_;
    // After the host, whose clock it stands in for.
    testsupport::TestClock clock_{kStartMs};
    XDisplayServices services_;
    XWindow window_;
    XTopPane top_;
    testsupport::TestApplication app_;
    XLayerPane *pane_ = nullptr;
    XModuleLayers layers_;
    RecordingDevice device_;
    std::unique_ptr<XSoundServices> sound_;
    RecordingPane *rebus_ = nullptr;
};

} // namespace mediatest

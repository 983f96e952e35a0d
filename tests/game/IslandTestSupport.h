#pragma once
// A layer scene for the island's buttons and stick: extra button pictures, a sound device that
// logs the id of every sound played, a command target that logs what reaches it, and mouse
// helpers in the layer pane's coordinates.

#include "framework/core/XCmdTarget.h"
#include "framework/core/XPostedCallback.h"
#include "framework/media/ResourceTypes.h"
#include "framework/sound/XChannelSound.h"
#include "framework/sound/XSound.h"
#include "framework/sound/XSoundRef.h"
#include "framework/sound/XSoundServices.h"
#include "tests/framework/display/LayerTestSupport.h"
#include "tests/framework/sound/ChannelTestSupport.h"
#include "tests/framework/sound/SoundServicesFixture.h"

#include <memory>
#include <vector>

namespace islandtest {

// Pictures: each 10 x 10 and opaque in its own colour, so the picture shown can be told apart.
constexpr int32_t kNormal = 31;
constexpr int32_t kPressed = 32;
constexpr int32_t kDimmed = 33;
constexpr int32_t kAlternate = 34;
constexpr int32_t kLatched = 35;
constexpr int32_t kHot = 36;
constexpr int32_t kPressSound = 701;
constexpr int32_t kClickSound = 702;
constexpr int32_t kRestSound = 703;

// Logs the id of each sound the channels play.
class LoggingDevice : public channeltest::HoldingDevice {
public:
    int32_t PlayMemory(CSoundReader *reader, int32_t channel, uint32_t flags) override {
        if (auto *sound = dynamic_cast<XSound *>(reader->GetUserObject())) {
            played.push_back(sound->GetId());
        }
        return HoldingDevice::PlayMemory(reader, channel, flags);
    }
    std::vector<int32_t> played;
};

class CommandLog : public XCmdTarget {
public:
    int HandleCommand(int32_t command, XCmdTarget *) override {
        commands.push_back(command);
        return 1;
    }
    std::vector<int32_t> commands;
};

class IslandScene : public layertest::LayerScene {
protected:
    void SetUp() override {
        LayerScene::SetUp();
        RunPostedCallbacks();
        sounds_ = channeltest::StartSoundServices(device_);
        for (int32_t id : {kPressSound, kClickSound, kRestSound}) {
            fetcher_->Put(kWaveSoundType, id, channeltest::Wave(1, 22050, 16, 22050));
        }
        int colour = 140;
        for (int32_t id : {kNormal, kPressed, kDimmed, kAlternate, kLatched, kHot}) {
            PutImage(id, 10, 10, [colour](int32_t, int32_t) { return colour; });
            colour += 5;
        }
    }
    void TearDown() override {
        RunPostedCallbacks();
        MRollover::ClearCurrent();
        channeltest::StopSoundServices(sounds_, device_);
        LayerScene::TearDown();
    }

    static XEvent Mouse(uint32_t message, XPoint inPane) {
        return layertest::Mouse(message, inPane);
    }
    // An event already in the pane's coordinates, as the pane hands it to a rollover.
    static XEvent At(XPoint inPane) {
        XEvent event;
        event.message = platform::WM_MOUSEMOVE;
        event.SetWhere(inPane);
        return event;
    }
    void Down(XPoint p) { window_.MouseDown(Mouse(platform::WM_LBUTTONDOWN, p)); }
    void Move(XPoint p) { window_.MouseMove(Mouse(platform::WM_MOUSEMOVE, p)); }
    void Up(XPoint p) { window_.MouseUp(Mouse(platform::WM_LBUTTONUP, p)); }
    void Click(XPoint p) {
        Down(p);
        Up(p);
    }
    std::vector<int32_t> Played() {
        std::vector<int32_t> out = device_.played;
        device_.played.clear();
        return out;
    }
    std::vector<int32_t> Commands() {
        RunPostedCallbacks();
        std::vector<int32_t> out = target_.commands;
        target_.commands.clear();
        return out;
    }

    LoggingDevice device_;
    std::unique_ptr<XSoundServices> sounds_;
    CommandLog target_;
};

} // namespace islandtest

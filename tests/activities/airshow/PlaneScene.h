#pragma once
// The scene the planes fly in: a 640 x 480 text pane over a plain backdrop (the file dialogs'
// runner scene), fixture plane sprites, 'ASP ' paths written in either byte order, and an owner
// that keeps the motion codes and engine sounds the planes report. Tests step the planes
// themselves, as the pane's timer would.

#include "activities/airshow/planes/FlightPath.h"
#include "activities/airshow/planes/LevelSlots.h"
#include "activities/airshow/planes/MAirFleet.h"
#include "activities/airshow/planes/PathSegment.h"
#include "activities/airshow/planes/PlaneAnimation.h"
#include "framework/media/XColorTable.h"
#include "framework/media/XOrbFetcher.h"
#include "game/FWClueCounter.h"
#include "game/FarwindPane.h"
#include "platform/DebugLog.h"
#include "tests/activities/services/RunnerScene.h"
#include "tests/support/ByteWriter.h"
#include "tests/support/FrameSaver.h"

#include <cmath>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace planetest {

// The look the clue counter takes on a pane outside any module.
inline const FWClueCounterLook kOutsideModuleLook{700007, 700018,       700017, {1, 368},
                                                  888888, {-200, -200}, 0};

using namespace runnertest;

inline int32_t Thousandths(XFixed value) {
    return static_cast<int32_t>(std::lround(value.Raw() * 1000.0 / 65536.0));
}

// The 'ASP ' bytes of the segments: the stream header, then 52 bytes a record, in the order
// asked; `cut` drops that many bytes from the end.
inline std::string AspBytes(const std::vector<PathSegment> &segments, bool bigEndian,
                            size_t cut = 0) {
    testsupport::ByteWriter w;
    w.U8(0).U8(1).U16(2, bigEndian);
    auto u16 = [&](int16_t v) { w.U16(static_cast<uint16_t>(v), bigEndian); };
    auto u32 = [&](XFixed v) { w.U32(static_cast<uint32_t>(Thousandths(v)), bigEndian); };
    for (const PathSegment &s : segments) {
        for (size_t a = 0; a < 3; ++a) {
            u16(s.position[a]);
            u32(s.velocity[a]);
            u32(s.acceleration[a]);
            u16(s.target[a]);
        }
        for (int16_t v : {s.heading, s.headingRate, s.targetHeading, s.imageBank, s.pitch,
                          static_cast<int16_t>(s.animate ? 1 : 0), s.startCode, s.endCode}) {
            u16(v);
        }
    }
    std::string bytes(w.Bytes().begin(), w.Bytes().end());
    bytes.resize(bytes.size() - std::min(cut, bytes.size()));
    return bytes;
}

// A plane whose sounds are kept: (id as asked, looped).
class RecordingPlane : public PlaneAnimation {
public:
    using PlaneAnimation::PlaneAnimation;
    void PlayPlaneSound(int32_t id, bool loop) override {
        sounds.emplace_back(id, loop);
        PlaneAnimation::PlayPlaneSound(id, loop);
    }
    std::vector<std::pair<int32_t, bool>> sounds;
};

// The activity pane the dialogs belong to; it keeps the commands that reach it.
class AirPane : public FarwindPane {
public:
    explicit AirPane(XPane *parent)
        : FarwindPane(parent, XRect(0, 0, kScreenWidth, kScreenHeight)) {}
    int HandleCommand(int32_t command, XCmdTarget *sender) override {
        commands.push_back(command);
        return FarwindPane::HandleCommand(command, sender);
    }
    std::vector<int32_t> commands;
};

class PlaneScene : public RunnerScene, public MAirFleet {
protected:
    static constexpr uint32_t kAsp = FlightPath::kResourceType;

    void SetUp() override {
        RunnerScene::SetUp();
        platform::SetDebugLogSink([this](std::string_view line) { debugLog.emplace_back(line); });
        // The fonts, colours and clue counter pictures of the sample archive.
        AddResourceFetcher(new XOrbFetcher(XFileSpec(
            XString(std::string(HARROW_SAMPLE_DATA_DIR).append("/Harrowme.ORB").c_str()))));
        // What a test puts overrides the archive, which holds the Air Show's own paths and
        // pictures: the fixture's fetcher goes back to the head of the chain.
        fetcher_->AddRef();
        RemoveResourceFetcher(fetcher_);
        AddResourceFetcher(fetcher_);
        SetGamma(1.0);
        frameColours_ = XColorTable(200000);
        SetGamma(0.0);
        // The Air Show's dialogs stand on an activity pane: the runner's text pane gives way to
        // one, with the same layers.
        SetCurrentPane(nullptr);
        delete pane_;
        textPane_ = nullptr;
        airPane_ = new AirPane(&top_);
        pane_ = airPane_;
        layers_ = BuildLayerStack(pane_, [](XLayerPane &pane, XLayer *below) -> XAnimationLayer * {
            return new CTextAnimationLayer(pane, true, below);
        });
        airPane_->SetTextLayers(layers_.background, layers_.staticLayer,
                                dynamic_cast<CTextAnimationLayer *>(layers_.animation), nullptr);
        layers_.background->SetPictureID(kBackdropId);
        SetCurrentPane(airPane_);
        // The clue counter an activity pane shows outside a module, in Clue Central's look.
        for (int32_t id : {700007, 700018, 700017, 888888}) {
            PutImage(id, 4, 4, [](int32_t, int32_t) { return 7; });
        }
        airPane_->SetClueCounterLook(&kOutsideModuleLook);
        airPane_->BuildIslandAnimations(layers_.animation);
        pane_->FlushDamage();
    }
    void TearDown() override {
        platform::SetDebugLogSink(nullptr);
        RunnerScene::TearDown();
    }

    // A text of the test's own, as the archive's 'TEX ' texts are, so that it overrides them.
    void PutText(int32_t id, const std::string &text) {
        fetcher_->Put(MakeFourCharCode("TEX "), id, text);
    }

    void OnMotionDone(int32_t code, int32_t plane) override { motions.emplace_back(code, plane); }
    void PlayEngineSound(int32_t sound) override { engineSounds.push_back(sound); }
    LevelSlots &GetLevelSlots() override { return slots_; }
    int32_t GetStepPeriod() const override { return 50; }

    void PutPath(int32_t id, const std::vector<PathSegment> &segments, bool bigEndian = false) {
        fetcher_->Put(kAsp, id, AspBytes(segments, bigEndian));
    }
    // Sprites of a plane for the banks asked, every heading: a 40 x 16 body, red in bank 0 and
    // bluer in each bank above, with a dark mark whose place shows the heading.
    void PutPlaneSprites(int32_t base, std::initializer_list<int32_t> banks) {
        const uint8_t mark = Colour(20, 20, 20);
        for (int32_t bank : banks) {
            const uint8_t body =
                Colour(220, static_cast<uint8_t>(40 + 20 * bank), static_cast<uint8_t>(30 * bank));
            for (int32_t heading = 0; heading < 360; heading += 10) {
                const int32_t nose = heading * 36 / 360;
                PutImage(base + 1000 * bank + heading, 40, 16, [=](int32_t x, int32_t y) {
                    if (y == 0 || y == 15) {
                        return uint8_t{0};
                    }
                    return x == nose ? mark : body;
                });
            }
        }
    }
    // The index of the frames' colour nearest to (r, g, b), from index 10.
    uint8_t Colour(uint8_t r, uint8_t g, uint8_t b) const {
        int32_t best = 10;
        int32_t bestDistance = INT32_MAX;
        for (int32_t i = 10; i < 246; ++i) {
            const XRGBColor c = frameColours_.GetEntry(i);
            const int32_t distance =
                std::abs(c.GetRed() - r) + std::abs(c.GetGreen() - g) + std::abs(c.GetBlue() - b);
            if (distance < bestDistance) {
                best = i;
                bestDistance = distance;
            }
        }
        return static_cast<uint8_t>(best);
    }
    std::unique_ptr<RecordingPlane> MakePlane(int32_t plane, XPoint home = {200, 300},
                                              int32_t depth = 200, int32_t heading = 180) {
        return std::make_unique<RecordingPlane>(this, layers_.animation, plane, home, depth,
                                                heading);
    }
    // The ids and plays of the current and queued paths.
    static std::vector<std::pair<int32_t, int32_t>> Queued(const PlaneAnimation &plane) {
        std::vector<std::pair<int32_t, int32_t>> out;
        if (const FlightPath *current = plane.GetPaths().GetCurrent()) {
            out.emplace_back(current->GetId(), current->GetRepeatCount());
        }
        for (size_t i = 0; i < plane.GetPaths().GetQueuedCount(); ++i) {
            out.emplace_back(plane.GetPaths().GetQueued(i).GetId(),
                             plane.GetPaths().GetQueued(i).GetRepeatCount());
        }
        return out;
    }

    // The hangar's pictures, texts and plane frames (planes 0 and 3 turn). The plane frames are
    // of colour kHangarPlaneColour, which nothing else uses.
    static constexpr uint8_t kHangarPlaneColour = 90;
    void PutHangar() {
        PutImage(600360, kScreenWidth, kScreenHeight, [](int32_t x, int32_t y) {
            return XRect(94, 104, 431, 357).Contains({x, y}) ? 160 : 150;
        });
        PutImage(600362, 80, 30, [](int32_t, int32_t) { return 100; });
        PutImage(600361, 80, 30, [](int32_t, int32_t) { return 101; });
        for (int32_t p = 0; p < 6; ++p) {
            for (int32_t k = 0; k < 3; ++k) {
                PutImage(600021 + 3 * p + k, 50, 40, [=](int32_t, int32_t) { return 110 + k; });
            }
            PutImage(600300 + p, 30, 30, [=](int32_t, int32_t) { return 120 + p; });
            PutText(692000 + p, "Plane " + std::to_string(p));
            PutText(692010 + p, "What plane " + std::to_string(p) + " does best.");
        }
        for (int32_t base : {649000, 659000}) {
            for (int32_t heading = 0; heading < 360; heading += 10) {
                // 200 x 80: wider than the window is tall, so a flight out takes a while.
                PutImage(base + heading, 200, 80, [=](int32_t x, int32_t y) {
                    if (y < 20 || y >= 60) {
                        return 0;
                    }
                    return x / 5 == heading / 10 ? 30 : kHangarPlaneColour;
                });
            }
        }
    }
    // Fixture pictures of the show dialogs: the flight log (faces, 20 x 19 tiles and buttons,
    // 200 x 19 trays), the schedule (220 x 19 rows, 12 x 12 icons) with its board, and the
    // simulator (its planes, markers and counter digits).
    void PutShowDialogs() {
        PutImage(600200, 239, 365, [](int32_t, int32_t) { return 150; });
        for (int32_t id = 600204; id <= 600300; ++id) {
            PutImage(id, 20, 19, [id](int32_t, int32_t) { return 20 + id % 90; });
        }
        for (int32_t id : {600343, 600344, 600345, 600152, 600153}) {
            PutImage(id, 20, 19, [](int32_t, int32_t) { return 60; });
        }
        PutImage(600201, 239, 10, [](int32_t, int32_t) { return 61; });
        PutImage(600203, 200, 19, [](int32_t, int32_t) { return 70; });
        PutImage(600202, 200, 19, [](int32_t, int32_t) { return 71; });
        for (int32_t id : {690400, 690402, 690403}) {
            PutImage(id, 8, 8, [id](int32_t, int32_t) { return 80 + id % 10; });
        }
        PutImage(600130, 240, 480, [](int32_t, int32_t) { return 150; });
        for (int32_t id : {600132, 600133, 600134, 600135, 600112, 690112, 690212}) {
            PutImage(id, 220, 19, [id](int32_t, int32_t) { return 20 + id % 50; });
        }
        for (int32_t id = 690500; id <= 690509; ++id) {
            PutImage(id, 220, 19, [id](int32_t, int32_t) { return 20 + id % 50; });
        }
        for (int32_t id :
             {600347, 600348, 600349, 600350, 600351, 600352, 600353, 690399, 690401}) {
            PutImage(id, 12, 12, [id](int32_t, int32_t) { return 80 + id % 20; });
        }
        PutImage(600150, 96, 476, [](int32_t, int32_t) { return 150; });
        for (int32_t id = 600151; id <= 600160; ++id) {
            PutImage(id, 20, 10, [id](int32_t, int32_t) { return 30 + id % 20; });
        }
        for (int32_t id = 600300; id <= 600309; ++id) {
            PutImage(id, 10, 10, [id](int32_t, int32_t) { return 60 + id % 20; });
        }
        for (int32_t id = 691000; id <= 691010; ++id) {
            PutImage(id, 10, 14, [id](int32_t, int32_t) { return 90 + id % 20; });
        }
    }

    // Keeps the pane's screen as `name`.png, in the island's colours.
    void Frame(const std::string &name) {
        pane_->FlushDamage();
        orbexport::ExportedImage image;
        image.width = kScreenWidth;
        image.height = kScreenHeight;
        for (int32_t y = 0; y < kScreenHeight; ++y) {
            for (int32_t x = 0; x < kScreenWidth; ++x) {
                image.pixels.push_back(pixeltest::PixelAt(Screen(), x, y));
            }
        }
        for (size_t i = 0; i < image.colors.size(); ++i) {
            const XRGBColor c = frameColours_.GetEntry(static_cast<int32_t>(i));
            image.colors[i] = {static_cast<uint8_t>(c.GetRed()), static_cast<uint8_t>(c.GetGreen()),
                               static_cast<uint8_t>(c.GetBlue())};
        }
        const std::filesystem::path folder = testsupport::FramesFolder(HARROW_FRAMES_DIR);
        std::filesystem::create_directories(folder);
        orbexport::WritePng(image, (folder / (name + ".png")).string());
    }

    AirPane *airPane_ = nullptr;
    LevelSlots slots_;
    // The island's colours, which the frames are written in.
    XColorTable frameColours_;
    std::vector<std::pair<int32_t, int32_t>> motions;
    std::vector<int32_t> engineSounds;
    // The lines of paths that could not be read (every path a test does not put is missing).
    std::vector<std::string> debugLog;
};

} // namespace planetest

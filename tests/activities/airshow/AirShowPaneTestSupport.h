#pragma once
// The scene of the Air Show module and pane tests: the game's scene with an application whose
// program folder is the test's temporary folder, the sample archive's fonts and colours, a
// signed-in child, a small island module to come back to, and fixture texts: the folder and
// extension of saved shows, a level table of two levels and problems that a test writes.
//
// The module's pane writes its media down instead of playing them: each done command waits
// until the test delivers it. Its waits, the Alt key, the file dialogs and the visit count are
// the test's too.

#include "activities/airshow/AirShowModule.h"
#include "activities/airshow/AirShowPane.h"
#include "activities/airshow/engine/AGameCommand.h"
#include "activities/airshow/engine/AGameCommandList.h"
#include "activities/airshow/engine/AirGame.h"
#include "activities/airshow/problems/AirShowProblemActivity.h"
#include "activities/services/problems/CProblemManager.h"
#include "framework/core/XPostedCallback.h"
#include "framework/media/ResourceTypes.h"
#include "tests/framework/display/LayerTestSupport.h"
#include "tests/framework/media/ResourceTestSupport.h"
#include "tests/game/ActivityTestApps.h"
#include "tests/game/GameSceneSupport.h"
#include "text/CTextModule.h"
#include "tools/imagelib/ImageWriter.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace airpanetest {

inline constexpr int32_t kNone = kNoDoneCommand;

struct Played {
    int32_t id;
    int32_t done;
    bool operator==(const Played &) const = default;
};

inline std::ostream &operator<<(std::ostream &out, const Played &p) {
    return out << "{" << p.id << ", " << p.done << "}";
}

// What the pane did through its seams, kept outside the pane so that it outlives it.
struct PaneLog {
    std::vector<Played> media;
    std::deque<int32_t> pending; // done commands not yet delivered
    std::vector<Played> introSounds;
    std::vector<int32_t> delays;
    std::vector<int32_t> commands;
    std::vector<int32_t> fileFailures;
    bool hasIntroSound = true;
    bool altDown = false;
    int32_t visits = 1;
    std::function<std::unique_ptr<XOutFileStream>()> save;
    std::function<std::unique_ptr<XInFileStream>()> open;
};

class LoggingPane : public AirShowPane {
public:
    LoggingPane(XPane *parent, PaneLog *log) : AirShowPane(parent), log_(log) {}
    int HandleCommand(int32_t command, XCmdTarget *sender) override {
        log_->commands.push_back(command);
        return AirShowPane::HandleCommand(command, sender);
    }
    using AirShowPane::PlayMedia;

protected:
    void PlayMedia(int32_t id, int32_t doneCommand) override {
        log_->media.push_back({id, doneCommand});
        if (doneCommand != kNone) {
            log_->pending.push_back(doneCommand);
        }
    }
    void PlayIntroSound(int32_t id, int32_t doneCommand) override {
        log_->introSounds.push_back({id, doneCommand});
        log_->pending.push_back(doneCommand);
    }
    bool HasIntroSound(int32_t) const override { return log_->hasIntroSound; }
    void Delay(int32_t ms) override { log_->delays.push_back(ms); }
    bool IsAltKeyDown() const override { return log_->altDown; }
    std::unique_ptr<XOutFileStream> RunSave(std::unique_ptr<XPixelMap>) override {
        return log_->save ? log_->save() : nullptr;
    }
    std::unique_ptr<XInFileStream> RunOpen() override {
        return log_->open ? log_->open() : nullptr;
    }
    void ShowFileFailure(int32_t textId) override { log_->fileFailures.push_back(textId); }
    int32_t GetVisitCount() const override { return log_->visits; }

private:
    PaneLog *log_;
};

class TestAirShowModule : public AirShowModule {
public:
    TestAirShowModule(XWindow *window, PaneLog *log) : AirShowModule(window), log_(log) {
        SetFadeOnOpen(0);
    }
    XColorTable *CreatePalette() override { return new XColorTable(); }

protected:
    AirShowPane *NewPane(XTopPane *topPane) override { return new LoggingPane(topPane, log_); }

private:
    PaneLog *log_;
};

using gametest::FolderApp;
using gametest::IslandModule;

inline std::string Pcx(int32_t width, int32_t height, uint8_t index) {
    imagewriter::Picture picture{width, height,
                                 std::vector<uint8_t>(static_cast<size_t>(width * height), index)};
    const std::vector<uint8_t> bytes = imagewriter::WritePcx(picture, {});
    return std::string(bytes.begin(), bytes.end());
}

// Plain pictures for everything the scene and its dialogs show: the dialogs' faces at their
// sizes, every other picture of the Air Show's range small, and the planes' frames of every bank
// and heading.
inline void PutSceneImages(restest::MemoryFetcher &fetcher) {
    auto put = [&](int32_t id, int32_t w, int32_t h) {
        fetcher.Put(kPcxImageType, id, Pcx(w, h, static_cast<uint8_t>(20 + id % 200)));
    };
    for (int32_t id = 600000; id <= 600400; ++id) {
        put(id, 16, 16);
    }
    for (int32_t id : {690112, 690212, 690399, 690400, 690401, 690402, 690403, 690404}) {
        put(id, 16, 16);
    }
    for (int32_t id = 690500; id <= 690509; ++id) {
        put(id, 220, 19);
    }
    for (int32_t id = 691000; id <= 691010; ++id) {
        put(id, 10, 14);
    }
    put(600000, 640, 480);
    put(600125, 640, 480);
    put(600130, 240, 480);
    put(600200, 239, 365);
    put(600201, 239, 10);
    put(600202, 200, 19);
    put(600203, 200, 19);
    for (int32_t id : {600132, 600133, 600134, 600135, 600112}) {
        put(id, 220, 19);
    }
    put(600150, 96, 476);
    put(600360, 640, 480);
    for (int32_t base : {610000, 620000, 630000, 640000, 650000, 660000}) {
        for (int32_t bank = 0; bank < 10; ++bank) {
            for (int32_t heading = 0; heading < 360; heading += 10) {
                put(base + 1000 * bank + heading, 24, 10);
            }
        }
    }
}

// A problem text: the header row, the set-up row and the task rows. Planes 0-5 take part; the
// fuel and levels are each plane's start.
struct ProblemText {
    bool scored = false;
    bool usesFuel = false;
    int32_t showLength = 4;
    int32_t goal = 0;
    std::array<int32_t, 6> fuel{10, 10, 10, 10, 10, 10};
    std::array<int32_t, 6> levels{};
    int32_t showId = 0;
    std::vector<std::string> tasks;

    std::string Text() const {
        auto row = [](const std::vector<std::string> &fields) {
            std::string out;
            for (size_t i = 0; i < fields.size(); ++i) {
                out += (i > 0 ? "\t" : "") + fields[i];
            }
            return out + "\r\n";
        };
        std::vector<std::string> setup{"0",
                                       scored ? "1" : "0",
                                       usesFuel ? "1" : "0",
                                       "0",
                                       "0",
                                       "0",
                                       std::to_string(showLength),
                                       "0",
                                       std::to_string(goal)};
        for (int i = 0; i < 6; ++i) {
            setup.push_back("1");
        }
        for (int32_t f : fuel) {
            setup.push_back(std::to_string(f));
        }
        for (int32_t l : levels) {
            setup.push_back(std::to_string(l));
        }
        for (int i = 0; i < 6; ++i) {
            setup.push_back("0");
        }
        setup.push_back(std::to_string(showId));
        setup.push_back("0");
        std::string text = row({"header"}) + row(setup);
        for (const std::string &task : tasks) {
            text += task;
        }
        return text;
    }
};

// A task row: plane `plane` climbs to `level` (trick -1) or does `trick` (level -1).
inline std::string TaskRow(int32_t plane, int32_t level, int32_t trick) {
    std::string row = "1\tTask";
    for (int i = 0; i < 6; ++i) {
        row += i == plane ? "\t1" : "\t0";
    }
    return row + "\t0\t" + std::to_string(level) + "\t" + std::to_string(trick) +
           "\t1\t0\t0\t0\r\n";
}

class AirShowScene : public gametest::GameScene {
public:
    static constexpr int32_t kLevel0Problem = 699000;
    static constexpr int32_t kLevel1Problem = 699010;

    void SetUp() override {
        GameScene::SetUp();
        AddResourceFetcher(MakeOrbFetcher(XFileSpec(XString(gametest::SampleArchive().c_str()))));
        fetcher_ = new restest::MemoryFetcher();
        PutSceneImages(*fetcher_);
        fetcher_->Put(kTextType, airshowlayout::kShowFolderText, "Shows");
        fetcher_->Put(kTextType, airshowlayout::kShowExtensionText, "shw");
        fetcher_->Put(kTextType, kAirShowProblems.levelTableId,
                      "L1\t" + std::to_string(kLevel0Problem) + "\t" +
                          std::to_string(kLevel0Problem + 1) + "\r\nL2\t" +
                          std::to_string(kLevel1Problem) + "\r\n");
        ProblemText first;
        first.tasks = {TaskRow(0, 1, -1)};
        PutProblem(kLevel0Problem, first);
        PutProblem(kLevel0Problem + 1, first);
        ProblemText second;
        second.tasks = {TaskRow(1, 2, -1)};
        PutProblem(kLevel1Problem, second);
        AddResourceFetcher(fetcher_);
        SignIn("Ann");
        app_ = std::make_unique<FolderApp>(XDirSpec(XString(tempDir_.Path().string().c_str())));
        app_->Launch();
    }
    void TearDown() override {
        // A press sent straight to the pane may have left a button following the mouse.
        EndPress();
        app_->Finish();
        RunPostedCallbacks();
        app_.reset();
        GameScene::TearDown();
    }

    void PutProblem(int32_t id, const ProblemText &problem) {
        fetcher_->Put(kTextType, id, problem.Text());
        // A text read before stays cached while nothing uses it: the new one must be read.
        ReleaseUnusedResources();
    }
    // Both problems of the first level (the manager orders them at random).
    void PutFirstLevel(const ProblemText &problem) {
        PutProblem(kLevel0Problem, problem);
        PutProblem(kLevel0Problem + 1, problem);
    }

    // Ends a press that went straight to the pane, as the release would.
    void EndPress() {
        host_.SetCapture();
        window_.MouseUp(layertest::MouseEvent(platform::WM_LBUTTONUP, XPoint(639, 479)));
        RunPostedCallbacks();
    }
    void OpenIsland() {
        EndPress();
        app_->InstallModule(new IslandModule(&window_));
    }
    // The Air Show as the current module (none when it did not open); its start has run.
    TestAirShowModule *OpenAirShow() {
        auto *module = new TestAirShowModule(&window_, &log_);
        app_->InstallModule(module);
        return XApplication::GetCurrentModule() == module ? module : nullptr;
    }
    AirShowPane *OpenPane() {
        TestAirShowModule *module = OpenAirShow();
        return module != nullptr ? module->GetPane() : nullptr;
    }
    // Opens the Air Show and has the introduction end: challenge mode with its schedule open.
    AirShowPane *OpenInChallenge() {
        AirShowPane *pane = OpenPane();
        if (pane != nullptr) {
            DeliverNext(); // the introduction
            RunPostedCallbacks();
        }
        return pane;
    }
    // Opens the Air Show in explore mode (the introduction interrupted by the explore button).
    AirShowPane *OpenInExplore() {
        AirShowPane *pane = OpenPane();
        if (pane != nullptr) {
            pane->HandleCommand(AirShowPane::kExploreMode, nullptr);
            RunPostedCallbacks();
            log_.pending.clear();
        }
        return pane;
    }

    // Delivers the oldest waiting done command; false when none waits.
    bool DeliverNext() {
        if (log_.pending.empty()) {
            return false;
        }
        const int32_t done = log_.pending.front();
        log_.pending.pop_front();
        if (auto *pane = CurrentPane()) {
            pane->OnMediaDone(done);
        }
        return true;
    }
    // Delivers every done command, those that come meanwhile too, with the posted work between.
    void DeliverAll() {
        RunPostedCallbacks();
        while (DeliverNext()) {
            RunPostedCallbacks();
        }
    }
    static AirShowPane *CurrentPane() {
        auto *module = dynamic_cast<AirShowModule *>(XApplication::GetCurrentModule());
        return module != nullptr ? module->GetPane() : nullptr;
    }

    restest::MemoryFetcher *fetcher_ = nullptr;
    std::unique_ptr<FolderApp> app_;
    PaneLog log_;
};

} // namespace airpanetest

#pragma once
// The scene of the Stadium module and pane tests: the game's scene with an application whose
// program folder is the test's temporary folder, the sample archive's fonts, the resources the
// Stadium reads without fail (its transition table and rule table), a signed-in child, and a
// small island module to come back to.

#include "activities/stadium/JStadiumModule.h"
#include "activities/stadium/JStadiumPane.h"
#include "activities/stadium/animation/SClassicScriptList.h"
#include "activities/stadium/machines/FSMRules.h"
#include "framework/core/XInStream.h"
#include "framework/core/XOutFileStream.h"
#include "framework/media/ResourceTypes.h"
#include "framework/media/XOrbFetcher.h"
#include "framework/media/XPixelMap.h"
#include "tests/activities/services/TestSlideLayouts.h"
#include "tests/framework/media/ResourceTestSupport.h"
#include "tests/game/ActivityTestApps.h"
#include "tests/game/GameSceneSupport.h"
#include "tools/imagelib/ImageWriter.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace stadpanetest {

inline constexpr uint32_t kText = MakeFourCharCode("TEX ");

// Any grow slide stands on the pane; the sample archive without the Stadium's resources has the
// pictures of this one (the Rebus's), whose topic rows start at y 7.
inline constexpr GrossSlideLayout kAnyGrowSlide = slidetest::kHighRows;

inline std::string Pcx(int32_t width, int32_t height, uint8_t index) {
    imagewriter::Picture picture{width, height,
                                 std::vector<uint8_t>(static_cast<size_t>(width * height), index)};
    const std::vector<uint8_t> bytes = imagewriter::WritePcx(picture, {});
    return std::string(bytes.begin(), bytes.end());
}

// The rule table's header (little-endian) and one machine number with nothing after it: a
// table without rules.
inline std::string EmptyRules() {
    return std::string("\x00\x01\x02\x00\x01\x00", 6);
}

// The sample archive without the Stadium's own resources (ids 100000 to 199999): the tests of
// the pane's parts choose what their pane finds. StadiumSampleDataTest reads the whole archive.
class ArchiveWithoutStadium : public XResourceFetcher {
public:
    explicit ArchiveWithoutStadium(XOrbFetcher *archive)
        : XResourceFetcher(MakeFourCharCode("NoSt")), archive_(archive) {}
    ~ArchiveWithoutStadium() override { archive_->Release(); }
    bool HasResource(uint32_t type, int32_t id) override {
        return (id < 100000 || id >= 200000) && archive_->HasResource(type, id);
    }
    int32_t GetResourceSize(uint32_t type, int32_t id) override {
        return archive_->GetResourceSize(type, id);
    }
    void LoadResource(uint32_t type, int32_t id, void *destination) override {
        archive_->LoadResource(type, id, destination);
    }
    XResourceRef *MakeRef(uint32_t type, int32_t id) override {
        std::string bytes(static_cast<size_t>(GetResourceSize(type, id)), '\0');
        LoadResource(type, id, bytes.data());
        return new restest::MemoryRef(std::move(bytes), loads_);
    }

private:
    XOrbFetcher *archive_;
    restest::LoadCount loads_;
};

using gametest::FolderApp;
using gametest::IslandModule;

// Writes down the commands the pane hears, the media it starts, the sounds it mixes and the
// problem hooks it calls. A media sequence ends at once, as a missing one does, unless its id
// is in `heldMedia`: then it ends when the test calls EndMedia.
class RecordingPane : public JStadiumPane {
public:
    RecordingPane(XPane *parent, std::vector<int32_t> *commands)
        : JStadiumPane(parent), commands_(commands) {}
    int HandleCommand(int32_t command, XCmdTarget *sender) override {
        commands_->push_back(command);
        if (command == JStadiumModule::kStartCommand && !takeStart) {
            return 1; // the tests of the parts start from a pane nobody has entered yet
        }
        return JStadiumPane::HandleCommand(command, sender);
    }
    void FetchNextProblem() override { hooks.push_back(1); }
    void RestoreProblemStart() override { hooks.push_back(2); }
    void DrawCellMarks() override { hooks.push_back(17); }

    // Ends the oldest held media; false when none plays.
    bool EndMedia() { return EndHeld(pendingDone_.begin()); }
    // Ends the oldest media the pane stopped, as its posted done command arrives; false when
    // the pane stopped none.
    bool EndStoppedMedia() {
        return EndHeld(std::find_if(pendingDone_.begin(), pendingDone_.end(),
                                    [](const Held &held) { return held.stopped; }));
    }

    // Whether the module's first command enters problem mode.
    bool takeStart = false;
    std::vector<int32_t> media;
    std::vector<std::vector<SMixChoice>> mixes;
    std::vector<int32_t> hooks;
    std::set<int32_t> heldMedia;
    // Plays through the pane's own media path instead; each end marks the stack's depth.
    bool useRealMedia = false;
    std::vector<uintptr_t> stackMarks;

    void OnMediaDone(int32_t doneCommand) override {
        // The frame's own address: a local's could live on the sanitizer's separate stack.
        stackMarks.push_back(reinterpret_cast<uintptr_t>(__builtin_frame_address(0)));
        JStadiumPane::OnMediaDone(doneCommand);
    }

protected:
    void StartMediaSequence(int32_t mediaId, int32_t doneCommand) override {
        media.push_back(mediaId);
        if (useRealMedia) {
            JStadiumPane::StartMediaSequence(mediaId, doneCommand);
            return;
        }
        if (heldMedia.count(mediaId) != 0) {
            pendingDone_.push_back({doneCommand, false});
        } else if (doneCommand != kNoDoneCommand) {
            OnMediaDone(doneCommand);
        }
    }
    void StopMediaSequences() override {
        for (Held &held : pendingDone_) {
            held.stopped = true;
        }
        JStadiumPane::StopMediaSequences();
    }
    void PlayMix(const std::vector<SMixChoice> &parts) override { mixes.push_back(parts); }
    std::unique_ptr<XOutFileStream> RunSetUpSaveDialog(std::unique_ptr<XPixelMap> thumb) override {
        return saveDialog ? saveDialog(std::move(thumb))
                          : JStadiumPane::RunSetUpSaveDialog(std::move(thumb));
    }
    std::unique_ptr<XInStream> RunSetUpOpenDialog() override {
        return openDialog ? openDialog() : JStadiumPane::RunSetUpOpenDialog();
    }

public:
    // Stand-ins for the file dialogs (the real ones when empty); each sees the pane's state
    // while its dialog would be up.
    std::function<std::unique_ptr<XOutFileStream>(std::unique_ptr<XPixelMap>)> saveDialog;
    std::function<std::unique_ptr<XInStream>()> openDialog;

private:
    struct Held {
        int32_t doneCommand;
        bool stopped;
    };
    bool EndHeld(std::vector<Held>::iterator held) {
        if (held == pendingDone_.end()) {
            return false;
        }
        const int32_t done = held->doneCommand;
        pendingDone_.erase(held);
        if (done != kNoDoneCommand) {
            OnMediaDone(done);
        }
        return true;
    }

    std::vector<int32_t> *commands_;
    std::vector<Held> pendingDone_;
};

class TestStadiumModule : public JStadiumModule {
public:
    TestStadiumModule(XWindow *window, std::vector<int32_t> *commands)
        : JStadiumModule(window), commands_(commands) {
        SetFadeOnOpen(0);
    }
    XColorTable *CreatePalette() override { return new XColorTable(); }

protected:
    JStadiumPane *NewPane(XTopPane *topPane) override {
        return new RecordingPane(topPane, commands_);
    }

private:
    std::vector<int32_t> *commands_;
};

class StadiumScene : public gametest::GameScene {
protected:
    void SetUp() override {
        GameScene::SetUp();
        AddResourceFetcher(new ArchiveWithoutStadium(
            MakeOrbFetcher(XFileSpec(XString(gametest::SampleArchive().c_str())))));
        fetcher_ = new restest::MemoryFetcher();
        fetcher_->Put(kTransitionAnimType, kTransitionAnimId, "// no films\n");
        if (withRules_) {
            fetcher_->Put(kText, 199990, EmptyRules());
        }
        if (withTexts_) {
            fetcher_->Put(kText, stadiumids::kSetUpFolderText, "Stadium");
            fetcher_->Put(kText, stadiumids::kNameText, "Set-up");
            fetcher_->Put(kText, stadiumids::kExtensionText, "std");
        }
        // The clue counter's pictures.
        fetcher_->Put(kPcxImageType, 100111, Pcx(66, 32, 5));
        for (int32_t id : {100109, 100108, 188888}) {
            fetcher_->Put(kPcxImageType, id, Pcx(4, 4, 7));
        }
        AddResourceFetcher(fetcher_);
        if (withChild_) {
            SignIn("Ann");
        }
        app_ = std::make_unique<FolderApp>(XDirSpec(XString(tempDir_.Path().string().c_str())));
        app_->Launch();
    }
    void TearDown() override {
        app_->Finish();
        RunPostedCallbacks();
        app_.reset();
        InstallTransitionAnimTable(nullptr);
        ClearFSMRules();
        GameScene::TearDown();
    }

    void OpenIsland() { app_->InstallModule(new IslandModule(&window_)); }
    // The Stadium as the current module (none when it did not open).
    TestStadiumModule *OpenStadium() {
        auto *module = new TestStadiumModule(&window_, &commands_);
        app_->InstallModule(module);
        return XApplication::GetCurrentModule() == module ? module : nullptr;
    }

    bool withRules_ = true;
    bool withTexts_ = true;
    bool withChild_ = true;
    std::unique_ptr<FolderApp> app_;
    restest::MemoryFetcher *fetcher_ = nullptr;
    std::vector<int32_t> commands_;
};

// Puts the pane at that step of its run, as its odometer shows it.
inline void SetSteps(JStadiumPane &pane, int32_t steps) {
    pane.Model().SetStepCount(steps);
    pane.ShowStepCount();
}

} // namespace stadpanetest

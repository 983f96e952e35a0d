#pragma once
// The scene the Clue Central pane and clue tests run in: a signed-in child, the sample
// archive's fonts and colours, a Clue Central module whose pane writes its media sequences down
// instead of playing them, and a mystery of four clues for every number.

#include "activities/cluecentral/ClueModule.h"
#include "activities/cluecentral/CluePane.h"
#include "framework/core/XPostedCallback.h"
#include "framework/media/ResourceTypes.h"
#include "tests/activities/cluecentral/ClueTestSupport.h"
#include "tests/game/GameSceneSupport.h"
#include "tools/imagelib/ImageWriter.h"

#include <gtest/gtest.h>

#include <deque>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace cluetest {

using namespace cluecentral;

struct Played {
    int32_t id;
    int32_t done;
    bool operator==(const Played &) const = default;
};

inline std::ostream &operator<<(std::ostream &out, const Played &p) {
    out << p.id << " '";
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char c = static_cast<char>(p.done >> shift);
        out << (c >= 32 && c < 127 ? c : '?');
    }
    return out << "'";
}

// What the pane played, kept outside the pane so that it outlives it.
struct MediaLog {
    std::vector<Played> played;
    std::deque<int32_t> pending; // done commands not yet delivered
};

// A pane whose sequences never play: each is written down and its done command waits until
// the test delivers it.
class FakeMediaPane : public CluePane {
public:
    FakeMediaPane(XPane *parent, MediaLog *log) : CluePane(parent), log_(log) {}
    using CluePane::Play;
    void Play(int32_t id, int32_t done, XAnimation *, int32_t) override {
        log_->played.push_back({id, done});
        if (done != kNoDoneCommand) {
            log_->pending.push_back(done);
        }
    }

private:
    MediaLog *log_;
};

class TestClueModule : public ClueModule {
public:
    // The pane gets the makers (not owned, outliving the module).
    TestClueModule(XWindow *window, MediaLog *log, const CluePane::Makers *makers)
        : ClueModule(window), log_(log), makers_(makers) {
        SetFadeOnOpen(0);
    }
    XColorTable *CreatePalette() override { return new XColorTable(); }

protected:
    CluePane *NewPane(XTopPane *topPane) override {
        auto *pane = new FakeMediaPane(topPane, log_);
        pane->GetMakers() = *makers_;
        return pane;
    }

private:
    MediaLog *log_;
    const CluePane::Makers *makers_;
};

inline std::string Pcx(int32_t width, int32_t height) {
    imagewriter::Picture picture{width, height,
                                 std::vector<uint8_t>(static_cast<size_t>(width * height), 5)};
    const std::vector<uint8_t> bytes = imagewriter::WritePcx(picture, {});
    return std::string(bytes.begin(), bytes.end());
}

constexpr int32_t C(const char (&text)[5]) {
    return static_cast<int32_t>(MakeFourCharCode(text));
}

class ClueScene : public gametest::GameScene {
protected:
    void SetUp() override {
        GameScene::SetUp();
        AddResourceFetcher(MakeOrbFetcher(XFileSpec(XString(gametest::SampleArchive().c_str()))));
        fetcher_ = new restest::MemoryFetcher();
        // The clue counter's pictures.
        fetcher_->Put(kPcxImageType, 700007, Pcx(66, 32));
        for (int32_t id : {700017, 700018, 888888}) {
            fetcher_->Put(kPcxImageType, id, Pcx(4, 4));
        }
        AddResourceFetcher(fetcher_);
        SignIn("Ann");
        makers_.clue = [this](int32_t, uint32_t id, bool) {
            return std::make_unique<cluetest::FakeClue>(id, clueLog_);
        };
        for (int32_t n = 0; n < kMysteryCount; ++n) {
            fetcher_->Put(MysteryDefinition::kResourceType, CCMystery::BaseId(n),
                          MysteryBytes("m").Conditions({{1, 1}}).Clues(4).Shown({}).Bytes());
        }
    }
    void TearDown() override {
        app_.Finish();
        RunPostedCallbacks();
        GameScene::TearDown();
    }

    FakeMediaPane *Open() {
        auto *module = new TestClueModule(&window_, &media_, &makers_);
        app_.InstallModule(module);
        return static_cast<FakeMediaPane *>(module->GetPane());
    }
    // Delivers the oldest waiting done command.
    void Deliver(CluePane *pane) {
        ASSERT_FALSE(media_.pending.empty());
        const int32_t done = media_.pending.front();
        media_.pending.pop_front();
        pane->OnMediaDone(done);
    }
    static XPrefs &Store() { return GetUserPrefs(); }
    static void SetText(uint32_t section, uint32_t key, const char *text) {
        Store().SetStringPref(section, key, XString(text));
    }
    static std::string Text(uint32_t section, uint32_t key) {
        return Store().GetStringPref(section, key, XString("<none>")).CStr();
    }
    std::vector<Played> TakePlayed() { return std::exchange(media_.played, {}); }

    FFarwindApp app_;
    restest::MemoryFetcher *fetcher_ = nullptr;
    MediaLog media_;
    cluetest::Log clueLog_;
    // What the panes Open makes are given: empty makers make the real parts.
    CluePane::Makers makers_;
};

} // namespace cluetest

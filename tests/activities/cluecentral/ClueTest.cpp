/*
 * Runs picture, text and sound clues on a real pane's mystery and checks their places, their
 * buttons, which clue is open and when the pane brings its picker. The fixture opens the pane with
 * real clue making switched back on and a counting picker maker, and the count tells a test
 * whether the pane was told of a first clue. Sound clues get sequences with fake players, which
 * the clue files in a map shared with the fixture so that a test can end each by hand. Clicks and
 * endings take effect through posted callbacks, so these must run before a result is checked.
 * Clues live in the fixture and must go before the pane does.
 */
#include "activities/cluecentral/clues/Clue.h"

#include "activities/cluecentral/CCIdleTimer.h"
#include "activities/cluecentral/clues/CCImageClue.h"
#include "activities/cluecentral/clues/CCSoundClue.h"
#include "activities/cluecentral/clues/CCTextClue.h"
#include "activities/cluecentral/clues/ClueFactory.h"
#include "framework/display/XSequence.h"
#include "framework/display/XSpriteAnimation.h"
#include "game/FWLatchButton.h"
#include "game/TMediaGroup.h"
#include "game/TMediaPlayer.h"
#include "game/TMediaSequence.h"
#include "game/TPixMapFaderAnim.h"
#include "tests/activities/cluecentral/ClueSceneSupport.h"
#include "text/CTextBox.h"
#include "text/CToolTipManager.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace cluecentral;

namespace {

constexpr uint32_t kPictureId = 900;
constexpr uint32_t kSoundId = 902;

// A player that plays until the test finishes it.
class FakePlayer : public TMediaPlayer {
public:
    // Reports the end as a player would on its own; until a test calls it, the sequence holding
    // this player keeps running.
    void Finish() { Done(); }

protected:
    int32_t DoStart() override { return 1; }
    int32_t DoStop() override { return 1; }
};

// A sound clue whose sequences hold one fake player each, kept by animation id.
class TestSoundClue : public CCSoundClue {
public:
    // The slot is worked out from the live count before the base constructor runs, so this clue is
    // not yet counted: with none alive it takes slot 0.
    TestSoundClue(XAnimationLayer *layer, MClueBoard *board,
                  std::map<int32_t, FakePlayer *> *players)
        : CCSoundClue(kSoundId, layer, Clue::SlotPosition(board->GetLiveClueCount()), false, board),
          players_(players) {}

protected:
    // Every sequence the clue asks for gets a fresh player, and the map entry for that id is
    // overwritten. The map only borrows the player, so an entry must not be used once its sequence
    // is gone.
    std::unique_ptr<TMediaSequence> MakeSequence(int32_t animId) override {
        auto *player = new FakePlayer;
        (*players_)[animId] = player;
        auto *group = new TMediaGroup;
        group->AppendPlayer(player);
        auto sequence = std::make_unique<TMediaSequence>(0);
        sequence->AddGroup(group);
        return sequence;
    }

private:
    std::map<int32_t, FakePlayer *> *players_;
};

class ClueTest : public cluetest::ClueScene {
protected:
    // The order matters: pictures and makers have to be in place before Open, because the pane
    // copies the makers when it is created.
    void SetUp() override {
        ClueScene::SetUp();
        // The buttons' and the sound clue's pictures, and the picture clue's content.
        for (int32_t base : {700009, 700011, 700013}) {
            // A button uses its base id, the next one and the one 150 higher; for the sound clue
            // these are 700011, 700012 and 700161.
            for (int32_t id : {base, base + 1, base + 150}) {
                fetcher_->Put(kPcxImageType, id, cluetest::Pcx(30, 30));
            }
        }
        for (int32_t id = 700041; id <= 700047; ++id) {
            fetcher_->Put(kPcxImageType, id, cluetest::Pcx(20, 20));
        }
        fetcher_->Put(kPcxImageType, kPictureId, cluetest::Pcx(40, 30));
        // The scene's setup installed a maker of fake clues. Emptying it makes the pane fall back
        // to real ones.
        makers_.clue = {};
        // Counts each picker the pane asks for. The tests read this count as the sign that the
        // pane heard about the first clue.
        makers_.picker = [this](XAnimationLayer *, MSearchResults *, bool show) {
            ++pickersMade_;
            EXPECT_TRUE(show);
            return std::make_unique<cluetest::FakePicker>(pickerLog_);
        };
        pane_ = Open();
        ASSERT_NE(pane_, nullptr);
        // With nothing found yet the pane makes no clues of its own, so the first clue of a test
        // gets slot 0.
        ASSERT_EQ(pane_->GetMystery()->GetFoundCount(), 0);
        ASSERT_EQ(Board()->GetLiveClueCount(), 0);
    }
    // The clues stand on the pane's mystery and animation layer, so they are destroyed before the
    // scene finishes the app and the pane with it.
    void TearDown() override {
        clues_.clear();
        ClueScene::TearDown();
    }

    // The board the clues stand on: the pane's mystery.
    CCMystery *Board() const { return pane_->GetMystery(); }
    // Takes ownership and hands back a plain pointer of the same type, valid until the clue is
    // removed from clues_.
    template <typename T> T *Keep(std::unique_ptr<T> clue) {
        T *kept = clue.get();
        clues_.push_back(std::move(clue));
        return kept;
    }
    TestSoundClue *MakeSoundClue() {
        return Keep(
            std::make_unique<TestSoundClue>(pane_->GetAnimationLayer(), Board(), &players_));
    }
    // A click on the clue's button, and what the click posts.
    static void Click(FWButton *button) {
        // Activating the button is only half of a click; the clue reacts once the posted callbacks
        // have run, so checks made before that would see the old state.
        button->Activate();
        RunPostedCallbacks();
    }
    // Ends the running player of an animation. The entry is set to null before the player reports,
    // because the report may start another sequence or destroy the player. Ending the same
    // animation twice without a new start therefore fails the assertion.
    void Finish(int32_t animId) {
        ASSERT_NE(players_[animId], nullptr) << animId;
        std::exchange(players_[animId], nullptr)->Finish();
        RunPostedCallbacks();
    }
    static XPrefs &Store() { return GetUserPrefs(); }
    static bool FirstClueClicked() {
        return Store().GetBoolPref(kSelectionSection, kFirstClueClickedKey, 0) != 0;
    }

    CluePane *pane_ = nullptr;
    std::vector<std::unique_ptr<Clue>> clues_;
    // The newest player for each animation id: null once finished, and no entry at all if that
    // animation was never started.
    std::map<int32_t, FakePlayer *> players_;
    int32_t pickersMade_ = 0;
    cluetest::Log pickerLog_;
};

TEST_F(ClueTest, CreateClueFillsTheSlotsInTurnWithTheLooksOfItsKind) {
    // The pane may have tips of its own, so the test compares against this starting count instead
    // of a fixed number.
    const size_t tipsBefore = static_cast<size_t>(pane_->GetToolTips()->GetTipCount());
    const int32_t kinds[] = {0, 1, 2, 0, 1, 2, 0, 1};
    for (int32_t n = 0; n < 8; ++n) {
        // Only the eighth clue passes true for the third argument, and it is the one whose button
        // is expected to be hidden below.
        Clue *clue = Keep(CreateClue(kinds[n], 900 + static_cast<uint32_t>(n), n == 7, Board(),
                                     pane_->GetAnimationLayer()));
        ASSERT_NE(clue, nullptr);
        // Slots fill two columns row by row, 36 apart across and 35 down. For n = 5 that is column
        // 1, row 2: (36 + 16, 70 + 115) = (52, 185).
        EXPECT_EQ(clue->GetPosition(), XPoint((n % 2) * 36 + 16, (n / 2) * 35 + 115)) << n;
        EXPECT_EQ(clue->GetButton()->GetPosition(), clue->GetPosition());
        EXPECT_EQ(clue->GetButton()->GetCommand(), Clue::kClick);
        EXPECT_EQ(clue->GetButton()->GetTarget(), clue);
        EXPECT_EQ(clue->GetButton()->GetLayer(), pane_->GetAnimationLayer());
        EXPECT_EQ(Board()->GetLiveClueCount(), n + 1);
    }
    EXPECT_NE(dynamic_cast<CCImageClue *>(clues_[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<CCTextClue *>(clues_[1].get()), nullptr);
    EXPECT_NE(dynamic_cast<CCSoundClue *>(clues_[2].get()), nullptr);
    // The sound button has no dimmed picture (0) and shows the same picture, 700161, for alternate
    // and latched.
    const FWButtonImages &sound = clues_[2]->GetButton()->GetImages();
    EXPECT_EQ((std::vector<int32_t>{sound.normal, sound.pressed, sound.dimmed, sound.alternate,
                                    sound.latched}),
              (std::vector<int32_t>{700011, 700012, 0, 700161, 700161}));
    EXPECT_EQ(clues_[1]->GetButton()->GetImages().normal, 700013);
    EXPECT_EQ(clues_[7]->GetButton()->GetState(), FWButton::kHidden);
    EXPECT_EQ(static_cast<size_t>(pane_->GetToolTips()->GetTipCount()), tipsBefore + 8);
    // Kinds run from 0 to 2; any other gives null, so callers must check the result. The call adds
    // no clue, as the counts below show.
    EXPECT_EQ(CreateClue(3, 999, false, Board(), pane_->GetAnimationLayer()), nullptr);

    // A clue that goes frees its slot count and its tip.
    clues_.pop_back();
    EXPECT_EQ(Board()->GetLiveClueCount(), 7);
    EXPECT_EQ(static_cast<size_t>(pane_->GetToolTips()->GetTipCount()), tipsBefore + 7);
    // Seven clues are left, so the new one takes slot 7, the place just freed: (1 * 36 + 16, 3 *
    // 35 + 115) = (52, 220).
    EXPECT_EQ(Keep(CreateClue(0, 999, false, Board(), pane_->GetAnimationLayer()))->GetPosition(),
              XPoint(52, 220));
}

TEST_F(ClueTest, APictureClueFadesInWhileOpenAndAClickClosesIt) {
    Clue *clue =
        Keep(CreateClue(Clue::kPicture, kPictureId, false, Board(), pane_->GetAnimationLayer()));
    auto *picture = static_cast<CCImageClue *>(clue);
    Click(clue->GetButton());
    EXPECT_EQ(Board()->GetOpenClue(), clue);
    ASSERT_NE(picture->GetPicture(), nullptr);
    EXPECT_EQ(picture->GetPicture()->GetPosition(), XPoint(87, 88));
    EXPECT_EQ(picture->GetPicture()->GetLevel(), XFixed(1)) << "it starts hidden";
    // The level runs from 1, hidden, down to 0, fully shown. The extra 20 ms carry the clock past
    // the end of the fade.
    host_.Advance(Clue::kFadeInMs + 20);
    EXPECT_EQ(picture->GetPicture()->GetLevel(), XFixed(0));
    EXPECT_TRUE(FirstClueClicked());
    EXPECT_EQ(CCMystery::ReadProgressLog()[0], 'B');
    EXPECT_EQ(pickersMade_, 1) << "the first picture clue brings the picker at once";
    EXPECT_TRUE(pane_->GetIdleTimer()->IsRunning());

    // The same button toggles: a click on the open clue removes its picture and leaves the board
    // with no open clue.
    Click(clue->GetButton());
    EXPECT_EQ(picture->GetPicture(), nullptr);
    EXPECT_EQ(Board()->GetOpenClue(), nullptr);
    EXPECT_EQ(clue->GetButton()->GetState(), FWButton::kNormal);

    // Later clicks make no second picker.
    Click(clue->GetButton());
    EXPECT_EQ(pickersMade_, 1);
}

TEST_F(ClueTest, AClueOpenedByTheProgramLatchesItsButton) {
    Clue *text = Keep(CreateClue(Clue::kText, 951, false, Board(), pane_->GetAnimationLayer()));
    // Open is called directly, without a button press, so the clue has to latch the button itself
    // to match what is on show.
    text->Open();
    EXPECT_EQ(text->GetButton()->GetState(), FWButton::kLatched);
    EXPECT_EQ(Board()->GetOpenClue(), text);
    EXPECT_EQ(static_cast<CCTextClue *>(text)->GetPicture(), nullptr) << "no image: nothing shown";
    EXPECT_FALSE(FirstClueClicked()) << "only a click counts";
    // The mystery's picture closes it.
    pane_->GetMystery()->ShowPicture();
    EXPECT_EQ(Board()->GetOpenClue(), nullptr);
    EXPECT_EQ(text->GetButton()->GetState(), FWButton::kNormal);
}

TEST_F(ClueTest, OpeningAPictureClueWhileASoundCluePlaysClosesTheSoundClue) {
    TestSoundClue *sound = MakeSoundClue();
    Clue *picture =
        Keep(CreateClue(Clue::kPicture, kPictureId, false, Board(), pane_->GetAnimationLayer()));
    Click(sound->GetButton());
    // The end of the introduction starts the clue's own sound, which is the state this test needs
    // before the picture is opened.
    Finish(CCSoundClue::kIntroAnim);
    ASSERT_EQ(sound->GetState(), CCSoundClue::kSoundPlaying);
    EXPECT_TRUE(IsSoundCluePlaying(Board()));

    // The board holds one open clue at a time, so opening the picture must first take down
    // everything the sound clue shows: sequence, both small buttons and picture sprite.
    Click(picture->GetButton());
    EXPECT_EQ(sound->GetState(), CCSoundClue::kClosed);
    EXPECT_EQ(sound->GetSequence(), nullptr);
    EXPECT_EQ(sound->GetPlayButton(), nullptr);
    EXPECT_EQ(sound->GetTextButton(), nullptr);
    EXPECT_EQ(sound->GetPicture()->GetSpriteID(), 0);
    EXPECT_EQ(sound->GetButton()->GetState(), FWButton::kNormal);
    EXPECT_EQ(Board()->GetOpenClue(), picture);
    EXPECT_NE(static_cast<CCImageClue *>(picture)->GetPicture(), nullptr);
    EXPECT_FALSE(IsSoundCluePlaying(Board()));
    // Runs the callbacks once more, so that a report still queued by the stopped sequence would
    // show up as a change of state.
    RunPostedCallbacks();
    EXPECT_EQ(sound->GetState(), CCSoundClue::kClosed) << "no late report reopens it";
}

// Unlike a picture clue, which brings the picker on the click, a sound clue waits until the child
// has heard it through. The end of the introduction alone is not enough.
TEST_F(ClueTest, AFirstSoundClueBringsThePickerOnlyWhenItsSoundEnds) {
    TestSoundClue *sound = MakeSoundClue();
    Click(sound->GetButton());
    EXPECT_EQ(sound->GetState(), CCSoundClue::kIntroPlaying);
    EXPECT_TRUE(sound->WillTellPane());
    EXPECT_EQ(pickersMade_, 0);
    Finish(CCSoundClue::kIntroAnim);
    EXPECT_EQ(pickersMade_, 0);
    Finish(static_cast<int32_t>(kSoundId));
    EXPECT_EQ(pickersMade_, 1) << "'CCfd' reached the pane";
    EXPECT_FALSE(sound->WillTellPane());

    // Heard again, it tells nobody.
    sound->HandleCommand(CCSoundClue::kPlay, nullptr);
    Finish(static_cast<int32_t>(kSoundId));
    EXPECT_EQ(pickersMade_, 1);
}

TEST_F(ClueTest, AReopenedSoundClueSkipsItsSoundAndLeavesPlayUnlatched) {
    TestSoundClue *sound = MakeSoundClue();
    // Must be set before Open: with a first clue already clicked, the clue has nothing to tell the
    // pane.
    Store().SetLongPref(kSelectionSection, kFirstClueClickedKey, 1);
    sound->Open();
    EXPECT_TRUE(sound->IsOpenedByProgram());
    EXPECT_EQ(sound->GetButton()->GetState(), FWButton::kLatched);
    EXPECT_FALSE(sound->WillTellPane());
    // For a clue opened by the program the introduction leads straight to idle, where a clicked
    // clue would go on to its own sound.
    Finish(CCSoundClue::kIntroAnim);
    EXPECT_EQ(sound->GetState(), CCSoundClue::kIdle);
    // Uses count instead of indexing, which would add an empty entry and spoil the check.
    EXPECT_EQ(players_.count(static_cast<int32_t>(kSoundId)), 0u) << "its own sound never plays";
    ASSERT_NE(sound->GetPlayButton(), nullptr);
    EXPECT_EQ(sound->GetPlayButton()->GetState(), FWButton::kNormal);
    EXPECT_EQ(sound->GetTextButton()->GetState(), FWButton::kNormal);
    EXPECT_EQ(sound->GetPicture()->GetSpriteID(), CCSoundClue::kPictureSprite);
    // The mark lasts only for the opening; once the clue is idle it behaves like one that was
    // clicked.
    EXPECT_FALSE(sound->IsOpenedByProgram());

    // A click on its button closes it and leaves no open clue.
    Click(sound->GetButton());
    EXPECT_EQ(sound->GetState(), CCSoundClue::kClosed);
    EXPECT_EQ(Board()->GetOpenClue(), nullptr);
    EXPECT_EQ(sound->GetPlayButton(), nullptr);
}

// The sound clue's states under each event: the state it starts in is reached by clicks and
// ended sequences, then one event, then what the clue shows.
enum class Event { kIntroEnded, kClueEnded, kStoppedWithNotice, kPlay, kText, kClose };

// The states are written as numbers: 0 closed, 1 introduction playing, 2 own sound playing, 3
// transcript shown, 4 idle.
struct StateCase {
    int32_t from;
    Event event;
    int32_t to;
    // The animation playing afterwards (0: none); the play and text buttons' states (-1: no
    // button); whether the pane was told.
    int32_t playing;
    int32_t playButton;
    int32_t textButton;
    // Covers the whole round, including the steps that reach the starting state. Rows from 3 and 4
    // are true throughout because the sound has already ended once by then.
    bool told;
};

constexpr int32_t kNone = -1;
constexpr int32_t kSound = static_cast<int32_t>(kSoundId);
constexpr int32_t kIntro = CCSoundClue::kIntroAnim;

TEST_F(ClueTest, SoundClueStatesFollowTheirEvents) {
    // Example: the text command in state 2 cuts the sound short, shows the transcript (3) and
    // still tells the pane, while closing in state 2 tells nobody. Commands here go straight to
    // the clue and not through a button, so play and text stay unlatched; the latched play button
    // after an introduction is the clue's own doing.
    const StateCase cases[] = {
        {1, Event::kIntroEnded, 2, kSound, FWButton::kLatched, FWButton::kNormal, false},
        {1, Event::kStoppedWithNotice, 2, kSound, FWButton::kLatched, FWButton::kNormal, false},
        {1, Event::kPlay, 1, kIntro, kNone, kNone, false},
        {1, Event::kText, 1, kIntro, kNone, kNone, false},
        {1, Event::kClose, 0, 0, kNone, kNone, false},
        {2, Event::kClueEnded, 4, 0, FWButton::kNormal, FWButton::kNormal, true},
        {2, Event::kStoppedWithNotice, 4, 0, FWButton::kNormal, FWButton::kNormal, true},
        {2, Event::kPlay, 4, 0, FWButton::kNormal, FWButton::kNormal, true},
        {2, Event::kText, 3, 0, FWButton::kNormal, FWButton::kNormal, true},
        {2, Event::kClose, 0, 0, kNone, kNone, false},
        {3, Event::kPlay, 2, kSound, FWButton::kNormal, FWButton::kNormal, true},
        {3, Event::kText, 4, 0, FWButton::kNormal, FWButton::kNormal, true},
        {3, Event::kClose, 0, 0, kNone, kNone, true},
        {4, Event::kPlay, 2, kSound, FWButton::kNormal, FWButton::kNormal, true},
        {4, Event::kText, 3, 0, FWButton::kNormal, FWButton::kNormal, true},
        {4, Event::kClose, 0, 0, kNone, kNone, true},
    };
    for (const StateCase &c : cases) {
        SCOPED_TRACE("from " + std::to_string(c.from) + ", event " +
                     std::to_string(static_cast<int>(c.event)));
        // Each round starts afresh. The clues go before the map that points into their sequences,
        // and the preference is reset because otherwise only the first told round would reach the
        // pane.
        clues_.clear();
        players_.clear();
        Store().SetLongPref(kSelectionSection, kFirstClueClickedKey, 0);
        pickersMade_ = 0;
        TestSoundClue *sound = MakeSoundClue();
        Click(sound->GetButton());
        // Climbs to the starting state one event at a time. Ending the sound leads to 4, not 3, so
        // state 3 takes one more step, the text command.
        if (c.from >= 2) {
            Finish(kIntro);
        }
        if (c.from >= 3) {
            Finish(kSound);
        }
        if (c.from == 3) {
            sound->HandleCommand(CCSoundClue::kShowText, nullptr);
            RunPostedCallbacks();
        }
        ASSERT_EQ(sound->GetState(), c.from);

        switch (c.event) {
        case Event::kIntroEnded:
            Finish(kIntro);
            break;
        case Event::kClueEnded:
            Finish(kSound);
            break;
        case Event::kStoppedWithNotice:
            // Stopping with notice must count as a normal end, so these rows expect the same
            // results as the ended ones. It needs a running sequence, hence only states 1 and 2
            // use it.
            sound->GetSequence()->Stop(true);
            break;
        case Event::kPlay:
            sound->HandleCommand(CCSoundClue::kPlay, nullptr);
            break;
        case Event::kText:
            sound->HandleCommand(CCSoundClue::kShowText, nullptr);
            break;
        case Event::kClose:
            sound->Close();
            break;
        }
        RunPostedCallbacks();

        EXPECT_EQ(sound->GetState(), c.to);
        EXPECT_EQ(sound->IsPlaying(), c.to == 1 || c.to == 2);
        if (c.playing == 0) {
            EXPECT_EQ(sound->GetSequence(), nullptr);
        } else {
            ASSERT_NE(sound->GetSequence(), nullptr);
            // Finish leaves null behind, so a player here proves that the animation is still
            // running or was started anew, as with play from state 3 or 4.
            EXPECT_NE(players_[c.playing], nullptr);
            EXPECT_TRUE(sound->GetSequence()->IsRunning());
        }
        EXPECT_EQ(sound->GetPlayButton() ? sound->GetPlayButton()->GetState() : kNone,
                  c.playButton);
        EXPECT_EQ(sound->GetTextButton() ? sound->GetTextButton()->GetState() : kNone,
                  c.textButton);
        // Compares with exactly 1, so a second picker fails a row that expects the pane to be
        // told.
        EXPECT_EQ(pickersMade_ == 1, c.told);
        if (c.to == 0) {
            EXPECT_EQ(Board()->GetOpenClue(), nullptr);
            EXPECT_EQ(sound->GetButton()->GetState(), FWButton::kNormal);
            EXPECT_EQ(sound->GetPicture()->GetSpriteID(), 0);
            EXPECT_EQ(sound->GetTranscript(), nullptr);
        } else {
            EXPECT_EQ(Board()->GetOpenClue(), sound);
        }
        EXPECT_EQ(IsSoundCluePlaying(Board()), c.to == 1 || c.to == 2);
    }
}

TEST_F(ClueTest, ASoundClueWithoutItsOwnSequenceMovesOnAfterItsIntroduction) {
    // Made by the factory and not as a TestSoundClue, so no fake players are involved and the
    // introduction runs on the host's clock.
    Clue *clue = Keep(CreateClue(Clue::kSound, 7777, false, Board(), pane_->GetAnimationLayer()));
    auto *sound = static_cast<CCSoundClue *>(clue);
    Click(clue->GetButton());
    // Gives the clue up to 100 steps of 50 ms, five seconds in all, so that a clue that hangs
    // fails the check below instead of looping forever.
    for (int i = 0; i < 100 && sound->GetState() != CCSoundClue::kIdle; ++i) {
        host_.Advance(50);
        RunPostedCallbacks();
    }
    EXPECT_EQ(sound->GetState(), CCSoundClue::kIdle);
    // The pane is told even though there was no sound of its own to end; otherwise such a clue
    // would never bring the picker.
    EXPECT_EQ(pickersMade_, 1);
    sound->HandleCommand(CCSoundClue::kShowText, nullptr);
    EXPECT_EQ(sound->GetState(), CCSoundClue::kTranscriptShown);
    EXPECT_EQ(sound->GetTranscript(), nullptr) << "no text: no box";
}

TEST_F(ClueTest, TheTextButtonShowsTheTranscriptAndHidesItAgain) {
    // The transcript's style is the panes' default font under the style's id.
    for (uint32_t type : {kTextType, kPcxImageType}) {
        // The length is passed along because the resource is binary and may hold zero bytes, at
        // which a plain C string would be cut off.
        const XString bytes = ResourceToXString(type, 900012);
        fetcher_->Put(type, CCSoundClue::kTranscriptStyle,
                      std::string(bytes.CStr(), bytes.GetLength()));
    }
    // The transcript is looked up under the clue's own id, the same one its sound uses.
    fetcher_->Put(kTextType, static_cast<int32_t>(kSoundId), "Someone hums by the pier.");
    TestSoundClue *sound = MakeSoundClue();
    Click(sound->GetButton());
    Finish(kIntro);
    Finish(kSound);
    ASSERT_EQ(sound->GetState(), CCSoundClue::kIdle);
    // This goes through the button itself, so it ends up latched, unlike in the state table where
    // the command is sent directly.
    Click(sound->GetTextButton());
    EXPECT_EQ(sound->GetState(), CCSoundClue::kTranscriptShown);
    ASSERT_NE(sound->GetTranscript(), nullptr);
    EXPECT_EQ(sound->GetTranscript()->GetPosition(), XPoint(95, 96));
    EXPECT_EQ(sound->GetTextButton()->GetState(), FWButton::kLatched);
    Click(sound->GetTextButton());
    EXPECT_EQ(sound->GetState(), CCSoundClue::kIdle);
    EXPECT_EQ(sound->GetTranscript(), nullptr);
    EXPECT_EQ(sound->GetTextButton()->GetState(), FWButton::kNormal);
}

TEST_F(ClueTest, CloseOpenSoundClueClosesOnlyASoundClue) {
    Clue *picture =
        Keep(CreateClue(Clue::kPicture, kPictureId, false, Board(), pane_->GetAnimationLayer()));
    Click(picture->GetButton());
    CloseOpenSoundClue(Board());
    EXPECT_EQ(Board()->GetOpenClue(), picture);

    TestSoundClue *sound = MakeSoundClue();
    // Opening the sound clue takes over from the picture clue that was still open.
    Click(sound->GetButton());
    EXPECT_EQ(Board()->GetOpenClue(), sound);
    CloseOpenSoundClue(Board());
    EXPECT_EQ(Board()->GetOpenClue(), nullptr);
    EXPECT_EQ(sound->GetState(), CCSoundClue::kClosed);
    // A call with no open clue must do nothing, so callers need not check first.
    CloseOpenSoundClue(Board()); // none open
}

TEST_F(ClueTest, AClueThatDiesOpenLeavesNoOpenClue) {
    TestSoundClue *sound = MakeSoundClue();
    Click(sound->GetButton());
    Finish(kIntro);
    // Destroys the clue while its own sound is playing. The board must drop its pointer to the
    // open clue, or it would be left pointing at freed memory.
    clues_.clear();
    EXPECT_EQ(Board()->GetOpenClue(), nullptr);
    RunPostedCallbacks(); // reports of its sequences find no one
    EXPECT_EQ(Board()->GetLiveClueCount(), 0);
}

} // namespace

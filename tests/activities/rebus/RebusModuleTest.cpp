// The Rebus module and its pane on the sample archive: opening into play mode behind the
// introduction, the modes with their refusals and snapshots, the command table and the
// media-done table, input swallowed while off, the one idle prompt, help, the tools' commands,
// the non-American edition, and leaving for the island.

#include "activities/rebus/pane/RebusModule.h"
#include "activities/rebus/board/RebusBoard.h"
#include "activities/rebus/board/RebusBoardFiles.h"
#include "activities/rebus/board/RebusBoardState.h"
#include "activities/rebus/board/RestrainedTextBox.h"
#include "activities/rebus/pane/RebusPane.h"
#include "activities/rebus/problems/RebusProblemSource.h"
#include "activities/rebus/words/WordBox.h"
#include "activities/rebus/words/WordListBox.h"
#include "activities/services/files/SavedWorkHeader.h"
#include "activities/services/problems/CProblemManager.h"
#include "activities/services/slides/GrossSlide.h"
#include "framework/core/CAdultPrefs.h"
#include "framework/core/XEvent.h"
#include "framework/core/XInFileStream.h"
#include "framework/core/XKidTracker.h"
#include "framework/core/XOutFileStream.h"
#include "framework/core/XTimerMgr.h"
#include "framework/media/ResourceChain.h"
#include "framework/media/XColorTable.h"
#include "game/FWRadioButton.h"
#include "platform/Clock.h"
#include "platform/DebugLog.h"
#include "platform/Messages.h"
#include "tests/activities/rebus/RebusPaneScene.h"
#include "text/CTextBuffer.h"
#include "text/CToolTipManager.h"
#include "tools/imagelib/ImageWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <vector>

using namespace rebuspanetest;

namespace {

// Builds a one-colour PCX in memory and returns its bytes as a string, the form in which SetUp
// hands pictures to the fetcher. Pcx(66, 32, 5), for example, is 66 * 32 = 2112 pixels, each
// holding colour index 5.
std::string Pcx(int32_t width, int32_t height, uint8_t index) {
    imagewriter::Picture picture{width, height,
                                 std::vector<uint8_t>(static_cast<size_t>(width * height), index)};
    const std::vector<uint8_t> bytes = imagewriter::WritePcx(picture, {});
    return std::string(bytes.begin(), bytes.end());
}

// Writes down the sequences, message boxes and sounds of the pane. A sequence ends at once, as
// a missing one does, unless its id is held: then it ends when the test calls EndMedia.
class RecordingPane : public RebusPane {
public:
    using RebusPane::RebusPane;

    // Ends the held sequence that was started first. False means that nothing was held, so a test
    // that asserts the result also proves that a held sequence was reached.
    bool EndMedia() {
        if (pending_.empty()) {
            return false;
        }
        // The entry leaves the queue before OnMediaDone runs, because that call can start further
        // sequences, and held ones are appended to this same queue.
        const int32_t done = pending_.front();
        pending_.erase(pending_.begin());
        // A held sequence may have been started without a done command. It still counts as ended,
        // but the pane is told nothing.
        if (done != kNoDoneCommand) {
            OnMediaDone(done);
        }
        return true;
    }
    std::unique_ptr<XInFileStream> RunBoardOpenDialog(const XDirSpec &folder, const XString &,
                                                      int32_t, const SaveDialogMediaIds *,
                                                      XString *path, bool) override {
        // The folder is noted before the choice is made, so a dialog that ends without a file is
        // counted too.
        openFolders.emplace_back(folder.GetPath().CStr());
        if (openPath.empty()) {
            return nullptr;
        }
        // Stands for the child picking openPath. The thumbnail is read from the stream first, so
        // the caller receives the stream as ReadThumbnail leaves it, not at the start of the file.
        auto in = std::make_unique<XInFileStream>(XFileSpec(XString(openPath.c_str())), false);
        ReadThumbnail(*in);
        if (path != nullptr) {
            *path = XString(openPath.c_str());
        }
        return in;
    }
    std::unique_ptr<XOutFileStream> RunBoardSaveDialog(const XDirSpec &folder,
                                                       std::unique_ptr<XPixelMap>, uint32_t,
                                                       uint32_t, const XString &, const XString &,
                                                       int32_t, const SaveDialogMediaIds *,
                                                       std::unique_ptr<XOutFileStream> *) override {
        // Only the folder is kept. The null result stands for a dialog left without a file, so
        // nothing is written to disk.
        saveFolders.emplace_back(folder.GetPath().CStr());
        return nullptr;
    }

    // Ids in the order they were started, held ones included. It grows until a test clears it.
    std::vector<int32_t> sequences;
    // Only the text id of each message box; the other two arguments of ShowAlert are dropped.
    std::vector<int32_t> alerts;
    std::vector<int32_t> sounds;
    std::vector<std::string> openFolders;
    std::vector<std::string> saveFolders;
    // The board file the open dialog hands back; none when empty.
    std::string openPath;
    // Sequences that wait for EndMedia. Looked up when a sequence starts, so a change affects
    // later starts and not those already waiting.
    std::set<int32_t> held;
    // Takes the place of the real keyboard in IsAltKeyDown, so a test can hold Alt down across
    // several commands.
    bool altDown = false;

protected:
    void PlaySequence(int32_t sequenceId, int32_t doneCommand, XAnimation *) override {
        // Recorded before the done command is delivered. OnMediaDone may call PlaySequence again
        // from inside this call, and noting the id first keeps the list in starting order. With
        // nothing held, a whole chain runs within one call: help in play leaves 821006, 520800,
        // 507015 behind before HandleCommand returns.
        sequences.push_back(sequenceId);
        if (held.count(sequenceId) != 0) {
            // Queued even when it is kNoDoneCommand, so that EndMedia can tell a held sequence
            // without a follow-up from no held sequence at all.
            pending_.push_back(doneCommand);
        } else if (doneCommand != kNoDoneCommand) {
            OnMediaDone(doneCommand);
        }
    }
    void ShowAlert(int32_t, int32_t, int32_t textId) override { alerts.push_back(textId); }
    bool IsAltKeyDown() const override { return altDown; }
    void PlaySound(int32_t soundId) override { sounds.push_back(soundId); }

public:
    // How many more pauses of the ambient animations than resumes the pane has asked for.
    void PauseAmbient() override {
        ++ambientHeld;
        RebusPane::PauseAmbient();
    }
    void ResumeAmbient() override {
        --ambientHeld;
        RebusPane::ResumeAmbient();
    }
    // Zero when pauses and resumes balance. Calls made while the RebusPane constructor runs are
    // not counted, since the overrides are not yet in force then.
    int ambientHeld = 0;

private:
    // The done commands of held sequences, oldest first; EndMedia takes from the front.
    std::vector<int32_t> pending_;
};

// The Rebus module with a RecordingPane in place of its usual pane. The ids to hold are given to
// the module because the pane does not exist yet when a test chooses them.
class TestRebusModule : public RebusModule {
public:
    TestRebusModule(XWindow *window, std::set<int32_t> held) : RebusModule(window), held_(held) {
        // The tests look at the pane right after InstallModule, without moving the clock on, so
        // the opening must not wait for a fade.
        SetFadeOnOpen(0);
    }

protected:
    RebusPane *NewPane(XTopPane *topPane) override {
        auto *pane = new RecordingPane(topPane);
        // Set right after construction and before the pane is handed back, so that the
        // introduction, which starts later in the opening, finds its id here.
        pane->held = held_;
        return pane;
    }

private:
    std::set<int32_t> held_;
};

// Opens the Rebus inside the scene's window and application. A test calls Open to stop at the
// introduction or OpenPlaying to go past it, then drives the pane directly and reads what
// RecordingPane wrote down.
class RebusModuleTest : public RebusPaneScene {
protected:
    void SetUp() override {
        // Set ahead of the base SetUp so that it is in force while the scene is built. The
        // pictures and the folder come after it because they use the fetcher and the temporary
        // folder of the scene.
        withTexts_ = false;
        RebusPaneScene::SetUp();
        // The clue counter's pictures, which the island's animations of every pane show.
        fetcher_->Put(kPcxImageType, 500205, Pcx(66, 32, 5));
        for (int32_t id : {500199, 500200, 588888}) {
            fetcher_->Put(kPcxImageType, id, Pcx(4, 4, 7));
        }
        // Only the path is chosen here and no board is put in. A test that needs challenge mode to
        // be accepted calls PutChallenge or writes its own board file.
        challengeFolder_ = tempDir_.Path() / "Challeng";
        CAdultPrefs().SetChallengeFolder(XDirSpec(XString(challengeFolder_.string().c_str())));
    }

    // The Rebus as the current module, its introduction held unless `held` says otherwise.
    RecordingPane *Open(std::set<int32_t> held = {RebusPane::kPlayIntro}) {
        auto *module = new TestRebusModule(&window_, std::move(held));
        app_->InstallModule(module);
        // The module did not become the current one, so its pane is not to be used. Callers check
        // for null before they go on.
        if (XApplication::GetCurrentModule() != module) {
            return nullptr;
        }
        // The cast holds because TestRebusModule::NewPane creates nothing but RecordingPane. The
        // pointer is good only until another module is installed.
        return static_cast<RecordingPane *>(module->GetPane());
    }
    // Opened and through its introduction: input on, the board shown.
    RecordingPane *OpenPlaying() {
        // The empty set replaces the default, so the introduction ends at once and the prompts
        // after it run through before InstallModule returns. Clearing the list afterwards leaves
        // the test with only the sequences it causes itself.
        RecordingPane *pane = Open({});
        if (pane != nullptr) {
            pane->sequences.clear();
        }
        return pane;
    }
    // A board file in the challenge folder.
    void PutChallenge() { WriteFile(challengeFolder_ / "Puzzle.reb", "not read by these tests"); }
    static bool BoardShown(RebusPane &pane) {
        // Looks at the answer line and the first box only. A board without boxes counts as shown
        // when its answer line is visible, which is why the emptied challenge boards in the
        // command table expect true.
        RebusBoard *board = pane.GetBoard();
        return board != nullptr && board->GetAnswerLine()->IsVisible() &&
               (board->GetBoxCount() == 0 || board->GetBoxAt(0)->IsVisible());
    }
    static int32_t State(RebusPane &pane, int32_t command) {
        // Gives -1 when the current mode has no such button, as for check in edit mode, so a
        // missing button can be compared like any other state.
        FWButton *button = pane.GetButton(command);
        return button != nullptr ? button->GetState() : -1;
    }
    static XEvent KeyEvent(uint32_t virtualKey, int32_t character) {
        XEvent event;
        event.message = platform::WM_KEYDOWN;
        event.wParam = virtualKey;
        // The virtual key and the character travel separately, so a caller gives both, as in
        // KeyEvent('Q', 'q').
        event.charCode = character;
        return event.KeyForm();
    }

    std::filesystem::path challengeFolder_;
};

TEST_F(RebusModuleTest, TheModuleIsTheRebusAndItsStopStopsTheWordBoxes) {
    XWindow window;
    // This module is never installed. It serves only for the id and the name; the stop is tried on
    // the one that Open makes current.
    RebusModule module(&window);
    EXPECT_EQ(module.GetModuleId(), 50000);
    EXPECT_EQ(module.GetName(), XString("Rebus"));
    RecordingPane *pane = Open();
    ASSERT_NE(pane, nullptr);
    RebusBoard *board = pane->GetBoard();
    ASSERT_NE(board, nullptr);
    EXPECT_FALSE(board->IsStopping());
    // Called on the module, not on the board: the point is that the stop is passed on to the board
    // inside the pane.
    XApplication::GetCurrentModule()->Stop();
    EXPECT_TRUE(board->IsStopping());
    // Replaces the stopped Rebus, so pane and board are not touched after this.
    app_->InstallModule(new gametest::IslandModule(&window_));
}

// The first visit: play mode with the board hidden until the introduction ends; then the board
// fades in, input comes on and the prompts play; their end starts the idle timer.
TEST_F(RebusModuleTest, TheFirstVisitShowsPlayModeWithTheBoardHiddenUntilTheIntroductionEnds) {
    RecordingPane *pane = Open();
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->GetMode(), RebusPane::kPlay);
    EXPECT_EQ(pane->sequences, std::vector<int32_t>{RebusPane::kPlayIntro});
    EXPECT_FALSE(pane->IsInputEnabled());
    // The board and its boxes are already built at this point. They are only hidden, so the end of
    // the introduction has to show them, not make them.
    ASSERT_NE(pane->GetBoard(), nullptr);
    EXPECT_GT(pane->GetBoard()->GetBoxCount(), 0);
    EXPECT_FALSE(BoardShown(*pane));
    EXPECT_EQ(State(*pane, RebusPane::kPlayMode), FWButton::kLatched);
    EXPECT_TRUE(pane->IsSuspended());
    EXPECT_TRUE(host_.GetMessageBoxes().empty());

    // Only the introduction is held, so this one call delivers its done command and runs the
    // prompts to their end.
    ASSERT_TRUE(pane->EndMedia());
    EXPECT_TRUE(BoardShown(*pane));
    EXPECT_TRUE(pane->IsInputEnabled());
    // The list was not cleared, so the introduction's 520000 still stands in front of the four
    // prompts.
    EXPECT_EQ(pane->sequences, (std::vector<int32_t>{520000, 821001, 507010, 520004, 530011}));
    EXPECT_FALSE(pane->IsSuspended()) << "the idle timer runs";
}

// The command table and the input rules: (mode, introduction due, input enabled, the child's
// input) to (mode, sequences, the check button, the board shown).
TEST_F(RebusModuleTest, CommandsAndInputByModeIntroductionAndInputFlag) {
    // The ways in differ on purpose of the row: a key goes to the pane's HandleKeyDown, a press
    // travels through the window to the button, a command goes straight to HandleCommand, and a
    // guide click calls OnSequenceAnimClick.
    enum Input { kKey, kPress, kCommand, kGuideClick };
    struct Case {
        const char *name;
        int32_t mode;
        // In a play row this holds the introduction. In an edit row it leaves the mode change to
        // the row's own command, so that the introduction it starts is recorded.
        bool introDue;
        bool inputEnabled;
        Input input;
        // The button to press or the command to send; 0 in the rows for keys and guide clicks,
        // which do not use it.
        int32_t command;
        int32_t mode2;
        std::vector<int32_t> sequences;
        int32_t checkState; // -1: no check button
        bool boardShown;
    };
    const int32_t on = FWButton::kNormal;
    const std::vector<Case> cases = {
        {"a key while the introduction plays is swallowed",
         RebusPane::kPlay,
         true,
         false,
         kKey,
         0,
         RebusPane::kPlay,
         {},
         on,
         false},
        {"a press on check while input is off is swallowed",
         RebusPane::kPlay,
         false,
         false,
         kPress,
         RebusPane::kCheck,
         RebusPane::kPlay,
         {},
         on,
         true},
        {"a press on check with input checks the board",
         RebusPane::kPlay,
         false,
         true,
         kPress,
         RebusPane::kCheck,
         RebusPane::kPlay,
         {520057},
         on,
         true},
        {"check with no right word",
         RebusPane::kPlay,
         false,
         true,
         kCommand,
         RebusPane::kCheck,
         RebusPane::kPlay,
         {520057},
         on,
         true},
        {"the guide clicked without a complete word",
         RebusPane::kPlay,
         false,
         true,
         kGuideClick,
         0,
         RebusPane::kPlay,
         {520072},
         on,
         true},
        {"help in play",
         RebusPane::kPlay,
         false,
         true,
         kCommand,
         RebusPane::kHelp,
         RebusPane::kPlay,
         {821006, 520800, 507015},
         on,
         true},
        {"help in edit",
         RebusPane::kEdit,
         false,
         true,
         kCommand,
         RebusPane::kHelp,
         RebusPane::kEdit,
         {821006, 520830, 507015},
         -1,
         true},
        {"the guide clicked in edit does nothing",
         RebusPane::kEdit,
         false,
         true,
         kGuideClick,
         0,
         RebusPane::kEdit,
         {},
         -1,
         true},
        {"edit's introduction on the first visit",
         RebusPane::kEdit,
         true,
         true,
         kCommand,
         RebusPane::kEditMode,
         RebusPane::kEdit,
         {821003, 520098},
         -1,
         true},
        {"the answer in challenge empties the board and asks for the next",
         RebusPane::kChallenge,
         false,
         true,
         kCommand,
         RebusPane::kAnswer,
         RebusPane::kChallenge,
         {821002},
         FWButton::kDimmed,
         true},
        {"the guide clicked in challenge without boxes asks for a board",
         RebusPane::kChallenge,
         false,
         true,
         kGuideClick,
         0,
         RebusPane::kChallenge,
         {},
         FWButton::kDimmed,
         true},
    };
    // The challenge rows need a board file in the folder. Its content does not matter, because
    // openPath stays empty and the dialog returns no choice.
    PutChallenge();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Takes the previous row's Rebus away, so no row inherits the mode, the typed text or the
        // spent introductions of the pane before it.
        app_->InstallModule(new gametest::IslandModule(&window_));
        RecordingPane *pane = c.mode == RebusPane::kPlay && c.introDue ? Open() : OpenPlaying();
        ASSERT_NE(pane, nullptr);
        // Puts the pane into the row's mode first, except where the row's own command makes the
        // change. What this plays is cleared just below, so "help in edit" sees only 821006,
        // 520830 and 507015.
        if (c.mode != RebusPane::kPlay && !(c.introDue && c.input == kCommand)) {
            pane->SetMode(c.mode);
        }
        pane->sequences.clear();
        // Counted after SetMode, since entering challenge mode can bring up the dialog by itself.
        // The check further down then asks for exactly one more, caused by the input.
        const size_t dialogs = pane->openFolders.size();
        pane->SetInputEnabled(c.inputEnabled);
        // Kept to show that a swallowed key left the current word alone. It stays empty when the
        // board has no current box.
        const XString typed = pane->GetBoard()->GetCurrentBox() != nullptr
                                  ? pane->GetBoard()->GetCurrentBox()->GetText().ToXString()
                                  : XString();
        switch (c.input) {
        case kKey: {
            XEvent key = KeyEvent('Q', 'q');
            // The result is 1 although the key has no effect: swallowed input counts as handled.
            EXPECT_EQ(pane->HandleKeyDown(&key), 1);
            break;
        }
        case kPress: {
            // Three pixels in from the button's top left corner, so the press lands inside the
            // button and not on its edge.
            const XPoint at = pane->GetButton(c.command)->GetBoundsRect().TopLeft() + XPoint(3, 3);
            XEvent press;
            press.message = platform::WM_LBUTTONDOWN;
            press.lParam =
                platform::MakePointParam(static_cast<int16_t>(at.x), static_cast<int16_t>(at.y));
            press.clickCount = 1;
            window_.MouseDown(press);
            // The release copies the press and so happens at the same point, which makes the two a
            // click on the button.
            XEvent release = press;
            release.message = platform::WM_LBUTTONUP;
            window_.MouseUp(release);
            // The button's command may still be waiting after the release. Both queues are run so
            // that the checks below see its effect, or see that there was none.
            host_.RunPending();
            RunPostedCallbacks();
            break;
        }
        case kCommand:
            EXPECT_EQ(pane->HandleCommand(c.command, nullptr), 1);
            break;
        case kGuideClick:
            pane->OnSequenceAnimClick();
            break;
        }
        EXPECT_EQ(pane->GetMode(), c.mode2);
        EXPECT_EQ(pane->sequences, c.sequences);
        EXPECT_EQ(State(*pane, RebusPane::kCheck), c.checkState);
        EXPECT_EQ(BoardShown(*pane), c.boardShown);
        if (c.input == kKey && pane->GetBoard()->GetCurrentBox() != nullptr) {
            EXPECT_EQ(pane->GetBoard()->GetCurrentBox()->GetText().ToXString(), typed);
        }
        // Both challenge rows end in the dialog. The answer plays 821002 and asks for the next
        // board, while a guide click without boxes asks without playing anything.
        if (c.mode == RebusPane::kChallenge && c.command != RebusPane::kHelp) {
            EXPECT_EQ(pane->openFolders.size(), dialogs + 1) << "the open dialog came up";
        }
        // Holds for the help rows too: their sequences end at once, and the last of them has
        // already taken the picture away.
        EXPECT_EQ(pane->GetHelpPicture(), nullptr);
        // Only command rows are judged here. For the other inputs the right-hand side is false, so
        // the check passes whether or not the prompt is armed.
        EXPECT_FALSE(pane->GetGame().IsIdlePromptArmed() && c.input == kCommand);
    }
}

// The media-done table, each row on a pane through its introduction in the row's mode.
TEST_F(RebusModuleTest, TheMediaDoneTableMovesTheBoardAndTheInput) {
    struct Case {
        const char *name;
        int32_t mode;
        int32_t done;
        std::vector<int32_t> sequences;
        // The input flag afterwards. Each row starts with input off, so true means that the done
        // command turned it on and false that it left it off.
        bool input;
    };
    const std::vector<Case> cases = {
        {"580202 gives input back", RebusPane::kPlay, RebusPane::kModeSequenceDone, {}, true},
        {"580204 closes the help", RebusPane::kPlay, RebusPane::kHelpSpoken, {507015}, false},
        {"an unknown command does nothing", RebusPane::kPlay, 123456, {}, false},
        {"581000 outside play empties the board and asks for the next",
         RebusPane::kEdit,
         RebusPane::kSolved,
         {},
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RecordingPane *pane = OpenPlaying();
        ASSERT_NE(pane, nullptr);
        pane->SetMode(c.mode);
        pane->sequences.clear();
        // Switched off only after SetMode, so that a mode change cannot hide whether the done
        // command itself gives input back.
        pane->SetInputEnabled(false);
        // Sent directly, without a sequence that leads to it, so the row shows the effect of this
        // one command.
        pane->OnMediaDone(c.done);
        EXPECT_EQ(pane->sequences, c.sequences);
        EXPECT_EQ(pane->IsInputEnabled(), c.input);
        EXPECT_EQ(pane->GetMode(), c.mode);
    }
}

// 580201 moves to the next problem and plays the sequence of its mode character.
TEST_F(RebusModuleTest, TheNextProblemPlaysTheSequenceOfItsModeCharacter) {
    RecordingPane *pane = OpenPlaying();
    ASSERT_NE(pane, nullptr);
    // Goes on through four problems in a row, since the sequence depends on the problem that comes
    // up. The board and the input are checked again after each.
    for (int i = 0; i < 4; ++i) {
        pane->sequences.clear();
        pane->SetInputEnabled(false);
        pane->OnMediaDone(RebusPane::kNextBoardDone);
        // Read after the move, so it belongs to the problem now shown and not to the one just
        // left.
        const char mode = pane->GetProblemSource()->GetMode();
        // The expected sequence follows the character: 'r' gives 520007, 's' gives 520006 and 'f'
        // gives 520008. With any other character nothing may play, which 0 stands for here.
        const int32_t expected = mode == 'r'   ? 520007
                                 : mode == 's' ? 520006
                                 : mode == 'f' ? 520008
                                               : 0;
        if (expected != 0) {
            EXPECT_EQ(pane->sequences, std::vector<int32_t>{expected}) << mode;
        } else {
            EXPECT_TRUE(pane->sequences.empty()) << mode;
        }
        // Input was off before the call, so the move must have given it back, with or without a
        // sequence.
        EXPECT_TRUE(pane->IsInputEnabled());
        EXPECT_GT(pane->GetBoard()->GetBoxCount(), 0);
    }
}

// The mode buttons: refusals keep the old mode and show it again; a change builds a new board
// and plays the new mode's introduction once.
TEST_F(RebusModuleTest, ModeChangesAndTheirRefusals) {
    struct Case {
        const char *name;
        // Whether a board file lies in the challenge folder. Without one, challenge is refused
        // with text 580111.
        bool challenges;
        // Whether the pane gets its reserve. Edit and challenge are both refused with text 580105
        // without it.
        bool reserve;
        int32_t command;
        int32_t mode;
        std::vector<int32_t> alerts;
        std::vector<int32_t> sequences;
        // The mode button that must be latched at the end: the old mode's after a refusal, the new
        // one's after a change. With -1 the check is left out.
        int32_t latched;
    };
    const std::vector<Case> cases = {
        {"challenge with an empty folder",
         false,
         true,
         RebusPane::kChallengeMode,
         RebusPane::kPlay,
         {580111},
         {},
         RebusPane::kPlayMode},
        {"edit without a reserve",
         false,
         false,
         RebusPane::kEditMode,
         RebusPane::kPlay,
         {580105},
         {},
         RebusPane::kPlayMode},
        {"challenge with boards but no reserve",
         true,
         false,
         RebusPane::kChallengeMode,
         RebusPane::kPlay,
         {580105},
         {},
         RebusPane::kPlayMode},
        {"edit",
         false,
         true,
         RebusPane::kEditMode,
         RebusPane::kEdit,
         {},
         {821003, 520098},
         RebusPane::kEditMode},
        {"play again: nothing",
         false,
         true,
         RebusPane::kPlayMode,
         RebusPane::kPlay,
         {},
         {},
         RebusPane::kPlayMode},
        {"challenge with boards: its introduction",
         true,
         true,
         RebusPane::kChallengeMode,
         RebusPane::kChallenge,
         {},
         {520099},
         -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        app_->InstallModule(new gametest::IslandModule(&window_));
        std::filesystem::remove_all(challengeFolder_);
        if (c.challenges) {
            PutChallenge();
        }
        // A folder where the reserve would go leaves the pane without one.
        std::filesystem::remove_all(ChildFolder() / "RebusCellCache");
        // Arranged before the pane opens, because the pane is asked about its reserve straight
        // after opening. The path was cleared just above, so a row with a reserve does not meet
        // the previous row's folder.
        if (!c.reserve) {
            std::filesystem::create_directories(ChildFolder() / "RebusCellCache");
        }
        RecordingPane *pane = OpenPlaying();
        ASSERT_NE(pane, nullptr);
        // Confirms the setup first. Otherwise a refusal further down could come from the wrong
        // cause.
        EXPECT_EQ(pane->IsReserveReady(), c.reserve);
        pane->HandleCommand(c.command, nullptr);
        EXPECT_EQ(pane->GetMode(), c.mode);
        EXPECT_EQ(pane->alerts, c.alerts);
        EXPECT_EQ(pane->sequences, c.sequences);
        if (c.latched > 0) {
            EXPECT_EQ(State(*pane, c.latched), FWButton::kLatched);
        }
        EXPECT_FALSE(pane->GetGame().IsIdlePromptArmed()) << "a command disarms the prompt";
    }
}

// The challenge introduction ends in the open dialog of the challenge folder; a dialog without
// a choice leaves the board empty and its buttons dimmed.
TEST_F(RebusModuleTest, TheChallengeIntroductionOpensTheChallengeFolder) {
    PutChallenge();
    RecordingPane *pane = OpenPlaying();
    ASSERT_NE(pane, nullptr);
    // Nothing is held and openPath is empty, so this one call runs through the mode change, the
    // introduction and the dialog, which returns without a board.
    pane->HandleCommand(RebusPane::kChallengeMode, nullptr);
    ASSERT_EQ(pane->GetMode(), RebusPane::kChallenge);
    EXPECT_EQ(pane->sounds, std::vector<int32_t>{520100});
    ASSERT_EQ(pane->openFolders.size(), 1u);
    EXPECT_EQ(std::filesystem::path(pane->openFolders[0]), challengeFolder_);
    EXPECT_EQ(State(*pane, RebusPane::kCheck), FWButton::kDimmed);
    // Open stays usable because the folder still has a board to choose, while check is dimmed for
    // want of boxes.
    EXPECT_EQ(State(*pane, RebusPane::kOpen), FWButton::kNormal);
    EXPECT_TRUE(pane->alerts.empty());

    // The folder emptied meanwhile: the next board finds none and says so.
    std::filesystem::remove_all(challengeFolder_);
    // Outside play, kSolved empties the board and asks for the next one. The folder is looked at
    // again then, so the missing boards are noticed without leaving the mode.
    pane->OnMediaDone(RebusPane::kSolved);
    EXPECT_EQ(pane->alerts, std::vector<int32_t>{580111});
    EXPECT_EQ(State(*pane, RebusPane::kOpen), FWButton::kDimmed);
    EXPECT_FALSE(pane->GetBoard()->HasBoxes());
}

// The challenge board comes back with its mode while its file exists; once the file has gone,
// entering challenge opens the dialog again.
TEST_F(RebusModuleTest, TheChallengeBoardComesBackOnlyWhileItsFileExists) {
    const XString board = ResourceToXString(MakeFourCharCode("REB "), 500000);
    const std::filesystem::path file = challengeFolder_ / "Fixed.reb";
    // A real board from the sample archive, since this one must load. The length is passed along
    // so that zero bytes in the data do not cut the string short.
    WriteFile(file, std::string(board.CStr(), board.GetLength()));
    // A second file keeps the folder from being empty once Fixed.reb is deleted. Without it the
    // last change to challenge would be refused for lack of boards instead of opening the dialog.
    PutChallenge();
    RecordingPane *pane = OpenPlaying();
    ASSERT_NE(pane, nullptr);
    pane->openPath = file.string();
    pane->HandleCommand(RebusPane::kChallengeMode, nullptr);
    ASSERT_EQ(pane->GetMode(), RebusPane::kChallenge);
    ASSERT_EQ(pane->openFolders.size(), 1u);
    ASSERT_TRUE(pane->GetBoard()->HasBoxes());
    // Compared after the return to challenge, to show that the same number of boxes came back.
    const int32_t boxes = pane->GetBoard()->GetBoxCount();
    EXPECT_EQ(State(*pane, RebusPane::kCheck), FWButton::kNormal);

    // Leaving challenge takes the snapshot. hasFile records that the board came from a file, whose
    // existence decides whether the snapshot may be used.
    pane->HandleCommand(RebusPane::kPlayMode, nullptr);
    ASSERT_NE(pane->GetGame().GetChallengeSnapshot(), nullptr);
    EXPECT_EQ(pane->GetGame().GetChallengeSnapshot()->hasFile, 1);
    pane->HandleCommand(RebusPane::kChallengeMode, nullptr);
    // Still one dialog in total, the one from the first entry, although openPath would have
    // offered the same file again.
    EXPECT_EQ(pane->openFolders.size(), 1u) << "restored without the dialog";
    EXPECT_EQ(pane->GetBoard()->GetBoxCount(), boxes);
    EXPECT_FALSE(pane->GetGame().IsChallengeToChoose());

    pane->HandleCommand(RebusPane::kPlayMode, nullptr);
    // Deleted while the pane is in play mode, so the snapshot is there but its file is not when
    // challenge is entered next.
    std::filesystem::remove(file);
    // The dialog must now end without a choice instead of trying to open the deleted file.
    pane->openPath.clear();
    pane->HandleCommand(RebusPane::kChallengeMode, nullptr);
    ASSERT_EQ(pane->GetMode(), RebusPane::kChallenge);
    EXPECT_TRUE(pane->GetGame().IsChallengeToChoose());
    EXPECT_EQ(pane->openFolders.size(), 2u) << "the dialog, for a board to choose";
    // The snapshot is dropped and not kept for a later visit, since the board it belongs to can no
    // longer be reopened.
    EXPECT_EQ(pane->GetGame().GetChallengeSnapshot(), nullptr);
}

// A damaged board picked in the challenge dialog, cut at every byte: one line in the log each
// time, and the challenge goes on with the board it had, the ambient animations running, the
// play pictures loaded and the folder looked at again. The good file is left as it was.
TEST_F(RebusModuleTest, ADamagedChallengeBoardLeavesTheBoardThatWasThere) {
    const XString resource = ResourceToXString(MakeFourCharCode("REB "), 500000);
    const std::string bytes(resource.CStr(), resource.GetLength());
    const std::filesystem::path good = challengeFolder_ / "Fixed.reb";
    const std::filesystem::path cut = challengeFolder_ / "Cut.reb";
    WriteFile(good, bytes);
    RecordingPane *pane = OpenPlaying();
    ASSERT_NE(pane, nullptr);
    pane->openPath = good.string();
    pane->HandleCommand(RebusPane::kChallengeMode, nullptr);
    ASSERT_EQ(pane->GetMode(), RebusPane::kChallenge);
    RebusBoard *board = pane->GetBoard();
    ASSERT_TRUE(board->HasBoxes());
    // Copied into a std::string, because the XString it is read from is a temporary that ends with
    // this statement.
    const std::string answer = board->GetAnswerLine()->GetText().ToXString().CStr();
    const int32_t boxes = board->GetBoxCount();
    // Taken while the intact board is shown. A failed opening has to end with these same picture
    // sets loaded again.
    const auto challengeSets = pane->GetImageSetIds();
    // The strip's fade holds the ambient animations while it plays.
    host_.Advance(3000);
    // A starting point of zero makes the same check inside the loop meaningful: a failed opening
    // must not leave a pause behind.
    EXPECT_EQ(pane->ambientHeld, 0);

    std::vector<std::string> log;
    const platform::DebugLogSink previous =
        platform::SetDebugLogSink([&log](std::string_view line) { log.emplace_back(line); });
    pane->openPath = cut.string();
    // Runs from the empty file up to one byte short of the whole, so the complete board is never
    // among the tries. A file of 3 bytes would be cut to 0, 1 and 2.
    for (size_t length = 0; length < bytes.size(); ++length) {
        SCOPED_TRACE("cut to " + std::to_string(length) + " bytes");
        WriteFile(cut, bytes.substr(0, length));
        // Remembered for each length, so that exactly one new line is asked for and a second
        // report of the same failure is noticed.
        const size_t logged = log.size();
        // In challenge mode this asks for the next board, so the dialog returns the cut file and
        // the pane tries to open it.
        EXPECT_NO_THROW(pane->OnMediaDone(RebusPane::kNextBoardDone));
        host_.Advance(3000);
        ASSERT_EQ(log.size(), logged + 1);
        EXPECT_NE(log.back().find("was not opened"), std::string::npos) << log.back();
        ASSERT_NE(board->GetFiles().GetFile(), nullptr);
        // The board must still name the good file. If it named the damaged one, later work on the
        // board would refer to a file it was not loaded from.
        EXPECT_EQ(std::filesystem::path(board->GetFiles().GetFile()->GetPath().CStr()), good);
        EXPECT_EQ(board->GetBoxCount(), boxes);
        // The right side is a std::string, so the characters are compared and not the two
        // pointers.
        EXPECT_EQ(board->GetAnswerLine()->GetText().ToXString().CStr(), answer);
        EXPECT_EQ(pane->ambientHeld, 0);
        EXPECT_EQ(pane->GetImageSetIds(), challengeSets);
        EXPECT_EQ(State(*pane, RebusPane::kCheck), FWButton::kNormal);
        EXPECT_EQ(State(*pane, RebusPane::kOpen), FWButton::kNormal);
        // Failed expectations do not end the loop by themselves. Stopping at the first bad length
        // keeps one fault from being reported again for each longer cut.
        if (HasFailure()) {
            break;
        }
    }
    platform::SetDebugLogSink(previous);
    // Read back in binary, so that the comparison covers the exact bytes and no line ends are
    // converted.
    std::ifstream in(good, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), bytes);
    // A damaged board is reported in the log alone; the child sees no message box.
    EXPECT_TRUE(pane->alerts.empty());
}

// Leaving play for edit and coming back restores the typed words, the solved boxes and the
// current box.
TEST_F(RebusModuleTest, PlayEditPlayRestoresTheTypedWordsSolvedBoxesAndCurrentBox) {
    RecordingPane *pane = OpenPlaying();
    ASSERT_NE(pane, nullptr);
    RebusBoard *board = pane->GetBoard();
    ASSERT_GE(board->GetBoxCount(), 2);
    // The two boxes are given different states: the first holds its right answer and is solved,
    // the second holds an unsolved "zz" and is the current one. Mixing them up on the way back
    // would show.
    board->GetBoxAt(0)->SetWordText(board->GetBoxAt(0)->GetAnswer());
    board->GetBoxAt(0)->Solve(false);
    board->GetBoxAt(1)->SetWordText(CTextBuffer("zz"));
    board->FocusBoxAt(1);
    // Kept now, because the mode changes below build new boards and these boxes are not to be used
    // afterwards.
    const XString answer = board->GetBoxAt(0)->GetAnswer().ToXString();

    pane->HandleCommand(RebusPane::kEditMode, nullptr);
    ASSERT_EQ(pane->GetMode(), RebusPane::kEdit);
    ASSERT_NE(pane->GetGame().GetPlaySnapshot(), nullptr);
    pane->HandleCommand(RebusPane::kPlayMode, nullptr);
    ASSERT_EQ(pane->GetMode(), RebusPane::kPlay);
    // The snapshot is used up by the return. The next time play is left, a new one has to be
    // taken.
    EXPECT_EQ(pane->GetGame().GetPlaySnapshot(), nullptr);
    // Fetched again, as the board on screen is now another object than the one filled in above.
    board = pane->GetBoard();
    EXPECT_EQ(board->GetBoxAt(0)->GetText().ToXString(), answer);
    EXPECT_TRUE(board->GetBoxAt(0)->IsSolved());
    EXPECT_EQ(board->GetBoxAt(1)->GetText().ToXString(), XString("zz"));
    EXPECT_EQ(board->GetCurrentBox(), board->GetBoxAt(1));
    EXPECT_TRUE(BoardShown(*pane)) << "the play introduction is over";
    // The list still holds what edit mode played in between, so it cannot be expected to be empty.
    // Only the play introduction, 520000, must not have come a second time.
    EXPECT_TRUE(pane->sequences.empty() || std::find(pane->sequences.begin(), pane->sequences.end(),
                                                     520000) == pane->sequences.end());
}

// The idle prompt plays once, 10 s after the introduction's end; any command before that
// cancels it for good.
TEST_F(RebusModuleTest, TheIdlePromptPlaysOnceAndNeverAfterAnEarlierCommand) {
    RecordingPane *pane = OpenPlaying();
    ASSERT_NE(pane, nullptr);
    // The timer began when the introduction ended inside OpenPlaying. 9000 ms is short of the 10
    // s, and the further 1100 ms bring it to 10100 ms, just past them.
    host_.Advance(9000);
    EXPECT_TRUE(pane->sequences.empty());
    host_.Advance(1100);
    EXPECT_EQ(pane->sequences, std::vector<int32_t>{520072});
    EXPECT_FALSE(pane->GetGame().IsIdlePromptArmed());
    // Starting the timer again is not enough: the prompt is no longer armed, so another 20 s pass
    // in silence.
    pane->RestartIdleTimer();
    host_.Advance(20000);
    EXPECT_EQ(pane->sequences.size(), 1u);

    app_->InstallModule(new gametest::IslandModule(&window_));
    pane = OpenPlaying();
    ASSERT_NE(pane, nullptr);
    // The hint is only an example of an early command. What it plays is cleared, so that an empty
    // list afterwards speaks for the idle prompt alone.
    pane->HandleCommand(RebusPane::kHint, nullptr);
    pane->sequences.clear();
    host_.Advance(20000);
    EXPECT_TRUE(pane->sequences.empty());
}

// While a solved rebus's sequences play, presses and keys are swallowed; Tab otherwise fades
// the next strip in.
TEST_F(RebusModuleTest, PressesAndKeysAreSwallowedWhileInputIsOff) {
    RecordingPane *pane = OpenPlaying();
    ASSERT_NE(pane, nullptr);
    RebusBoard *board = pane->GetBoard();
    WordBox *current = board->GetCurrentBox();
    ASSERT_NE(current, nullptr);
    const XString before = current->GetText().ToXString();
    pane->SetInputEnabled(false);
    XEvent key = KeyEvent('Q', 'q');
    EXPECT_EQ(pane->HandleKeyDown(&key), 1);
    EXPECT_EQ(current->GetText().ToXString(), before);
    XEvent press;
    press.message = platform::WM_LBUTTONDOWN;
    press.SetWhere(pane->GetButton(RebusPane::kCheck)->GetBoundsRect().TopLeft() + XPoint(3, 3));
    // Given to the pane directly, which must answer 1 for handled and keep the press from the
    // check button.
    EXPECT_EQ(pane->HandleMouseDown(press), 1);
    // Run before the check, since a command that was merely posted would otherwise go unnoticed.
    RunPostedCallbacks();
    EXPECT_TRUE(pane->sequences.empty()) << "the check did not run";

    pane->SetInputEnabled(true);
    // Built anew, because HandleKeyDown takes the event by pointer and the first one has already
    // been through it.
    key = KeyEvent('Q', 'q');
    pane->HandleKeyDown(&key);
    // The same key now changes the word, so it was the input flag that stopped it before and not
    // the box refusing the letter.
    EXPECT_NE(current->GetText().ToXString(), before);
}

TEST_F(RebusModuleTest, HelpShowsItsPictureUntilItsSequencesEnd) {
    RecordingPane *pane = OpenPlaying();
    ASSERT_NE(pane, nullptr);
    // Set only now, after the introduction has run through, so that the help stays open between
    // the commands that follow.
    pane->held = {RebusPane::kPlayHelp};
    pane->HandleCommand(RebusPane::kHelp, nullptr);
    ASSERT_NE(pane->GetHelpPicture(), nullptr);
    XSpriteAnimation *picture = pane->GetHelpPicture();
    // The picture has to be the same object afterwards, and the list must show no second round of
    // help sequences.
    pane->HandleCommand(RebusPane::kHelp, nullptr);
    EXPECT_EQ(pane->GetHelpPicture(), picture) << "help while its picture shows is ignored";
    EXPECT_EQ(pane->sequences, (std::vector<int32_t>{821006, 520800}));
    // Ending the held sequence brings the done command that removes the picture and plays 507015.
    ASSERT_TRUE(pane->EndMedia());
    EXPECT_EQ(pane->GetHelpPicture(), nullptr);
    EXPECT_EQ(pane->sequences, (std::vector<int32_t>{821006, 520800, 507015}));
}

// The grow slide opens once; its Cancel leaves the problem, its OK serves the new level's.
TEST_F(RebusModuleTest, TheGrowSlideOpensOnceAndItsOkServesTheNewLevel) {
    RecordingPane *pane = OpenPlaying();
    ASSERT_NE(pane, nullptr);
    pane->HandleCommand(RebusPane::kGrowSlide, nullptr);
    // Compared after the second command, which must leave the open slide in place and not build
    // another.
    GrossSlide *slide = pane->GetSlideHolder().Get();
    ASSERT_NE(slide, nullptr);
    EXPECT_EQ(slide->GetDialogId(), 500271);
    // The picture sets follow the slide: 586005 comes first while it is open, and 586007 once it
    // has been cancelled.
    EXPECT_EQ(pane->GetImageSetIds()[0], 586005);
    pane->HandleCommand(RebusPane::kGrowSlide, nullptr);
    EXPECT_EQ(pane->GetSlideHolder().Get(), slide);
    // The slide is closed by hand before its cancel command is sent, and the pointer is not used
    // after this.
    delete slide;
    RebusProblem *shown = pane->GetProblemSource()->GetCurrentProblem();
    pane->HandleCommand(RebusPane::kGrowSlideCancel, nullptr);
    EXPECT_EQ(pane->GetProblemSource()->GetCurrentProblem(), shown);
    EXPECT_EQ(pane->GetImageSetIds()[0], 586007);
    // Stands for choosing a level on the slide. The shown level is one higher than the manager's,
    // so level 3 is shown as 4.
    pane->GetProblemSource()->GetManager()->SetLevel(3);
    pane->HandleCommand(RebusPane::kGrowSlideOk, nullptr);
    EXPECT_EQ(pane->GetProblemSource()->GetShownLevel(), 4);
}

// The word list bars the adult options while it is open.
TEST_F(RebusModuleTest, TheWordListBarsTheAdultOptionsWhileOpen) {
    RecordingPane *pane = OpenPlaying();
    ASSERT_NE(pane, nullptr);
    pane->HandleCommand(RebusPane::kWordList, nullptr);
    EXPECT_NE(pane->GetBoard()->GetWordList(), nullptr);
    // The bar lasts as long as the list. The cancel below must lift it again, or the adult options
    // would stay shut after the list has gone.
    EXPECT_EQ(app_->IsAdultSwitchAllowed(), 0);
    EXPECT_EQ(pane->GetImageSetIds()[0], 586006);
    pane->HandleCommand(RebusPane::kWordListCancel, nullptr);
    EXPECT_EQ(pane->GetBoard()->GetWordList(), nullptr);
    EXPECT_EQ(app_->IsAdultSwitchAllowed(), 1);
}

// In edit mode the sample button steps forward, or backward while Alt is down; the easel dims
// the buttons until it closes; save and open use the child's rebus folder.
TEST_F(RebusModuleTest, EditModeToolsWorkOnTheBoard) {
    RecordingPane *pane = OpenPlaying();
    ASSERT_NE(pane, nullptr);
    pane->HandleCommand(RebusPane::kEditMode, nullptr);
    ASSERT_EQ(pane->GetMode(), RebusPane::kEdit);
    RebusBoard *board = pane->GetBoard();
    pane->HandleCommand(RebusPane::kSample, nullptr);
    // The first step lands on row 0, which makes the backward step below a wrap to the end and not
    // a plain step back.
    EXPECT_EQ(board->GetSampleRow(), 0);
    EXPECT_EQ(State(*pane, RebusPane::kPrint), FWButton::kNormal) << "the sample has content";
    pane->altDown = true;
    pane->HandleCommand(RebusPane::kSample, nullptr);
    // The number of rows depends on the archive, so only a row other than the first is asked for.
    EXPECT_GT(board->GetSampleRow(), 0) << "backward from row 0: the last row";
    // Empties the board, and with nothing on it there is nothing to print.
    pane->HandleCommand(RebusPane::kNew, nullptr);
    EXPECT_EQ(State(*pane, RebusPane::kPrint), FWButton::kDimmed);

    pane->HandleCommand(RebusPane::kEasel, nullptr);
    EXPECT_NE(board->GetEasel(), nullptr);
    EXPECT_EQ(State(*pane, RebusPane::kNew), FWButton::kDimmed);
    pane->CloseEasel(nullptr);
    EXPECT_EQ(board->GetEasel(), nullptr);
    // The sample button is normal in edit mode, so its state shows that closing the easel ended
    // the dimming.
    EXPECT_EQ(State(*pane, RebusPane::kSample), FWButton::kNormal);

    // Neither dialog returns a file, so the board is unchanged and only the folders are compared.
    // Both commands must name the same one, directly below the child's own folder.
    pane->HandleCommand(RebusPane::kOpen, nullptr);
    pane->HandleCommand(RebusPane::kSave, nullptr);
    ASSERT_EQ(pane->openFolders.size(), 1u);
    ASSERT_EQ(pane->saveFolders.size(), 1u);
    EXPECT_EQ(std::filesystem::path(pane->openFolders[0]).parent_path(), ChildFolder());
    EXPECT_EQ(pane->openFolders[0], pane->saveFolders[0]);
    EXPECT_TRUE(pane->GetToolTips()->IsEnabled());
}

// The non-American edition shows the fixed boards and has no grow slide or word list.
TEST_F(RebusModuleTest, TheNonAmericanEditionShowsFixedBoardsWithoutGrowSlideOrWordList) {
    // A global flag, set before the pane is opened because the choice of buttons and of the
    // problem source depends on it.
    gNonAmericanText = 1;
    RecordingPane *pane = OpenPlaying();
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->GetButton(RebusPane::kGrowSlide), nullptr);
    EXPECT_EQ(pane->GetButton(RebusPane::kWordList), nullptr);
    // The fixed boards come without a problem manager, so code that reaches for one has to expect
    // null in this edition.
    EXPECT_EQ(pane->GetProblemSource()->GetManager(), nullptr);
    EXPECT_GT(pane->GetBoard()->GetBoxCount(), 0) << "board 500000";
    // Sent although the button is missing: the command itself has to be ignored too, and not only
    // be out of reach.
    pane->HandleCommand(RebusPane::kGrowSlide, nullptr);
    EXPECT_EQ(pane->GetSlideHolder().Get(), nullptr);
    // The flag outlives this test, and the others count on the American edition.
    gNonAmericanText = 0;
}

// Leaving asks for the island; the pane, whose parts call on it as they go, closes in every
// mode without a message.
TEST_F(RebusModuleTest, LeaveReachesTheIslandFromEveryMode) {
    // Without a board the change to challenge would be refused, and the last round would leave
    // from play mode instead.
    PutChallenge();
    for (int32_t command :
         {RebusPane::kPlayMode, RebusPane::kEditMode, RebusPane::kChallengeMode}) {
        SCOPED_TRACE(command);
        RecordingPane *pane = OpenPlaying();
        ASSERT_NE(pane, nullptr);
        pane->HandleCommand(command, nullptr);
        // Earlier requests are dropped, so the list afterwards holds only what the leave command
        // asked for.
        app_->requested.clear();
        pane->HandleCommand(RebusPane::kLeave, nullptr);
        EXPECT_EQ(app_->requested, std::vector<int32_t>{20000});
        // Leaving only asks for module 20000. Installing the island here is what really closes the
        // pane, while it is still in the mode of this round.
        app_->InstallModule(new gametest::IslandModule(&window_));
    }
    EXPECT_TRUE(host_.GetMessageBoxes().empty());
}

} // namespace

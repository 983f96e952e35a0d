// A walk through the Rebus as a child makes it, on the game's own scene and the sample archive:
// from the island's Rebus location into play mode behind the introduction, the one idle prompt,
// Tab, a wrong word with its hints, a right word whose feedback a press stops, three rebuses
// solved by typing, challenge refused with an empty folder, play and edit and play again, the
// easel, a sticker and a saved board with a challenge copy, the board printed, that board in
// challenge mode, the word list, another level on the grow slide, and back to the island. The
// screens along the way are kept as PNG pictures
// (build/tests/activities/rebus/rebus-frames, or $HARROW_FRAMES_DIR).
//
// The file dialogs stand aside for streams on the folders they would have shown (their own tests
// run them); everything else is the real game.

#include "activities/rebus/board/RebusBoard.h"
#include "activities/rebus/board/RebusBoardCheck.h"
#include "activities/rebus/board/RebusBoardFiles.h"
#include "activities/rebus/board/RestrainedTextBox.h"
#include "activities/rebus/easel/ArtistEasle.h"
#include "activities/rebus/easel/ArtistEasleCell.h"
#include "activities/rebus/media/MediaBlock.h"
#include "activities/rebus/media/MediaCell.h"
#include "activities/rebus/media/MediaPlayer.h"
#include "activities/rebus/pane/RebusModule.h"
#include "activities/rebus/pane/RebusPane.h"
#include "activities/rebus/problems/RebusProblemSource.h"
#include "activities/rebus/stickers/StickerCell.h"
#include "activities/rebus/stickers/StickerPicker.h"
#include "activities/rebus/words/WordBox.h"
#include "activities/rebus/words/WordListBox.h"
#include "activities/services/files/COpenDialog.h"
#include "activities/services/files/CSaveDialog.h"
#include "activities/services/files/CSaveThumbnail.h"
#include "activities/services/files/CThumbnailTable.h"
#include "activities/services/files/SFileInfo.h"
#include "activities/services/files/SavedWorkHeader.h"
#include "activities/services/problems/CProblemManager.h"
#include "activities/services/slides/GrossSlide.h"
#include "framework/controls/XADButton.h"
#include "framework/core/CAdultPrefs.h"
#include "framework/core/Random.h"
#include "framework/core/XInFileStream.h"
#include "framework/core/XInHandleStream.h"
#include "framework/core/XKidTracker.h"
#include "framework/core/XLockable.h"
#include "framework/core/XOutFileStream.h"
#include "framework/core/XOutHandleStream.h"
#include "framework/display/XAnimationLayer.h"
#include "framework/display/XWindow.h"
#include "framework/media/ResourceChain.h"
#include "framework/media/ResourceTypes.h"
#include "framework/media/XPixelMap.h"
#include "game/HotButton.h"
#include "game/NavPane.h"
#include "platform/DebugLog.h"
#include "platform/Messages.h"
#include "platform/PaletteDisplay.h"
#include "tests/activities/rebus/TestPrinter.h"
#include "tests/framework/media/ResourceTestSupport.h"
#include "tests/game/IslandGameScene.h"
#include "tests/support/FrameSaver.h"
#include "tests/support/LayoutCheck.h"
#include "text/CCursor.h"
#include "text/CTTTextBox.h"
#include "text/CTextBox.h"
#include "text/CTextBuffer.h"
#include "text/CTextFont.h"
#include "text/CTextSpriteButton.h"
#include "text/CToolTipManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// What the walk's pane played and the dialogs it would have shown; one for the whole walk.
struct WalkLog {
    std::vector<int32_t> sequences;
    std::vector<std::string> openFolders;
    // The file the open dialog hands back; none when empty.
    std::string openPath;
    // Whether the save dialog asks for a challenge copy.
    bool wantCopy = false;
    // The real save and open dialogs, run by the steps the test scripts for their loops.
    bool realDialogs = false;
};
WalkLog *gWalk = nullptr;

// The box of a picture's pixels that `inked` picks (x, y, the pixel, the row's first and last).
template <typename Picks> XRect PickedBox(int32_t picture, Picks inked) {
    XPixelMap map(picture);
    XLocker lock(map);
    XRect box(INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN);
    for (int32_t y = 0; y < map.GetHeight(); ++y) {
        const uint8_t *row = map.GetPixelAddress(0, y);
        for (int32_t x = 0; x < map.GetWidth(); ++x) {
            if (inked(row[x], row[0], row[map.GetWidth() - 1])) {
                box = XRect(std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                            std::max(box.bottom, y + 1));
            }
        }
    }
    return box;
}
// A sprite's opaque pixels.
XRect OpaqueBox(int32_t picture) {
    return PickedBox(picture, [](uint8_t pixel, uint8_t, uint8_t) { return pixel != 0; });
}
// The words on a sign of plain bands: the pixels in neither of their row's edge colours.
XRect WordsBox(int32_t picture) {
    return PickedBox(picture, [](uint8_t pixel, uint8_t first, uint8_t last) {
        return pixel != first && pixel != last;
    });
}

class WalkPane : public RebusPane {
public:
    using RebusPane::RebusPane;

    std::unique_ptr<XOutFileStream>
    RunBoardSaveDialog(const XDirSpec &folder, std::unique_ptr<XPixelMap> thumbnail,
                       uint32_t creator, uint32_t fileType, const XString &baseName,
                       const XString &extension, int32_t baseId, const SaveDialogMediaIds *media,
                       std::unique_ptr<XOutFileStream> *challengeCopy) override {
        if (gWalk->realDialogs) {
            return RebusPane::RunBoardSaveDialog(folder, std::move(thumbnail), creator, fileType,
                                                 baseName, extension, baseId, media, challengeCopy);
        }
        SFileInfo info;
        info.thumbnail = std::shared_ptr<XPixelMap>(std::move(thumbnail));
        info.title = baseName;
        info.fileName = baseName + XString(".") + extension;
        XDirSpec::Create(folder);
        auto out =
            std::make_unique<XOutFileStream>(folder, info.fileName, fileType, creator, false);
        WriteFileInfo(*out, info);
        if (challengeCopy != nullptr && gWalk->wantCopy) {
            const XDirSpec challenge = CAdultPrefs().GetChallengeFolder();
            XDirSpec::Create(challenge);
            *challengeCopy = std::make_unique<XOutFileStream>(challenge, info.fileName, fileType,
                                                              creator, false);
            WriteFileInfo(**challengeCopy, info);
        }
        return out;
    }
    std::unique_ptr<XInFileStream> RunBoardOpenDialog(const XDirSpec &folder,
                                                      const XString &extension, int32_t baseId,
                                                      const SaveDialogMediaIds *media,
                                                      XString *path, bool withTrashCan) override {
        if (gWalk->realDialogs) {
            return RebusPane::RunBoardOpenDialog(folder, extension, baseId, media, path,
                                                 withTrashCan);
        }
        gWalk->openFolders.emplace_back(folder.GetPath().CStr());
        if (gWalk->openPath.empty()) {
            return nullptr;
        }
        auto in =
            std::make_unique<XInFileStream>(XFileSpec(XString(gWalk->openPath.c_str())), false);
        ReadThumbnail(*in);
        if (path != nullptr) {
            *path = XString(gWalk->openPath.c_str());
        }
        return in;
    }

protected:
    void PlaySequence(int32_t sequenceId, int32_t doneCommand, XAnimation *animation) override {
        gWalk->sequences.push_back(sequenceId);
        RebusPane::PlaySequence(sequenceId, doneCommand, animation);
    }
};

using WalkModule = gametest::WalkModule<RebusModule, WalkPane>;

class RebusWalkTest : public gametest::IslandGameScene<FFarwindApp> {
protected:
    void SetUp() override {
        IslandGameScene::SetUp();
        moveHostMouse_ = true;
        gWalk = &walk_;
        // The problems come in the same order whatever ran before.
        RandomSeed(11);
        previousMaker_ = FFarwindApp::SetModuleMaker(
            FFarwindApp::kRebusModule, [](XWindow *w) -> XModule * { return new WalkModule(w); });
        platform::SetDebugLogSink([this](std::string_view line) { debugLog_.emplace_back(line); });
    }
    void TearDown() override {
        IslandGameScene::TearDown();
        platform::SetDebugLogSink(nullptr);
        FFarwindApp::SetModuleMaker(FFarwindApp::kRebusModule, previousMaker_);
        gWalk = nullptr;
    }

    void Settle() {
        host_.RunPending();
        host_.Advance(20);
    }
    static XPoint Centre(XAnimation *animation) {
        XRect r;
        animation->GetBounds(r);
        return XPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    static RebusPane *Rebus() {
        auto *module = dynamic_cast<RebusModule *>(XApplication::GetCurrentModule());
        return module != nullptr ? module->GetPane() : nullptr;
    }
    static RebusBoard *Board() { return Rebus() != nullptr ? Rebus()->GetBoard() : nullptr; }
    static NavPane *Island() { return dynamic_cast<NavPane *>(GetCurrentPane()); }

    // Signs in, turns the island until it faces the Rebus, and goes in.
    void EnterTheRebus() {
        ASSERT_NO_FATAL_FAILURE(SignInOnTheIsland());
        ASSERT_NO_FATAL_FAILURE(GoToTheRebus());
    }
    // From the island, turned until it faces the Rebus.
    void GoToTheRebus() {
        for (int turn = 0;
             turn < 4 && Island()->GetLocationButton()->GetCommand() != NavPane::kGoRebus; ++turn) {
            Island()->HandleCommand(NavPane::kTurnUp, nullptr);
            ASSERT_TRUE(AdvanceUntil([] {
                NavPane *pane = Island();
                return pane != nullptr && pane->GetSlideDriver() == nullptr && !pane->IsSliding() &&
                       pane->GetNextLocationButton() == nullptr;
            }));
            Settle();
        }
        ASSERT_EQ(Island()->GetLocationButton()->GetCommand(), NavPane::kGoRebus);
        ASSERT_TRUE(AdvanceUntil([] { return Island()->GetIdleAnim()->IsRunning(); }, 5000));
        Click(Centre(Island()->GetLocationButton()));
        ASSERT_TRUE(AdvanceUntil([] { return Current() == FFarwindApp::kRebusModule; }, 5000))
            << "module " << Current();
    }
    // The controls the pane shows now, named by their kind and command: buttons, the word boxes,
    // the answer line and captions, the strip's cells and the stickers.
    static std::vector<testsupport::PlacedControl> Controls() {
        return testsupport::PlacedControls(
            *Rebus()->GetAnimationLayer(), 1, [](XAnimation *animation) -> std::string {
                if (auto *button = dynamic_cast<FWButton *>(animation)) {
                    return "button " + std::to_string(button->GetCommand());
                }
                if (dynamic_cast<WordBox *>(animation) != nullptr) {
                    return "word box";
                }
                if (dynamic_cast<CTTTextBox *>(animation) != nullptr) {
                    return "";
                }
                if (dynamic_cast<CTextBox *>(animation) != nullptr) {
                    return "text";
                }
                if (dynamic_cast<StickerCell *>(animation) != nullptr) {
                    return "sticker";
                }
                return dynamic_cast<MediaCell *>(animation) != nullptr ? "cell" : "";
            });
    }
    void Frame(const char *name) {
        window_.Invalidate(window_.GetClientRect());
        window_.Update();
        const std::vector<uint8_t> pixels = testsupport::SaveFrame(HARROW_REBUS_FRAMES_DIR, name);
        EXPECT_NE(std::count(pixels.begin(), pixels.end(), pixels.front()),
                  static_cast<std::ptrdiff_t>(pixels.size()))
            << name << " is one colour";
    }
    // Nothing plays and the child may press and type.
    bool Ready() {
        return AdvanceUntil([] {
            RebusPane *pane = Rebus();
            return pane != nullptr && pane->IsInputEnabled() && !pane->IsPlayingMedia(1) &&
                   pane->GetQueuedCount() == 0;
        });
    }
    void Press(int32_t command) {
        RebusPane *pane = Rebus();
        ASSERT_NE(pane, nullptr);
        FWButton *button = pane->GetButton(command);
        ASSERT_NE(button, nullptr) << command;
        ASSERT_TRUE(button->IsVisible()) << command;
        ASSERT_EQ(button->GetState() == FWButton::kNormal ||
                      button->GetState() == FWButton::kLatched,
                  true)
            << command << " state " << button->GetState();
        Click(Centre(button));
        Settle();
    }
    // The key of a character as the host would give it.
    void Type(const std::string &text) {
        for (const char c : text) {
            XEvent event;
            event.message = platform::WM_KEYDOWN;
            if (c >= 'a' && c <= 'z') {
                event.wParam = static_cast<uint32_t>(c - 'a' + 'A');
            } else if (c == '\'') {
                event.wParam = 222;
            } else {
                event.wParam = static_cast<uint32_t>(static_cast<unsigned char>(c));
            }
            event.charCode = static_cast<unsigned char>(c);
            event = event.KeyForm();
            window_.KeyDown(event);
        }
        Settle();
    }
    void Drag(XPoint from, XPoint to) {
        Mouse(platform::WM_LBUTTONDOWN, from);
        Mouse(platform::WM_MOUSEMOVE, from + XPoint(1, 1));
        Mouse(platform::WM_MOUSEMOVE, to);
        Mouse(platform::WM_LBUTTONUP, to);
        Settle();
    }
    void PressKey(uint32_t code) {
        XEvent event;
        event.message = platform::WM_KEYDOWN;
        event.wParam = code;
        event.charCode = code == 9 || code == 13 || code == 27 ? static_cast<int32_t>(code) : 0;
        event = event.KeyForm();
        window_.KeyDown(event);
        Settle();
    }
    // Clicks into the box and types its answer.
    void TypeAnswer(int32_t index) {
        WordBox *box = Board()->GetBoxAt(index);
        ASSERT_NE(box, nullptr);
        Board()->FocusBox(box);
        Type(box->GetAnswer().ToXString().CStr());
    }
    // Types every unsolved box's answer and checks; waits for the next rebus.
    void SolveTheRebus(int32_t index) {
        ASSERT_TRUE(Ready());
        const RebusProblem *before = Rebus()->GetProblemSource()->GetCurrentProblem();
        for (int32_t i = 0; i < Board()->GetBoxCount(); ++i) {
            if (!Board()->GetBoxAt(i)->IsSolved()) {
                ASSERT_NO_FATAL_FAILURE(TypeAnswer(i));
            }
        }
        ASSERT_TRUE(Board()->GetCheck().AllCorrect()) << "rebus " << index;
        Press(RebusPane::kCheck);
        ASSERT_TRUE(AdvanceUntil([&] {
            return Rebus()->GetProblemSource()->GetCurrentProblem() != before &&
                   Rebus()->IsInputEnabled() && !Rebus()->IsPlayingMedia(1);
        })) << "rebus "
            << index << " did not move on";
        EXPECT_NE(std::find(walk_.sequences.begin(), walk_.sequences.end(), 520039),
                  walk_.sequences.end());
    }
    // The screen as the window draws it whole now, inside the rectangle, row by row.
    std::vector<uint8_t> PixelsIn(const XRect &area) {
        window_.Invalidate(window_.GetClientRect());
        window_.Update();
        const std::vector<uint8_t> screen = testsupport::ScreenPixels();
        std::vector<uint8_t> pixels;
        for (int32_t y = area.top; y < area.bottom; ++y) {
            const auto row = screen.begin() + static_cast<std::ptrdiff_t>(y * kScreenWidth);
            pixels.insert(pixels.end(), row + area.left, row + area.right);
        }
        return pixels;
    }
    // The picture place of the current box's strip cell.
    static XRect CellArea(int32_t index) {
        return XRect(MediaCell::PlaceHome(index),
                     XSize(MediaPlayer::kCellWidth, MediaPlayer::kCellHeight));
    }
    // The strip's pictures, frames, signs and buttons.
    std::vector<uint8_t> StripPixels() { return PixelsIn(kStripArea); }
    // Drags the picker's sticker into the cell of the first box's strip.
    void DropSticker(StickerCell *sticker, int32_t cell) {
        ASSERT_NE(sticker, nullptr);
        const XRect frame = Board()->GetBoxAt(0)->GetMediaBlock()->GetCell(cell)->GetFrameRect();
        Drag(Centre(sticker), XPoint(frame.left + MediaPlayer::kCellWidth / 2,
                                     frame.top + MediaPlayer::kCellHeight / 2));
    }
    // In edit mode: "cat" with the first sticker in the first cell and a painting from the easel
    // in the second.
    void MakeARebusWithAStickerAndAPainting() {
        Press(RebusPane::kEditMode);
        ASSERT_TRUE(Ready());
        Press(RebusPane::kEasel);
        ASSERT_NE(Board()->GetEasel(), nullptr);
        Settle();
        // Pencil strokes across the canvas.
        const XPoint canvas = ArtistEasleCell::kHome;
        for (int32_t line = 0; line < 6; ++line) {
            Drag(canvas + XPoint(10, 10 + 8 * line), canvas + XPoint(110, 30 + 8 * line));
        }
        Board()->GetEasel()->HandleCommand(ArtistEasle::kDone, nullptr);
        Settle();
        ASSERT_EQ(Board()->GetEasel(), nullptr);
        ASSERT_TRUE(Ready());
        Board()->FocusBoxAt(0);
        Type("cat");
        StickerPicker *picker = Board()->GetStickerPicker();
        picker->SelectCategory(0);
        ASSERT_NO_FATAL_FAILURE(DropSticker(picker->GetPageCell(0), 0));
        picker->SelectCategory(picker->GetCategoryCount());
        ASSERT_NO_FATAL_FAILURE(DropSticker(picker->GetPageCell(0), 1));
        MediaBlock *strip = Board()->GetBoxAt(0)->GetMediaBlock();
        ASSERT_TRUE(strip->GetCell(0)->HasItems()) << "the sticker did not land";
        ASSERT_TRUE(strip->GetCell(1)->HasItems()) << "the painting did not land";
        ASSERT_TRUE(Ready());
    }
    // The file dialog now running its loop on the pane.
    template <class D> static D *FileDialog() {
        XAnimationLayer *layer = Rebus()->GetDialogLayer();
        for (int32_t i = 0; i < layer->GetAnimationCount(); ++i) {
            if (auto *dialog = dynamic_cast<D *>(layer->GetAnimationByIndex(i))) {
                return dialog;
            }
        }
        return nullptr;
    }
    // The centre of a cell of the dialog's table (its rectangle in the table's own coordinates).
    static XPoint TableToScreen(CBaseFileDialog &dialog, const XRect &cell) {
        return dialog.GetPosition() + CBaseFileDialog::kTablePosition +
               XPoint((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
    }
    // Steps for the next dialog's loop: a click on its Cancel button, or its OK button.
    void ScriptDialogButton(bool ok) {
        host_.ScriptModal([this, ok] {
            CBaseFileDialog *dialog = FileDialog<CBaseFileDialog>();
            ASSERT_NE(dialog, nullptr);
            XAnimation *button = ok ? dialog->GetOKButton() : dialog->GetCancelButton();
            Click(Centre(button));
        });
    }
    // Steps for the save dialog: the work's thumbnail dragged into the first free cell, then OK.
    void ScriptSaveOK() {
        host_.ScriptModal([this] {
            auto *dialog = FileDialog<CSaveDialog>();
            ASSERT_NE(dialog, nullptr);
            XRect cell;
            dialog->GetTable()->GetCellRect(cell, dialog->GetTable()->FindFirstEmptyCell());
            const XPoint from = Centre(dialog->GetSaveThumbnail());
            const XPoint to = TableToScreen(*dialog, cell);
            Mouse(platform::WM_LBUTTONDOWN, from);
            Mouse(platform::WM_MOUSEMOVE, from + XPoint(5, 5));
            Mouse(platform::WM_MOUSEMOVE, to);
            Mouse(platform::WM_LBUTTONUP, to);
        });
        ScriptDialogButton(true);
    }
    // Steps for the open dialog: the first saved work selected, then OK.
    void ScriptOpenFirst() {
        host_.ScriptModal([this] {
            auto *dialog = FileDialog<COpenDialog>();
            ASSERT_NE(dialog, nullptr);
            XRect cell;
            dialog->GetTable()->GetCellRect(cell, XPoint(0, 0));
            Click(TableToScreen(*dialog, cell));
        });
        ScriptDialogButton(true);
    }

    // How many of the two pictures' pixels differ (pictures of one area).
    static size_t Differing(const std::vector<uint8_t> &a, const std::vector<uint8_t> &b) {
        size_t count = a.size() > b.size() ? a.size() - b.size() : b.size() - a.size();
        for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
            count += a[i] != b[i] ? 1 : 0;
        }
        return count;
    }
    // The boards saved in the child's rebus folder.
    static size_t SavedBoards() {
        const std::filesystem::path folder(
            (GetKidTracker()->GetCurrentUserFolder().GetPath() + XString("/") +
             CTextBuffer(RebusBoardFiles::kRebusFolderText).ToXString())
                .CStr());
        size_t count = 0;
        if (std::filesystem::exists(folder)) {
            for (const auto &entry : std::filesystem::directory_iterator(folder)) {
                count += entry.path().extension() == ".reb" ? 1 : 0;
            }
        }
        return count;
    }

    // The board as its stream holds it: the answer line, the words and the strips' pictures.
    static std::vector<char> BoardStream() {
        XOutHandleStream stream;
        Board()->Write(stream);
        XMemHandle bytes = stream.GetHandle();
        return std::vector<char>(bytes.GetPtr(), bytes.GetPtr() + bytes.GetSize());
    }
    // The answer line, the word boxes and the current box's strip as the screen shows them,
    // taken while the current box's caret is in its shown phase so that the blink does not
    // count.
    std::vector<uint8_t> BoardPixels() {
        EXPECT_TRUE(AdvanceUntil([] {
            const WordBox *box = Board()->GetCurrentBox();
            const CCursor *caret = box != nullptr ? box->GetCaret() : nullptr;
            return caret == nullptr || !caret->IsBlinking() || caret->IsShownPhase();
        }));
        return PixelsIn(kBoardArea);
    }
    // The first box current, as a click on it makes it, with the caret at the end of its word;
    // waits for its strip.
    void BackToTheFirstWord() {
        Board()->SetBlockFades(true);
        Board()->FocusBoxAt(0);
        Board()->SetBlockFades(false);
        ASSERT_NO_FATAL_FAILURE(WaitForTheStrip());
    }
    // To another mode and back to edit mode: the board, as its stream holds it and as the screen
    // shows it, is as it was, the first box current.
    void ExpectTheBoardBackFrom(int32_t modeButton, int32_t mode, const char *frame) {
        const std::vector<char> stream = BoardStream();
        const std::vector<uint8_t> pixels = BoardPixels();
        Press(modeButton);
        ASSERT_EQ(Rebus()->GetMode(), mode);
        EXPECT_NE(Rebus()->GetGame().GetEditSnapshot(), nullptr);
        ASSERT_TRUE(AdvanceUntil([&] { return host_.GetModalStepsLeft() == 0; }));
        ASSERT_TRUE(Ready());
        Press(RebusPane::kEditMode);
        EXPECT_EQ(Rebus()->GetGame().GetEditSnapshot(), nullptr);
        ASSERT_NO_FATAL_FAILURE(WaitForTheStrip());
        Frame(frame);
        EXPECT_EQ(BoardStream(), stream);
        EXPECT_EQ(Board()->GetCurrentBox(), Board()->GetBoxAt(0));
        EXPECT_EQ(Differing(BoardPixels(), pixels), 0u);
    }
    // The current box's strip has opened and shows its pictures.
    void WaitForTheStrip() {
        ASSERT_TRUE(Ready());
        ASSERT_NE(Board()->GetCurrentBox(), nullptr);
        MediaBlock *strip = Board()->GetCurrentBox()->GetMediaBlock();
        ASSERT_TRUE(AdvanceUntil([&] { return strip->GetCell(1)->IsVisible(); }, 5000));
        // The strip's opening runs past the first cell showing.
        host_.Advance(1000);
        ASSERT_TRUE(Ready());
    }

    static constexpr int32_t kScreenWidth = 640;
    // The answer line, both rows of word boxes and the current box's strip.
    static constexpr XRect kBoardArea{100, 15, 640, 240};
    // The strip of the current box: its cells with their signs, frames and buttons.
    static constexpr XRect kStripArea{100, 140, 640, 240};

    size_t Count(int32_t sequence) const {
        return static_cast<size_t>(
            std::count(walk_.sequences.begin(), walk_.sequences.end(), sequence));
    }

    FFarwindApp::ModuleMaker previousMaker_ = nullptr;
    WalkLog walk_;
    std::vector<std::string> debugLog_;
};

TEST_F(RebusWalkTest, FromTheIslandThroughPlayEditAndChallengeAndBack) {
    const std::filesystem::path challenges = tempDir_.Path() / "Challenges";
    CAdultPrefs().SetChallengeFolder(XDirSpec(XString(challenges.string().c_str())));
    ASSERT_NO_FATAL_FAILURE(EnterTheRebus());
    RebusPane *pane = Rebus();
    ASSERT_NE(pane, nullptr);

    // Play mode, the board hidden while the introduction plays.
    EXPECT_EQ(pane->GetMode(), RebusPane::kPlay);
    EXPECT_EQ(walk_.sequences.front(), RebusPane::kPlayIntro);
    EXPECT_FALSE(Board()->GetAnswerLine()->IsVisible());
    EXPECT_FALSE(pane->IsInputEnabled());
    Frame("introduction");
    ASSERT_TRUE(Ready());
    EXPECT_TRUE(Board()->GetAnswerLine()->IsVisible());
    ASSERT_GT(Board()->GetBoxCount(), 0);
    EXPECT_TRUE(Board()->GetBoxAt(0)->IsVisible());
    Frame("rebus");

    // Nothing pressed: one idle prompt ten seconds after the introduction, never a second.
    const size_t before = walk_.sequences.size();
    host_.Advance(9000);
    EXPECT_EQ(walk_.sequences.size(), before);
    ASSERT_TRUE(AdvanceUntil([&] { return walk_.sequences.size() > before; }, 2000));
    EXPECT_TRUE(walk_.sequences[before] == 520072 || walk_.sequences[before] == 520005);
    ASSERT_TRUE(Ready());
    const size_t afterPrompt = walk_.sequences.size();
    host_.Advance(20000);
    EXPECT_EQ(walk_.sequences.size(), afterPrompt);

    // Tab moves to the next box, whose strip fades in.
    if (Board()->GetBoxCount() > 1) {
        Board()->FocusBoxAt(0);
        PressKey(9);
        EXPECT_EQ(Board()->GetCurrentBox(), Board()->GetBoxAt(1));
        EXPECT_TRUE(Board()->GetBoxAt(1)->GetMediaBlock()->IsVisible());
        ASSERT_TRUE(Ready());
    }

    // A wrong word: the check finds nothing right; hints give the caption, then letters.
    Board()->FocusBoxAt(0);
    Type("zq");
    Press(RebusPane::kCheck);
    EXPECT_EQ(Count(520057), 1u);
    Frame("check-feedback");
    ASSERT_TRUE(Ready());
    WordBox *wrong = Board()->GetBoxAt(0);
    for (int hint = 0; hint < 4 && wrong->GetHints().GetFirstLetterHints() == 0; ++hint) {
        Press(RebusPane::kHint);
        ASSERT_TRUE(Ready());
    }
    EXPECT_GT(Board()->GetCaptionHintCount() + wrong->GetHints().GetTries(), 0);
    EXPECT_GT(wrong->GetHints().GetFirstLetterHints(), 0) << "letter hints after the caption";
    // Clear the wrong letters.
    for (int i = 0; i < 20; ++i) {
        PressKey(8);
    }

    // One right word among wrong ones: the feedback points at its box on the pointer animation.
    // A press while the pointer plays stops the feedback; the box still ends solved and the
    // board goes on.
    ASSERT_TRUE(Ready());
    ASSERT_GE(Board()->GetBoxCount(), 2);
    ASSERT_NO_FATAL_FAILURE(TypeAnswer(0));
    Press(RebusPane::kCheck);
    EXPECT_EQ(Count(550001), 1u) << "the pointer goes to the first box";
    ASSERT_TRUE(AdvanceUntil([] { return Rebus()->GetQueuedCount() == 2; }))
        << "the pointer's sequence for the right box plays";
    Click(XPoint(385, 30));
    Settle();
    ASSERT_TRUE(Ready());
    EXPECT_TRUE(Board()->GetBoxAt(0)->IsSolved());
    EXPECT_FALSE(Board()->GetBoxAt(1)->IsSolved());

    // Three rebuses solved in turn.
    for (int32_t index = 0; index < 3; ++index) {
        SCOPED_TRACE("rebus " + std::to_string(index));
        ASSERT_NO_FATAL_FAILURE(SolveTheRebus(index));
    }

    // Challenge with an empty folder: refused, play stays.
    ASSERT_TRUE(Ready());
    const size_t boxesBefore = host_.GetMessageBoxes().size();
    Press(RebusPane::kChallengeMode);
    EXPECT_EQ(pane->GetMode(), RebusPane::kPlay);
    ASSERT_EQ(host_.GetMessageBoxes().size(), boxesBefore + 1);
    EXPECT_EQ(host_.GetMessageBoxes().back(), CTextBuffer(580111).ToXString().CStr());
    EXPECT_EQ(pane->GetButton(RebusPane::kPlayMode)->GetState(), FWButton::kLatched);

    // Play, edit, play: the typed word and the current box come back.
    ASSERT_TRUE(Ready());
    const int32_t current = Board()->GetBoxCount() > 1 ? 1 : 0;
    Board()->FocusBoxAt(current);
    Type("ab");
    const XString typed = Board()->GetBoxAt(current)->GetText().ToXString();
    Press(RebusPane::kEditMode);
    ASSERT_EQ(pane->GetMode(), RebusPane::kEdit);
    EXPECT_EQ(Count(821003), 1u);
    ASSERT_TRUE(Ready());
    Press(RebusPane::kPlayMode);
    ASSERT_EQ(pane->GetMode(), RebusPane::kPlay);
    ASSERT_TRUE(Ready());
    EXPECT_EQ(Board()->GetBoxAt(current)->GetText().ToXString(), typed);
    EXPECT_EQ(Board()->GetCurrentBox(), Board()->GetBoxAt(current));

    // The word list, closed by its Cancel button.
    Press(RebusPane::kWordList);
    ASSERT_NE(Board()->GetWordList(), nullptr);
    Frame("word-list");
    ASSERT_NE(Board()->GetWordList()->GetCancelButton(), nullptr);
    Click(Centre(Board()->GetWordList()->GetCancelButton()));
    Settle();
    ASSERT_TRUE(AdvanceUntil([] { return Board()->GetWordList() == nullptr; }));
    ASSERT_TRUE(Ready());

    // Edit: the easel, a sticker dropped on a typed word, a board saved with a challenge copy.
    Press(RebusPane::kEditMode);
    ASSERT_TRUE(Ready());
    Press(RebusPane::kEasel);
    ASSERT_NE(Board()->GetEasel(), nullptr);
    Settle();
    Frame("easel");
    Board()->GetEasel()->HandleCommand(ArtistEasle::kCancel, nullptr);
    Settle();
    ASSERT_EQ(Board()->GetEasel(), nullptr);
    ASSERT_TRUE(Ready());
    // The picker's label names each category, the child's own too, whole in its box: every
    // pixel of the name's ink drawn, no line wrapped away and no tail cut.
    {
        StickerPicker *picker = Board()->GetStickerPicker();
        for (int32_t category = 0; category <= picker->GetCategoryCount(); ++category) {
            picker->SelectCategory(category);
            CTextBox *label = picker->GetLabel();
            const std::string name(label->GetText().GetChars(), label->GetText().GetLength());
            SCOPED_TRACE(name);
            XPixelMap *shown = label->GetPixelMap();
            ASSERT_NE(shown, nullptr);
            CTextFont font(label->GetFontId(), label->GetFontNumber(), nullptr);
            XPixelMap free(XSize(400, font.GetAscent() + font.GetMaxDescent() + 16));
            const auto inkOf = [](XPixelMap &map, uint8_t clear) {
                XLocker lock(map);
                int32_t ink = 0;
                for (int32_t y = 0; y < map.GetHeight(); ++y) {
                    for (int32_t x = 0; x < map.GetWidth(); ++x) {
                        ink += *map.GetPixelAddress(x, y) != clear ? 1 : 0;
                    }
                }
                return ink;
            };
            {
                XLocker lock(free);
                for (int32_t y = 0; y < free.GetHeight(); ++y) {
                    for (int32_t x = 0; x < free.GetWidth(); ++x) {
                        *free.GetPixelAddress(x, y) = 0;
                    }
                }
                font.SetDestination(&free, XPoint());
                font.SetPen(4, font.GetAscent() + 8);
                font.DrawText(label->GetText(), nullptr);
                font.SetDestination(nullptr, XPoint());
            }
            uint8_t clear = 0;
            {
                XLocker lock(*shown);
                clear = *shown->GetPixelAddress(0, 0);
            }
            EXPECT_EQ(inkOf(*shown, clear), inkOf(free, 0));
            if (category == picker->GetCategoryCount()) {
                // The child's own stickers bring the trash can over the mode sign: it stands
                // clear of the sign's words.
                Frame("sticker-mine");
                XSpriteAnimation *sign = pane->GetModeSign();
                ASSERT_NE(sign, nullptr);
                const XRect words = WordsBox(sign->GetSpriteID()) + sign->GetPosition();
                ASSERT_FALSE(words.IsEmpty()) << "the sign has no words";
                XSpriteAnimation *trash = picker->GetTrash();
                ASSERT_TRUE(trash->IsVisible());
                const XRect can = OpaqueBox(trash->GetSpriteID()) + trash->GetPosition();
                EXPECT_TRUE(words.right <= can.left || can.right <= words.left ||
                            words.bottom <= can.top || can.bottom <= words.top)
                    << "the trash can (" << can.left << ", " << can.top << ")-(" << can.right
                    << ", " << can.bottom << ") covers the sign's words (" << words.left << ", "
                    << words.top << ")-(" << words.right << ", " << words.bottom << ")";
            }
        }
        picker->SelectCategory(0);
        // The category pop-up opens with the current category's row lit, its name showing.
        picker->HandleCommand(StickerPicker::kCategoryCommand, nullptr);
        Settle();
        Frame("sticker-categories");
        picker->HandleCommand(StickerPicker::kPopupCommand, nullptr);
        Settle();
        EXPECT_EQ(picker->GetCurrentCategory(), 0);
    }
    Board()->FocusBoxAt(0);
    Type("cat");
    StickerCell *sticker = Board()->GetStickerPicker()->GetPageCell(0);
    ASSERT_NE(sticker, nullptr);
    MediaCell *target = Board()->GetBoxAt(0)->GetMediaBlock()->GetCell(0);
    ASSERT_NE(target, nullptr);
    const XRect frame = target->GetFrameRect();
    Drag(Centre(sticker), XPoint((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2));
    ASSERT_TRUE(Board()->HasCompleteWord()) << "the sticker did not land";
    walk_.wantCopy = true;
    Press(RebusPane::kSave);
    ASSERT_TRUE(Ready());
    ASSERT_TRUE(std::filesystem::exists(challenges));
    std::string copy;
    for (const auto &entry : std::filesystem::directory_iterator(challenges)) {
        copy = entry.path().string();
    }
    ASSERT_FALSE(copy.empty()) << "no challenge copy";
    // The board printed: one page.
    {
        printtest::TestPrinter printer;
        Press(RebusPane::kPrint);
        ASSERT_TRUE(Ready());
        ASSERT_NE(printer.backend.Last(), nullptr);
        const std::vector<std::string> &calls = printer.backend.Last()->calls;
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "StartPage"), 1);
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "EndDoc"), 1);
        EXPECT_FALSE(printer.backend.Last()->pictures.empty());
    }

    // Challenge: the introduction opens the folder, and the saved board comes up.
    walk_.openPath = copy;
    Press(RebusPane::kChallengeMode);
    ASSERT_EQ(pane->GetMode(), RebusPane::kChallenge);
    ASSERT_TRUE(AdvanceUntil([&] { return !walk_.openFolders.empty(); }));
    ASSERT_TRUE(Ready());
    EXPECT_EQ(std::filesystem::path(walk_.openFolders.back()), challenges);
    ASSERT_TRUE(Board()->HasBoxes());
    EXPECT_EQ(std::string(Board()->GetBoxAt(0)->GetAnswer().ToXString().CStr()), "cat");
    // The first strip fades in.
    ASSERT_TRUE(AdvanceUntil(
        [] { return Board()->GetBoxAt(0)->GetMediaBlock()->GetCell(0)->IsVisible(); }, 5000));
    Frame("challenge");

    // Play again, another level on the grow slide serves its first rebus.
    Press(RebusPane::kPlayMode);
    ASSERT_TRUE(Ready());
    Press(RebusPane::kGrowSlide);
    GrossSlide *slide = pane->GetSlideHolder().Get();
    ASSERT_NE(slide, nullptr);
    Settle();
    slide->SetLevel(2, 1, 1);
    Settle();
    Frame("grow-slide");
    slide->HandleCommand(kGrowSlideChanged, nullptr);
    ASSERT_TRUE(AdvanceUntil([&] { return !pane->GetSlideHolder().IsOpen(); }));
    ASSERT_TRUE(Ready());
    EXPECT_EQ(pane->GetProblemSource()->GetShownLevel(), 3);
    ASSERT_NE(pane->GetProblemSource()->GetCurrentProblem(), nullptr);
    EXPECT_GT(Board()->GetBoxCount(), 0);

    // Home.
    Press(RebusPane::kLeave);
    ASSERT_TRUE(AdvanceUntil([] { return Current() == FFarwindApp::kIslandModule; }));
    EXPECT_EQ(host_.GetMessageBoxes().size(), boxesBefore + 1)
        << "a message box said: " << host_.GetMessageBoxes().back();
    for (const std::string &line : debugLog_) {
        EXPECT_EQ(line.find("Unable to find or load a resource"), std::string::npos) << line;
    }
}

TEST_F(RebusWalkTest, TheControlsOfPlayAndEditModeFitTheScreenAndEachOther) {
    ASSERT_NO_FATAL_FAILURE(EnterTheRebus());
    ASSERT_TRUE(Ready());
    // The pane's own layout puts no control on another in these two modes.
    const std::vector<testsupport::AllowedOverlap> placed = {};
    // The walk starts in play mode.
    for (const int32_t mode : {RebusPane::kPlayMode, RebusPane::kEditMode}) {
        if (mode == RebusPane::kEditMode) {
            Press(mode);
            ASSERT_TRUE(Ready());
        }
        const std::vector<testsupport::PlacedControl> controls = Controls();
        EXPECT_GT(controls.size(), 8u) << mode;
        for (const std::string &fault : testsupport::LayoutFaults(controls, placed)) {
            ADD_FAILURE() << "mode " << mode << ": " << fault;
        }
    }
    // The mode buttons' words, pressed (the mode chosen) as well as not, stand a pixel off the
    // frame (two pixels wide) round their face.
    for (const int32_t mode :
         {RebusPane::kPlayMode, RebusPane::kEditMode, RebusPane::kChallengeMode}) {
        FWButton *button = Rebus()->GetButton(mode);
        ASSERT_NE(button, nullptr) << mode;
        const FWButtonImages &images = button->GetImages();
        for (const int32_t picture : {images.normal, images.pressed, images.dimmed}) {
            EXPECT_EQ(testsupport::FramedFaceFault(picture, 2), "");
        }
    }
}

// A word with tails (g, j, p, q, y) keeps them, and the caret, above the current box's bottom
// line: the line and the frame under it show as they do round an empty box.
TEST_F(RebusWalkTest, AWordsTailsStayAboveItsBoxsLine) {
    ASSERT_NO_FATAL_FAILURE(EnterTheRebus());
    ASSERT_TRUE(Ready());
    Board()->FocusBoxAt(0);
    WordBox *box = Board()->GetBoxAt(0);
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->IsTextEmpty());
    const auto bottomRows = [&] {
        window_.Invalidate(window_.GetClientRect());
        window_.Update();
        const std::vector<uint8_t> screen =
            testsupport::SaveFrame(HARROW_REBUS_FRAMES_DIR, "word-box-tails");
        // The rows of the frame picture from its line down: those under the face's colour.
        XPixelMap frame(WordBox::kActiveFrame);
        XLocker lock(frame);
        const int32_t w = frame.GetWidth();
        const int32_t h = frame.GetHeight();
        const uint8_t face = *frame.GetPixelAddress(w / 2, h / 2);
        int32_t line = h - 1;
        while (line > 0 && *frame.GetPixelAddress(w / 2, line - 1) != face) {
            --line;
        }
        EXPECT_LT(line, h - 1) << "the frame has a line above its bottom edge";
        const XPoint at = WordBox::SlotPoint(0);
        const int32_t width = platform::PaletteDisplay::Instance().GetSurface().width;
        std::vector<uint8_t> rows;
        for (int32_t y = line; y < h; ++y) {
            for (int32_t x = 0; x < w; ++x) {
                rows.push_back(screen.at(static_cast<size_t>((at.y + y) * width + at.x + x)));
            }
        }
        return rows;
    };
    const std::vector<uint8_t> empty = bottomRows();
    Type("gjpqy");
    EXPECT_EQ(std::string(box->GetText().ToXString().CStr()), "gjpqy");
    const std::vector<uint8_t> typed = bottomRows();
    ASSERT_EQ(typed.size(), empty.size());
    size_t inked = 0;
    for (size_t i = 0; i < typed.size(); ++i) {
        inked += typed[i] != empty[i] ? 1 : 0;
    }
    EXPECT_EQ(inked, 0u) << "pixels of the line and the frame under the word";
}

TEST_F(RebusWalkTest, EveryTipNamesTheControlItIsShownFor) {
    ASSERT_NO_FATAL_FAILURE(EnterTheRebus());
    ASSERT_TRUE(Ready());
    // The word (or the thing pictured) that each control shows, by its command.
    const std::map<int32_t, std::string> shows = {
        {RebusPane::kLeave, "exit"},    {RebusPane::kCheck, "check"},
        {RebusPane::kHint, "hint"},     {RebusPane::kGrowSlide, "level"},
        {RebusPane::kHelp, "help"},     {RebusPane::kPrint, "print"},
        {RebusPane::kNew, "new"},       {RebusPane::kSample, "sample"},
        {RebusPane::kSave, "save"},     {RebusPane::kOpen, "open"},
        {RebusPane::kEasel, "paint"},   {RebusPane::kWordList, "words"},
        {RebusPane::kAnswer, "answer"}, {RebusPane::kEditMode, "make"},
        {RebusPane::kPlayMode, "play"}, {RebusPane::kChallengeMode, "challenge"},
    };
    size_t seen = 0;
    for (const int32_t mode : {RebusPane::kPlayMode, RebusPane::kEditMode}) {
        if (mode == RebusPane::kEditMode) {
            Press(mode);
            ASSERT_TRUE(Ready());
        }
        CToolTipManager *tips = Rebus()->GetToolTips();
        ASSERT_NE(tips, nullptr);
        XAnimationLayer *layer = Rebus()->GetAnimationLayer();
        for (int32_t i = 0; i < layer->GetAnimationCount(); ++i) {
            auto *button = dynamic_cast<FWButton *>(layer->GetAnimationByIndex(i));
            const CToolTipRecord *tip = button != nullptr ? tips->GetTipOf(button) : nullptr;
            if (tip == nullptr || shows.count(button->GetCommand()) == 0) {
                continue;
            }
            std::string text = CTextBuffer(tip->textId).ToXString().CStr();
            std::transform(text.begin(), text.end(), text.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            EXPECT_NE(text.find(shows.at(button->GetCommand())), std::string::npos)
                << "the tip " << tip->textId << " \"" << text << "\" of button "
                << button->GetCommand();
            ++seen;
        }
    }
    // Every button of the two modes but challenge's own answer.
    EXPECT_GE(seen, 15u);
}

// SAMPLE puts a sample rebus on the edit board: its sentence in the answer line and its words in
// the boxes, with the sample table's note in none of them.
TEST_F(RebusWalkTest, SampleShowsASentenceAndItsWordsWithoutTheTablesNote) {
    ASSERT_NO_FATAL_FAILURE(EnterTheRebus());
    ASSERT_TRUE(Ready());
    Press(RebusPane::kEditMode);
    ASSERT_TRUE(Ready());
    const auto text = [](CTextBox *box) { return std::string(box->GetText().ToXString().CStr()); };
    for (const auto &[sentence, words] :
         std::vector<std::pair<std::string, std::vector<std::string>>>{
             {"I see a bee.", {"I", "see", "a", "bee"}},
             {"A cat is in my hat.", {"A", "cat", "is", "in", "my", "hat"}},
             {"I ate a cupcake!", {"I", "ate", "a", "cupcake"}}}) {
        Press(RebusPane::kSample);
        ASSERT_TRUE(Ready());
        EXPECT_EQ(text(Board()->GetAnswerLine()), sentence);
        ASSERT_GE(Board()->GetBoxCount(), static_cast<int32_t>(words.size()));
        for (int32_t i = 0; i < Board()->GetBoxCount(); ++i) {
            const size_t n = static_cast<size_t>(i);
            EXPECT_EQ(text(Board()->GetBoxAt(i)), n < words.size() ? words[n] : "")
                << sentence << ", box " << i;
        }
        if (words.size() == 4) {
            Frame(words[3] == "bee" ? "sample-bee" : "sample-cupcake");
        }
    }
}

// HINT on a fresh rebus shows a word over the first picture as the voice says, drawn with the
// screen's next update and not only when something else redraws the strip.
TEST_F(RebusWalkTest, TheFirstHintDrawsACaptionOverThePictures) {
    ASSERT_NO_FATAL_FAILURE(EnterTheRebus());
    ASSERT_TRUE(Ready());
    MediaBlock *block = Board()->GetCurrentBox()->GetMediaBlock();
    ASSERT_GT(block->GetCellCount(), 0);
    window_.Update();
    const std::vector<uint8_t> before = testsupport::ScreenPixels();
    Press(RebusPane::kHint);
    EXPECT_EQ(walk_.sequences.back(), 520029) << "\"Look at the words over the pictures.\"";
    MediaCell *captioned = nullptr;
    for (int32_t i = 0; i < block->GetCellCount() && captioned == nullptr; ++i) {
        captioned = block->GetCell(i)->GetCaptionBox() != nullptr ? block->GetCell(i) : nullptr;
    }
    ASSERT_NE(captioned, nullptr) << "no caption was shown";
    window_.Update();
    const std::vector<uint8_t> after = testsupport::ScreenPixels();
    const XRect caption = captioned->GetCaptionBox()->GetBoundsRect();
    size_t changed = 0;
    for (int32_t y = caption.top; y < caption.bottom; ++y) {
        for (int32_t x = caption.left; x < caption.right; ++x) {
            const size_t at = static_cast<size_t>(y * 640 + x);
            changed += before[at] != after[at] ? 1 : 0;
        }
    }
    EXPECT_GT(changed, static_cast<size_t>(caption.Width() * caption.Height() / 2))
        << "the caption's box is not on the screen";
    Frame("first-hint");
}

// A child's rebus - a sticker and a painting in the first box's strip - stays on the board,
// each picture with its frame, sign and buttons, through the file dialogs: the save dialog
// closed by OK and by Cancel and the open dialog cancelled. A sticker dropped afterwards shows
// its picture, and a second save keeps it. In play, a rebus's strip stays while the word list
// is open and after its OK.
TEST_F(RebusWalkTest, TheBoardKeepsItsPicturesThroughItsDialogs) {
    ASSERT_NO_FATAL_FAILURE(EnterTheRebus());
    ASSERT_TRUE(Ready());
    walk_.realDialogs = true;
    ASSERT_NO_FATAL_FAILURE(MakeARebusWithAStickerAndAPainting());
    const std::vector<uint8_t> board = StripPixels();
    const std::vector<uint8_t> sticker = PixelsIn(CellArea(0));
    Frame("board-before-dialogs");

    struct Case {
        const char *name;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"save, OK",
         [this] {
             ScriptSaveOK();
             Press(RebusPane::kSave);
         }},
        {"save, Cancel",
         [this] {
             ScriptDialogButton(false);
             Press(RebusPane::kSave);
         }},
        {"open, Cancel",
         [this] {
             ScriptDialogButton(false);
             Press(RebusPane::kOpen);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(c.run());
        ASSERT_TRUE(Ready());
        EXPECT_EQ(SavedBoards(), 1u);
        for (const std::string &box : host_.GetMessageBoxes()) {
            ADD_FAILURE() << "a message box said: " << box;
        }
        EXPECT_EQ(host_.GetModalStepsLeft(), 0u);
        EXPECT_EQ(Differing(StripPixels(), board), 0u);
    }
    Frame("board-after-dialogs");

    // The same sticker dropped again draws as the first, and a second save keeps both.
    StickerPicker *picker = Board()->GetStickerPicker();
    picker->SelectCategory(0);
    ASSERT_NO_FATAL_FAILURE(DropSticker(picker->GetPageCell(0), 2));
    ASSERT_TRUE(Ready());
    EXPECT_EQ(Differing(PixelsIn(CellArea(2)), sticker), 0u);
    const std::vector<uint8_t> more = StripPixels();
    ScriptSaveOK();
    Press(RebusPane::kSave);
    ASSERT_TRUE(Ready());
    EXPECT_EQ(SavedBoards(), 2u);
    EXPECT_EQ(Differing(StripPixels(), more), 0u);

    // Play: the rebus's strip stays while the word list is open, and after its OK.
    Press(RebusPane::kPlayMode);
    ASSERT_TRUE(Ready());
    MediaBlock *strip = Board()->GetCurrentBox()->GetMediaBlock();
    ASSERT_TRUE(AdvanceUntil([&] { return strip->GetCell(0)->IsVisible(); }, 5000));
    ASSERT_TRUE(Ready());
    const std::vector<uint8_t> rebus = StripPixels();
    Press(RebusPane::kWordList);
    ASSERT_NE(Board()->GetWordList(), nullptr);
    Settle();
    // The list covers the strip's lower edge: what it leaves uncovered.
    XRect uncovered = kStripArea;
    uncovered.bottom = Board()->GetWordList()->GetBoundsRect().top;
    ASSERT_GE(uncovered.bottom, CellArea(0).bottom);
    const std::vector<uint8_t> above = PixelsIn(uncovered);
    EXPECT_EQ(Differing(above, std::vector<uint8_t>(rebus.begin(),
                                                    rebus.begin() +
                                                        static_cast<std::ptrdiff_t>(above.size()))),
              0u)
        << "while the word list is open";
    Frame("strip-under-word-list");
    Click(Centre(Board()->GetWordList()->GetOkButton()));
    Settle();
    ASSERT_TRUE(AdvanceUntil([] { return Board()->GetWordList() == nullptr; }));
    ASSERT_TRUE(Ready());
    EXPECT_EQ(Differing(StripPixels(), rebus), 0u) << "after the word list's OK";
}

// A saved rebus opened on a fresh pane - the Rebus left and entered again - draws its sticker
// and its painting as they were drawn when it was saved.
TEST_F(RebusWalkTest, ASavedRebusOpensWithItsPictures) {
    ASSERT_NO_FATAL_FAILURE(EnterTheRebus());
    ASSERT_TRUE(Ready());
    walk_.realDialogs = true;
    ASSERT_NO_FATAL_FAILURE(MakeARebusWithAStickerAndAPainting());
    const std::vector<uint8_t> sticker = PixelsIn(CellArea(0));
    const std::vector<uint8_t> painting = PixelsIn(CellArea(1));
    ScriptDialogButton(false);
    Press(RebusPane::kSave);
    ASSERT_TRUE(Ready());
    ScriptSaveOK();
    Press(RebusPane::kSave);
    ASSERT_TRUE(Ready());
    ASSERT_EQ(SavedBoards(), 1u);

    // The game ends and starts again; the child signs in again and goes to the Rebus.
    app_->Finish();
    app_.reset();
    RunPostedCallbacks();
    DeleteKidTracker();
    ReleaseUnusedSprites();
    gIslandSignedIn = 0;
    ASSERT_NO_FATAL_FAILURE(EnterTheRebus());
    ASSERT_TRUE(Ready());
    Press(RebusPane::kEditMode);
    ASSERT_TRUE(Ready());
    const std::vector<uint8_t> empty = PixelsIn(CellArea(0));
    ScriptOpenFirst();
    Press(RebusPane::kOpen);
    ASSERT_TRUE(Ready());
    ASSERT_EQ(std::string(Board()->GetBoxAt(0)->GetText().ToXString().CStr()), "cat");
    MediaBlock *strip = Board()->GetBoxAt(0)->GetMediaBlock();
    // The strip fades in, then shows its cells.
    ASSERT_TRUE(AdvanceUntil([&] { return strip->GetCell(1)->IsVisible(); }, 5000));
    Settle();
    EXPECT_NE(Differing(PixelsIn(CellArea(0)), empty), 0u);
    EXPECT_EQ(Differing(PixelsIn(CellArea(0)), sticker), 0u);
    EXPECT_EQ(Differing(PixelsIn(CellArea(1)), painting), 0u);
    Frame("opened-rebus");
}

// A rebus being made - an answer line, a typed word, a sticker and a painting - is still on the
// board, unsaved, when the child goes to play or challenge and comes back; a rebus saved and
// opened again comes back as it was opened.
TEST_F(RebusWalkTest, TheRebusBeingMadeComesBackFromPlayAndChallenge) {
    const std::filesystem::path challenges = tempDir_.Path() / "Challenges";
    CAdultPrefs().SetChallengeFolder(XDirSpec(XString(challenges.string().c_str())));
    ASSERT_NO_FATAL_FAILURE(EnterTheRebus());
    ASSERT_TRUE(Ready());
    walk_.realDialogs = true;
    ASSERT_NO_FATAL_FAILURE(MakeARebusWithAStickerAndAPainting());
    Click(Centre(Board()->GetAnswerLine()));
    Type("my cat");
    Board()->FocusBoxAt(1);
    Type("sat");
    ASSERT_NO_FATAL_FAILURE(BackToTheFirstWord());
    ASSERT_EQ(std::string(Board()->GetAnswerLine()->GetText().ToXString().CStr()), "my cat");

    // Away to play and back, nothing saved.
    Frame("make-before-play");
    ASSERT_NO_FATAL_FAILURE(
        ExpectTheBoardBackFrom(RebusPane::kPlayMode, RebusPane::kPlay, "make-after-play"));
    EXPECT_EQ(SavedBoards(), 0u);

    // Saved (with its challenge copy), then changed: challenge mode and back keeps the change.
    // The challenge's first board is not chosen: its open dialog is cancelled.
    ScriptSaveOK();
    Press(RebusPane::kSave);
    ASSERT_TRUE(Ready());
    ASSERT_EQ(SavedBoards(), 1u);
    Board()->FocusBoxAt(2);
    Type("hat");
    ASSERT_NO_FATAL_FAILURE(BackToTheFirstWord());
    ScriptDialogButton(false);
    ASSERT_NO_FATAL_FAILURE(ExpectTheBoardBackFrom(RebusPane::kChallengeMode, RebusPane::kChallenge,
                                                   "make-after-challenge"));
    EXPECT_EQ(SavedBoards(), 1u);

    // A new board, the saved one opened, to play and back: the opened board, from the same file
    // (an edit board keeps none).
    Press(RebusPane::kNew);
    ASSERT_TRUE(Ready());
    ScriptOpenFirst();
    Press(RebusPane::kOpen);
    ASSERT_NO_FATAL_FAILURE(WaitForTheStrip());
    ASSERT_EQ(std::string(Board()->GetBoxAt(1)->GetText().ToXString().CStr()), "sat");
    ASSERT_EQ(std::string(Board()->GetBoxAt(2)->GetText().ToXString().CStr()), "");
    ASSERT_NO_FATAL_FAILURE(BackToTheFirstWord());
    const XFileSpec *file = Board()->GetFiles().GetFile();
    const std::string opened = file != nullptr ? file->GetPath().CStr() : "";
    ASSERT_NO_FATAL_FAILURE(
        ExpectTheBoardBackFrom(RebusPane::kPlayMode, RebusPane::kPlay, "opened-after-play"));
    file = Board()->GetFiles().GetFile();
    EXPECT_EQ(file != nullptr ? file->GetPath().CStr() : "", opened);
    for (const std::string &box : host_.GetMessageBoxes()) {
        ADD_FAILURE() << "a message box said: " << box;
    }

    // Leaving the activity still lets the unsaved board go: the Rebus entered again shows a
    // blank board in edit mode.
    Press(RebusPane::kLeave);
    ASSERT_TRUE(AdvanceUntil([] { return Current() == FFarwindApp::kIslandModule; }));
    ASSERT_NO_FATAL_FAILURE(GoToTheRebus());
    ASSERT_TRUE(Ready());
    Press(RebusPane::kEditMode);
    ASSERT_TRUE(Ready());
    EXPECT_FALSE(Board()->HasContent());
}

} // namespace

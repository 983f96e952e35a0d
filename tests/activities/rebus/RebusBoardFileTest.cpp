// The rebus board's files: the board stream, 'REB ' resources, saving and opening board files
// through the file dialogs, and the snapshots the pane keeps of a board.

#include "framework/core/FourCharCode.h"
#include "platform/HeadlessHost.h"
#include "tests/activities/rebus/RebusBoardScene.h"
#include "tests/framework/media/PixelMapTestSupport.h"
#include "text/ModulePalette.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace {

using namespace rebusboardtest;

constexpr int32_t kPuzzle = 504500;
constexpr uint32_t kBoardType = MakeFourCharCode("REB ");

// The fixture builds board files and streams byte by byte, reads saved files back without the
// board's own reader, and makes the edited board that the saving tests start from. The pane stands
// in for the dialogs: a test sets the name or path to be chosen, and the pane records what it was
// asked and each switch of the buttons.
class RebusBoardFileTest : public RebusBoardScene {
protected:
    static std::string Bytes(const XMemHandle &handle) {
        // The size is given because a board stream holds zero bytes, at which a plain C string
        // would end.
        return std::string(handle.GetPtr(), static_cast<size_t>(handle.GetSize()));
    }
    // A board file (stream header, 'FIHd' header, body) in the folder.
    fs::path WriteBoard(const fs::path &folder, const std::string &name, const std::string &answer,
                        const std::vector<Word> &words, size_t cut = 0) {
        std::string bytes = Bytes(Stream(answer, words, RebusBoard::kBoardMagic, true));
        // Drops the last cut bytes. With cut 0 the erase starts at the end and removes nothing;
        // the minimum keeps the unsigned subtraction from wrapping when cut is larger than the
        // stream.
        bytes.erase(bytes.size() - std::min(cut, bytes.size()));
        fs::create_directories(folder);
        // The temporary stream closes at the end of this statement, so the file is complete before
        // its path is returned.
        std::ofstream(folder / name, std::ios::binary) << bytes;
        return folder / name;
    }
    std::vector<std::string> Messages() const { return host_.GetMessageBoxes(); }
    bool StripHasPicture(int32_t i) const {
        // Asks board_, not a board passed in, so it speaks of the board the test is working on
        // now.
        return board_->GetBoxAt(i)->GetMediaBlock()->HasItems();
    }
    // The answer and the record count of a saved board.
    static std::pair<std::string, int32_t> SavedBody(const fs::path &file) {
        XInFileStream in(XFileSpec(XString(file.c_str())), false);
        // Moves past the headers; the magic number, the answer and the record count must then be
        // read in this order.
        ReadThumbnail(in);
        EXPECT_EQ(in.ReadLong(), RebusBoard::kBoardMagic);
        XString answer;
        in >> answer;
        return {answer.CStr(), in.ReadLong()};
    }
    static std::string FileBytes(const fs::path &file) {
        std::ifstream in(file, std::ios::binary);
        // A file that cannot be opened gives an empty string, so a test that compares two files
        // should first make sure they exist.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // A new edit board: "the sun" over "sun" with a picture and "hat" without one.
    RebusBoard &EditedBoard() {
        // Box 0 gets both word and picture, box 1 a word only, and the other six stay blank. That
        // is enough to tell what an edit board keeps from what a challenge board keeps.
        RebusBoard &board = Make(kRebusEditMode);
        board.StartNewBoard();
        board.GetAnswerLine()->SetText(CTextBuffer("the sun"));
        board.GetBoxAt(0)->SetWordText(CTextBuffer("sun"));
        board.GetBoxAt(0)->GetMediaBlock()->GetCell(0)->SetItem(kPicture, nullptr, true);
        board.GetBoxAt(1)->SetWordText(CTextBuffer("hat"));
        return board;
    }
};

TEST_F(RebusBoardFileTest, ThreeRecordsGiveEightEditBoxesOrThePictureBoxesInPlay) {
    struct Case {
        int32_t mode;
        std::vector<std::string> answers;
        std::vector<std::string> texts;
    };
    // An edit board shows its words and fills up to eight boxes with blanks. The other modes drop
    // "hat", which has no picture, and leave the texts empty for the child to type.
    const Case cases[] = {
        {kRebusEditMode,
         {"sun", "hat", "cat", "", "", "", "", ""},
         {"sun", "hat", "cat", "", "", "", "", ""}},
        {kRebusPlayMode, {"sun", "cat"}, {"", ""}},
        {kRebusChallengeMode, {"sun", "cat"}, {"", ""}},
    };
    const XMemHandle stream =
        Stream("a sun hat cat", {{"sun", true}, {"hat", false}, {"cat", true}});
    for (const Case &c : cases) {
        RebusBoard &board = Make(c.mode);
        ASSERT_EQ(ReadInto(board, stream), "");
        EXPECT_EQ(Text(*board.GetAnswerLine()), "a sun hat cat");
        EXPECT_EQ(Answers(), c.answers) << "mode " << c.mode;
        EXPECT_EQ(Texts(), c.texts) << "mode " << c.mode;
        // In play "cat" is the third record but the second box kept, so it must sit in slot 1, not
        // 2.
        for (int32_t i = 0; i < board.GetBoxCount(); ++i) {
            EXPECT_EQ(board.GetBoxAt(i)->GetSlot(), i) << "the kept boxes close up";
        }
        EXPECT_EQ(board.GetCurrentBox(), board.GetBoxAt(0));
        EXPECT_TRUE(board.GetBoxAt(0)->GetMediaBlock()->IsVisible());
    }
}

TEST_F(RebusBoardFileTest, AStreamThatIsNoBoardChangesNothing) {
    // Well formed but for its magic number, so nothing else can be the reason for refusing it.
    const XMemHandle wrong = Stream("other", {{"dog", true}}, 500031);
    RebusBoard &board = Board(kRebusPlayMode, {"sun", "hat"}, "the sun");
    // Kept to show that the very same box survives, not a new one with the same word.
    WordBox *first = board.GetBoxAt(0);
    // The refusal reaches the child as a message box; the read itself reports no error.
    EXPECT_EQ(ReadInto(board, wrong), "");
    EXPECT_EQ(Messages(), std::vector<std::string>{"That is not a rebus."});
    EXPECT_EQ(board.GetBoxAt(0), first);
    EXPECT_EQ(Answers(), (std::vector<std::string>{"sun", "hat"}));
    EXPECT_EQ(Text(*board.GetAnswerLine()), "the sun");
}

TEST_F(RebusBoardFileTest, RecordsPastTheEighthAreReadAndDropped) {
    std::vector<Word> nine;
    // The words run from "w0" to "w8", so the last one kept must be "w7".
    for (int i = 0; i < 9; ++i) {
        nine.push_back({"w" + std::to_string(i), true});
    }
    const XMemHandle stream = Stream("nine", nine);
    for (int32_t mode : {kRebusEditMode, kRebusPlayMode}) {
        RebusBoard &board = Make(mode);
        // Read through a stream of the test's own, so that its position can be asked for
        // afterwards. Stopping after eight records would leave it short of the end.
        XInHandleStream in(stream);
        board.Read(in);
        EXPECT_TRUE(in.AtEnd()) << "the ninth record was read";
        ASSERT_EQ(board.GetBoxCount(), 8);
        EXPECT_EQ(Answers().back(), "w7");
        EXPECT_EQ(board.GetBoxAt(7)->GetSlot(), 7);
    }
}

TEST_F(RebusBoardFileTest, PuzzleResourcesWithOrWithoutFileInfoAndCut) {
    const std::vector<Word> words{{"sun", true}, {"hat", true}, {"cat", true}};
    struct Case {
        const char *name;
        bool fileInfo;
        size_t cut;
        std::vector<std::string> answers;
    };
    // Ten bytes off the end damage only the last record, so "sun" and "hat" stay and "cat" is
    // lost.
    const Case cases[] = {
        {"with 'FIHd'", true, 0, {"sun", "hat", "cat"}},
        {"without 'FIHd'", false, 0, {"sun", "hat", "cat"}},
        {"a cut record", false, 10, {"sun", "hat"}},
    };
    for (const Case &c : cases) {
        std::string bytes = Bytes(Stream("three", words, RebusBoard::kBoardMagic, c.fileInfo));
        bytes.erase(bytes.size() - std::min(c.cut, bytes.size()));
        // Each round puts its bytes under the same resource number, in place of the round before.
        fetcher_->Put(kBoardType, kPuzzle, bytes);
        RebusBoard &board = Make(kRebusPlayMode);
        board.LoadPuzzle(kPuzzle);
        EXPECT_EQ(Answers(), c.answers) << c.name;
        EXPECT_EQ(Text(*board.GetAnswerLine()), "three") << c.name;
        EXPECT_EQ(board.GetResultFlag(), 1) << c.name;
        EXPECT_TRUE(regions_->IsActive()) << c.name;
        // Even the cut resource loads without a message: the child gets the boxes that could be
        // read.
        EXPECT_TRUE(Messages().empty()) << c.name;

        // The same bytes go straight to Read() to show where the failure is caught: Read() throws
        // on the cut record, and LoadPuzzle() keeps that from its caller.
        XMemHandle handle(static_cast<int32_t>(bytes.size()));
        std::memcpy(handle.GetPtr(), bytes.data(), bytes.size());
        XInHandleStream direct(handle);
        if (c.fileInfo) {
            // Read() starts at the board's magic number, so the file info has to be taken off
            // first.
            ReadThumbnail(direct);
        }
        if (c.cut != 0) {
            EXPECT_ANY_THROW(Make(kRebusPlayMode).Read(direct)) << "Read lets it through";
        }
    }
    RebusBoard &board = Make(kRebusPlayMode);
    // A missing resource leaves the board without boxes and does not throw.
    board.LoadPuzzle(kPuzzle + 1); // no such resource
    EXPECT_FALSE(board.HasBoxes());
}

TEST_F(RebusBoardFileTest, SavedBoardOpensAsItWas) {
    RebusBoard &board = EditedBoard();
    pane_->saveName = "Mine.reb";
    EXPECT_EQ(board.GetFiles().Save(), 1);
    EXPECT_EQ(fs::path(pane_->saveFolder.GetPath().CStr()), RebusFolder());
    EXPECT_EQ(pane_->saveArgs,
              (std::vector<uint32_t>{MakeFourCharCode("FrWd"), MakeFourCharCode("RebF"), 504040}));
    EXPECT_EQ(pane_->saveNames, "Rebus.reb");
    // Recorded while the dialog is up: the buttons are already off by then. The next check shows
    // them off first and on again after.
    EXPECT_EQ(pane_->buttonsDuringDialog, std::vector<bool>{false});
    EXPECT_EQ(pane_->buttons, (std::vector<bool>{false, true}));
    EXPECT_TRUE(regions_->IsActive());
    EXPECT_EQ(FilesIn(RebusFolder()), std::vector<std::string>{"Mine.reb"});
    // Eight records although only two boxes hold anything: blank boxes are written too.
    EXPECT_EQ(SavedBody(RebusFolder() / "Mine.reb"), std::make_pair(std::string("the sun"), 8))
        << "an edit board saves all eight";

    // The thumbnail: white, box 0's strip in its top eight rows.
    XPixelMap &thumbnail = *pane_->saveThumbnail;
    ASSERT_EQ(thumbnail.GetSize(), XSize(64, 64));
    const uint8_t white = FindNearestPaletteIndex(255, 255, 255, 9, 247);
    int32_t picture = 0;
    for (int32_t y = 0; y < 64; ++y) {
        for (int32_t x = 0; x < 64; ++x) {
            const uint8_t p = pixeltest::PixelAt(thumbnail, x, y);
            if (y >= 8) {
                // Only box 0 has a picture, so the 56 rows below its strip must be blank. The
                // assertion stops at the first wrong pixel; an expectation could report 56 * 64 =
                // 3584 of them.
                ASSERT_EQ(p, white) << x << ", " << y;
            }
            picture += p == 101 ? 1 : 0;
        }
    }
    EXPECT_GT(picture, 0) << "the first strip's picture";

    // Opens the file just saved, in a new board, so that nothing can be left over from the old
    // one.
    pane_->openPath = (RebusFolder() / "Mine.reb").string();
    RebusBoard &opened = Make(kRebusEditMode);
    EXPECT_EQ(opened.GetFiles().Open(nullptr), 1);
    EXPECT_EQ(fs::path(pane_->openFolder.GetPath().CStr()), RebusFolder());
    EXPECT_FALSE(pane_->openReceiver) << "an edit board keeps no file";
    EXPECT_FALSE(pane_->openTrash);
    // Opening does not tie an edit board to the file, in contrast to the challenge board below.
    EXPECT_EQ(opened.GetFiles().GetFile(), nullptr);
    EXPECT_EQ(Text(*opened.GetAnswerLine()), "the sun");
    EXPECT_EQ(Texts(), (std::vector<std::string>{"sun", "hat", "", "", "", "", "", ""}));
    EXPECT_TRUE(StripHasPicture(0));
    EXPECT_FALSE(StripHasPicture(1));

    // A challenge board opens from the challenge folder, keeps the file and may throw works
    // away.
    pane_->buttons.clear();
    // The same file now gives a single box: "hat" has no picture, and the blank boxes have none
    // either.
    RebusBoard &challenge = Make(kRebusChallengeMode);
    EXPECT_EQ(challenge.GetFiles().Open(nullptr), 1);
    EXPECT_EQ(fs::path(pane_->openFolder.GetPath().CStr()), ChallengeFolder());
    EXPECT_TRUE(pane_->openTrash);
    ASSERT_NE(challenge.GetFiles().GetFile(), nullptr);
    EXPECT_EQ(std::string(challenge.GetFiles().GetFile()->GetPath().CStr()), pane_->openPath);
    EXPECT_EQ(Answers(), std::vector<std::string>{"sun"});
    EXPECT_EQ(pane_->challengeButtons, (std::vector<bool>{false, true}));
    EXPECT_EQ(pane_->buttons, (std::vector<bool>{false, true}));

    pane_->openPath.clear(); // the child cancels: the board stays
    // Cancelling gives 0, and the board opened before is still there.
    EXPECT_EQ(challenge.GetFiles().Open(nullptr), 0);
    EXPECT_EQ(Answers(), std::vector<std::string>{"sun"});
}

TEST_F(RebusBoardFileTest, ChallengeCopyOnlyForABoxWithWordAndPicture) {
    RebusBoard &board = Make(kRebusEditMode);
    board.StartNewBoard();
    // Box 0 has a word without a picture and box 1 a picture without a word. The board as a whole
    // has both, but no single box does, so no copy is offered even though the child would want
    // one.
    board.GetBoxAt(0)->SetWordText(CTextBuffer("hat"));
    board.GetBoxAt(1)->GetMediaBlock()->GetCell(0)->SetItem(kPicture, nullptr, true);
    pane_->saveName = "Hat.reb";
    pane_->wantCopy = true;
    EXPECT_EQ(board.GetFiles().Save(), 1);
    EXPECT_FALSE(pane_->copyOffered);
    EXPECT_TRUE(FilesIn(ChallengeFolder()).empty());

    // Completes box 1, which is all that changes before the second save.
    board.GetBoxAt(1)->SetWordText(CTextBuffer("sun"));
    pane_->saveName = "Sun.reb";
    EXPECT_EQ(board.GetFiles().Save(), 1);
    EXPECT_TRUE(pane_->copyOffered);
    // Proves that the copy exists before the bytes are compared.
    EXPECT_EQ(FilesIn(ChallengeFolder()), std::vector<std::string>{"Sun.reb"});
    EXPECT_EQ(FileBytes(ChallengeFolder() / "Sun.reb"), FileBytes(RebusFolder() / "Sun.reb"));
}

TEST_F(RebusBoardFileTest, FailedSaveLeavesNoFileAndGivesTheButtonsBack) {
    RebusBoard &board = EditedBoard();
    pane_->saveName = "Mine.reb";
    // The child wants the copy, so its absence below comes from the failed save and not from a
    // refusal.
    pane_->wantCopy = true;
    pane_->failBody = true;
    EXPECT_EQ(board.GetFiles().Save(), 0);
    // The folder must be quite empty: neither a half-written board nor a temporary file may stay
    // behind.
    EXPECT_TRUE(FilesIn(RebusFolder()).empty()) << "no new file, no temporary left";
    EXPECT_TRUE(FilesIn(ChallengeFolder()).empty()) << "and no challenge copy";
    EXPECT_EQ(Messages(), std::vector<std::string>{"The disk is full."});
    EXPECT_EQ(pane_->buttons, (std::vector<bool>{false, true}));
    EXPECT_TRUE(regions_->IsActive());

    pane_->saveName.clear(); // the child cancels
    // Cleared so that the list holds only the switches of the cancelled save.
    pane_->buttons.clear();
    EXPECT_EQ(board.GetFiles().Save(), 0);
    EXPECT_EQ(pane_->buttons, (std::vector<bool>{false, true}));
}

TEST_F(RebusBoardFileTest, DamagedFileFromTheOpenDialogGivesTheButtonsBackAndGoesOn) {
    pane_->openPath = WriteBoard(ChallengeFolder(), "Cut.reb", "cut", {{"sun", true}}, 10).string();
    RebusBoard &board = Make(kRebusChallengeMode);
    // The error leaves Open(), yet the buttons and regions must be back by the time it gets out.
    EXPECT_ANY_THROW(board.GetFiles().Open(nullptr));
    EXPECT_EQ(pane_->buttons, (std::vector<bool>{false, true}));
    // Off and still off, unlike the off and on of a good file: no board was loaded that they could
    // serve.
    EXPECT_EQ(pane_->challengeButtons, (std::vector<bool>{false, false}));
    EXPECT_TRUE(regions_->IsActive());
}

TEST_F(RebusBoardFileTest, OpeningAGivenFileOnlyInChallengeMode) {
    const fs::path sun = WriteBoard(ChallengeFolder(), "Sun.reb", "sun", {{"sun", true}});
    const fs::path cut = WriteBoard(ChallengeFolder(), "Cut.reb", "cut", {{"hat", true}}, 10);
    const XFileSpec sunSpec(XString(sun.c_str()));
    const XFileSpec cutSpec(XString(cut.c_str()));
    const XFileSpec goneSpec(XString((ChallengeFolder() / "Gone.reb").c_str()));

    // In these modes a given file is refused before anything is read: no file is kept and no boxes
    // are made.
    for (int32_t mode : {kRebusEditMode, kRebusPlayMode}) {
        RebusBoard &board = Make(mode);
        EXPECT_EQ(board.GetFiles().Open(&sunSpec), 0) << "mode " << mode;
        EXPECT_EQ(board.GetFiles().GetFile(), nullptr);
        EXPECT_FALSE(board.HasBoxes());
    }
    RebusBoard &board = Make(kRebusChallengeMode);
    EXPECT_EQ(board.GetFiles().Open(&sunSpec), 1);
    ASSERT_NE(board.GetFiles().GetFile(), nullptr);
    EXPECT_EQ(*board.GetFiles().GetFile(), sunSpec);
    EXPECT_EQ(Answers(), std::vector<std::string>{"sun"});
    // A missing file and a damaged one both give 0 here. Nothing is thrown and no message appears,
    // whereas the same damage chosen in the dialog throws.
    EXPECT_EQ(board.GetFiles().Open(&goneSpec), 0);
    EXPECT_EQ(board.GetFiles().Open(&cutSpec), 0);
    // Only a successful open may replace the remembered file, so two failures later it is still
    // the first.
    EXPECT_EQ(*board.GetFiles().GetFile(), sunSpec) << "the file stays as it was";
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(pane_->buttons.back(), true);
}

TEST_F(RebusBoardFileTest, SnapshotBringsBackTheCurrentBoxAndTheTypedWords) {
    RebusBoard &board = Board(kRebusPlayMode, {"sun", "hat", "cat"});
    board.GetBoxAt(1)->SetWordText(CTextBuffer("ha"));
    board.FocusBoxAt(2);
    // The snapshot is held by the test and must outlast the board it came from, as the next board
    // is built before it is used.
    const std::unique_ptr<RebusBoardState> state = board.GetFiles().TakeSnapshot();
    EXPECT_EQ(state->currentBox, 2);
    EXPECT_EQ(state->hasFile, 0);
    // One state for each box, the empty ones included, so that states and boxes match by index.
    EXPECT_EQ(state->boxStates.size(), 3u);

    RebusBoard &again = Board(kRebusPlayMode, {"sun", "hat", "cat"});
    // A new board starts at box 0, so the focus on box 2 below can only come from the snapshot.
    EXPECT_EQ(again.GetCurrentBox(), again.GetBoxAt(0));
    again.GetFiles().RestoreSnapshot(state.get());
    EXPECT_EQ(again.GetCurrentBox(), again.GetBoxAt(2));
    EXPECT_EQ(Texts(), (std::vector<std::string>{"", "ha", ""}));
    // No snapshot means no change: the focus restored before stays on box 2.
    again.GetFiles().RestoreSnapshot(nullptr);
    EXPECT_EQ(again.GetCurrentBox(), again.GetBoxAt(2));
}

TEST_F(RebusBoardFileTest, SnapshotWhoseFileIsGoneRestoresItsBoxes) {
    const fs::path file = WriteBoard(ChallengeFolder(), "Two.reb", "two", {{"sun"}, {"hat"}});
    const XFileSpec boardFile(XString(file.c_str()));
    RebusBoard &board = Make(kRebusChallengeMode);
    ASSERT_EQ(board.GetFiles().Open(&boardFile), 1);
    board.GetBoxAt(0)->SetWordText(CTextBuffer("su"));
    board.FocusBoxAt(1);
    const std::unique_ptr<RebusBoardState> state = board.GetFiles().TakeSnapshot();
    // The board came from a file, so the snapshot notes which one and can open it again.
    EXPECT_EQ(state->hasFile, 1);
    EXPECT_EQ(state->file, boardFile);

    // While the file is there the board comes back from it, the words over it.
    RebusBoard &back = Make(kRebusChallengeMode);
    // This board has no boxes yet. Restoring first opens the file to get "sun" and "hat", then
    // lays the typed "su" and the focus over them.
    back.GetFiles().RestoreSnapshot(state.get());
    EXPECT_EQ(Answers(), (std::vector<std::string>{"sun", "hat"}));
    EXPECT_EQ(Texts(), (std::vector<std::string>{"su", ""}));
    EXPECT_EQ(back.GetCurrentBox(), back.GetBoxAt(1));

    fs::remove(file);
    // Different words and one box more, to show that the board already there is kept once the file
    // cannot be opened.
    RebusBoard &other = Board(kRebusChallengeMode, {"dog", "pig", "cow"});
    other.GetFiles().RestoreSnapshot(state.get());
    EXPECT_EQ(Answers(), (std::vector<std::string>{"dog", "pig", "cow"}));
    // The two saved states go to the first two boxes by position, whatever their answers: "su"
    // lands in the box for "dog". The third box has no state and stays empty.
    EXPECT_EQ(Texts(), (std::vector<std::string>{"su", "", ""}));
    EXPECT_EQ(other.GetCurrentBox(), other.GetBoxAt(1));
    // The snapshot names a file, but as it could not be opened the board must not claim it.
    EXPECT_EQ(other.GetFiles().GetFile(), nullptr);
}

// An edit board comes from no problem or file: its snapshot keeps the whole board, which comes
// back over the blank board of a new edit mode; the play board's keeps only what lies over its
// problem.
TEST_F(RebusBoardFileTest, EditSnapshotBringsBackTheWholeBoard) {
    RebusBoard &board = EditedBoard();
    board.FocusBoxAt(1);
    const std::unique_ptr<RebusBoardState> state = board.GetFiles().TakeSnapshot();
    // The size alone tells whether a whole board was stored; for the play board at the end it is
    // 0.
    EXPECT_GT(state->board.GetSize(), 0);

    RebusBoard &back = Make(kRebusEditMode);
    // Blank boxes come first, as in a newly opened edit mode, and the stored board then replaces
    // them.
    back.StartNewBoard();
    back.GetFiles().RestoreSnapshot(state.get());
    EXPECT_EQ(std::string(back.GetAnswerLine()->GetText().ToXString().CStr()), "the sun");
    EXPECT_EQ(Texts(), (std::vector<std::string>{"sun", "hat", "", "", "", "", "", ""}));
    EXPECT_TRUE(StripHasPicture(0));
    // The picture comes back only where there was one; "hat" still has none.
    EXPECT_FALSE(StripHasPicture(1));
    EXPECT_EQ(back.GetCurrentBox(), back.GetBoxAt(1));
    EXPECT_TRUE(Messages().empty());

    RebusBoard &play = Board(kRebusPlayMode, {"sun", "hat"});
    EXPECT_EQ(play.GetFiles().TakeSnapshot()->board.GetSize(), 0);
}

} // namespace

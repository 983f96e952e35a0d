/*
 * Plays a child's use of the save and open dialogs and checks what the runners answer, which
 * message boxes they show and what is left on disk. The script of a test stands above the Save or
 * Open call that it acts on, and the checks of the outcome stand below it. Cancel, the trash and a
 * failure all answer null, so the tests tell them apart by the files and the boxes. Several tests
 * also check that the adult switch is refused while a dialog is up and allowed again afterwards,
 * however the dialog ended.
 */
#include "activities/services/files/FileDialogRunners.h"

#include "activities/services/files/COpenDialog.h"
#include "activities/services/files/CThumbnailTable.h"
#include "activities/services/files/CTrashCan.h"
#include "activities/services/files/SavedWorkHeader.h"
#include "framework/controls/XADButton.h"
#include "framework/controls/XTextBoxAnimation.h"
#include "framework/core/XException.h"
#include "framework/core/XInFileStream.h"
#include "framework/core/XOutFileStream.h"
#include "framework/media/XPixelMap.h"
#include "tests/activities/services/FileDialogRunnerScene.h"
#include "tests/support/CurrentLayer.h"

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace runnertest;

// An activity's own save dialog that always wants the challenge copy.
class CopyWantingDialog : public CSaveDialog {
public:
    using CSaveDialog::CSaveDialog;
    // The class also serves as a marker: finding a CopyWantingDialog in the layer proves that the
    // caller's maker was used.
    bool WantsChallengeCopy() const override { return true; }
};

using FileDialogRunnersTest = FileDialogRunnerScene;

TEST_F(FileDialogRunnersTest, SavingWritesTheHeaderAndHandsTheStreamForTheBody) {
    EXPECT_TRUE(AdultSwitchAllowed());
    Step([&] {
        EXPECT_FALSE(AdultSwitchAllowed());
        EXPECT_FALSE(OKActive()); // the work is in no cell yet
    });
    SaveInto({1, 0});
    auto out = Save();
    ASSERT_NE(out, nullptr);
    EXPECT_TRUE(AdultSwitchAllowed());
    // The runner has already written the header, so the caller adds only the body.
    out->Write("BODY", 4);
    out->Close();
    // The stream is closed and released before the file is read back, so that all of it is on
    // disk.
    out.reset();
    std::string body;
    const SFileInfo info = HeaderOf(PathOf("abc.reb"), &body);
    EXPECT_EQ(S(info.title), "abc");
    EXPECT_EQ(S(info.author), "Kim");
    EXPECT_EQ(info.position, XPoint(1, 0));
    EXPECT_EQ(body, "BODY");
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(FileDialogRunnersTest, NamesBecomeLegalAndUniqueWhileTheTitleIsKept) {
    struct Case {
        const char *typed;
        const char *file;
        const char *title;
    };
    PutWork("works/abc.reb", {0, 0}, "old", 91);
    // With nothing typed the name stays "abc", and as abc.reb exists the file becomes abc2.reb. In
    // "a/b:c" the slash and the colon become dashes in the file name. The header keeps the title
    // as the child gave it in both cases.
    for (const Case &c : {Case{"", "abc2.reb", "abc"}, Case{"a/b:c", "a-b-c.reb", "a/b:c"}}) {
        SCOPED_TRACE(c.file);
        SaveInto({3, 2}, c.typed);
        auto out = Save();
        ASSERT_NE(out, nullptr);
        out.reset();
        ASSERT_TRUE(std::filesystem::exists(PathOf(c.file)));
        EXPECT_EQ(S(HeaderOf(PathOf(c.file)).title), c.title);
        // The second case has to start from the same folder, with only abc.reb in it.
        std::filesystem::remove(PathOf(c.file));
    }
}

TEST_F(FileDialogRunnersTest, ANameOfSpacesKeepsOKInactiveAndCancelSavesNothing) {
    Step([&] { Drag(kWorkThumbnail, CellCentre({0, 0})); });
    Step([&] {
        EXPECT_TRUE(OKActive());
        // The spaces replace the offered name rather than follow it; "abc" with spaces after it
        // would still count as a name and keep OK active.
        Type("   ");
    });
    Step([&] {
        EXPECT_FALSE(OKActive());
        Key(platform::VK_RETURN); // the default button is inactive too
    });
    Step([&] { Click(kCancel); });
    EXPECT_EQ(Save(), nullptr);
    EXPECT_TRUE(std::filesystem::is_empty(dir_.Path() / "works"));
}

TEST_F(FileDialogRunnersTest, TheCursorIsAnIBeamOverTheNameBoxAndAnArrowElsewhere) {
    const auto pointAt = [&](XPoint p) {
        Step([=, this] {
            host_.SetMousePosition(p.x, p.y);
            // The dialog looks at the mouse only from time to time, so the step waits one check
            // period, and the cursor is read in the step after it.
            host_.Wait(CBaseFileDialog::kCursorCheckMs);
        });
    };
    pointAt({150, 355});
    Step([&] { EXPECT_EQ(host_.GetCursor(), CBaseFileDialog::kIBeamCursor); });
    pointAt({400, 200});
    Step([&] {
        EXPECT_EQ(host_.GetCursor(), CBaseFileDialog::kArrowCursor);
        Click(kCancel);
    });
    EXPECT_EQ(Save(), nullptr);
}

TEST_F(FileDialogRunnersTest, TheWorkInTheTrashMakesOKDeleteTheTrashedFilesAndSaveNothing) {
    PutWork("works/old.reb", {0, 0}, "old", 91);
    Step([&] { Drag(CellCentre({0, 0}), kTrash); });
    // The work itself goes into the trash as well, so OK has nothing to save but still carries out
    // the deletion of old.reb.
    Step([&] { Drag(kWorkThumbnail, kTrash); });
    Step([&] {
        EXPECT_TRUE(Dialog<CSaveDialog>()->IsWorkInTrash());
        Click(kOK);
    });
    EXPECT_EQ(Save(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(PathOf("old.reb")));
}

TEST_F(FileDialogRunnersTest, CancelDeletesNothingThatWasTrashed) {
    PutWork("works/old.reb", {0, 0}, "old", 91);
    Step([&] { Drag(CellCentre({0, 0}), kTrash); });
    Step([&] {
        // The file is in the can but still on disk: dropping it there only marks it, and OK is
        // what deletes.
        EXPECT_FALSE(Dialog<CSaveDialog>()->GetTrashCan()->IsEmpty());
        Click(kCancel);
    });
    EXPECT_EQ(Save(), nullptr);
    EXPECT_TRUE(std::filesystem::exists(PathOf("old.reb")));
}

TEST_F(FileDialogRunnersTest, AFullTableGainsAFirstRowAndTheOthersRecordTheirNewRows) {
    // Twelve works fill all 4 x 3 cells: number 0 lies at (0, 0) and number 11 at (3, 2).
    for (int32_t i = 0; i < 12; ++i) {
        PutWork("works/w" + std::to_string(i) + ".reb", {i % 4, i / 4}, "w", 100);
    }
    Step([&] {
        CThumbnailTable *table = Dialog<CSaveDialog>()->GetTable();
        EXPECT_EQ(table->GetRowCount(), 4);
        EXPECT_EQ(table->FindFirstEmptyCell(), XPoint(0, 0));
    });
    SaveInto({2, 0}, "new");
    auto out = Save();
    ASSERT_NE(out, nullptr);
    out.reset();
    EXPECT_EQ(HeaderOf(PathOf("new.reb")).position, XPoint(2, 0));
    // The new row pushes the old ones down by one, and saving writes the new places into the
    // files: w0 goes from (0, 0) to (0, 1), w11 from (3, 2) to (3, 3).
    EXPECT_EQ(HeaderOf(PathOf("w0.reb")).position, XPoint(0, 1));
    EXPECT_EQ(HeaderOf(PathOf("w11.reb")).position, XPoint(3, 3));
}

TEST_F(FileDialogRunnersTest, WorksBelowAnEmptyRowMoveUpWhileTheSavedWorkKeepsItsCell) {
    PutWork("works/low.reb", {1, 2}, "low", 91);
    SaveInto({0, 1}, "mid");
    auto out = Save();
    ASSERT_NE(out, nullptr);
    out.reset();
    // The work at (1, 2) is recorded one row higher, beside the new one, which stays at (0, 1)
    // where it was dropped.
    EXPECT_EQ(HeaderOf(PathOf("low.reb")).position, XPoint(1, 1));
    EXPECT_EQ(HeaderOf(PathOf("mid.reb")).position, XPoint(0, 1));
}

TEST_F(FileDialogRunnersTest, ABodyWriteThatThrowsLeavesNoFile) {
    SaveInto({0, 0});
    try {
        auto out = Save();
        ASSERT_NE(out, nullptr);
        out->Write("HALF", 4);
        // The stream must still be alive when this is thrown. Destroyed while the exception
        // unwinds, it takes the half-written file with it; a plain reset without an exception, as
        // in the tests above, keeps the file.
        throw XDomainException("the body could not be made");
    } catch (const XDomainException &) {
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir_.Path() / "works"));
}

TEST_F(FileDialogRunnersTest, TheChallengeCopyReplacesAnOlderLongerFileWhole) {
    // The old copy is far longer than the new one, so if it were written over without being cut,
    // the sizes compared below would differ.
    dir_.Write("challenges/abc.reb", std::string(5000, 'x'));
    SaveInto({0, 0});
    std::unique_ptr<XOutFileStream> copy;
    auto out = Save("abc", &copy, MakerOf<CopyWantingDialog>());
    ASSERT_NE(out, nullptr);
    ASSERT_NE(copy, nullptr);
    // The two streams are independent: the caller writes the body to each of them, after the
    // header that each already has.
    for (XOutFileStream *s : {out.get(), copy.get()}) {
        s->Write("B", 1);
        s->Close();
    }
    const auto copyPath = dir_.Path() / "challenges" / "abc.reb";
    EXPECT_EQ(std::filesystem::file_size(copyPath), std::filesystem::file_size(PathOf("abc.reb")));
    std::string body;
    HeaderOf(copyPath, &body);
    EXPECT_EQ(body, "B");
}

// The caller's maker, not the file type, decides the dialog and so the challenge copy; without a
// place for the copy the plain dialog shows.
TEST_F(FileDialogRunnersTest, TheCallersMakerDecidesTheDialog) {
    struct Case {
        bool withMaker;
        bool withCopy;
        uint32_t type;
        const char *name;
        XPoint cell;
        bool offersCopy;
    };
    // An activity's dialog makes the challenge folder as it opens; the stand-in leaves it to us.
    std::filesystem::create_directories(dir_.Path() / "challenges");
    // The types are crossed with the makers on purpose: the Rebus type without a maker gets the
    // plain dialog, while the Air Show type with one gets the copy. In the last case the maker is
    // given but no place for the copy, so it is not used.
    for (const Case &c : {Case{false, true, kRebusType, "plain", {0, 0}, false},
                          Case{true, true, kAirType, "copy", {1, 0}, true},
                          Case{true, false, kRebusType, "nowhere", {2, 0}, false}}) {
        SCOPED_TRACE(c.name);
        // Starts as the opposite of what is expected, so the check fails if the step never runs.
        bool offered = !c.offersCopy;
        Step([&] { offered = Dialog<CopyWantingDialog>() != nullptr; });
        // The works of earlier cases stay in the folder, so each case takes a cell of its own.
        SaveInto(c.cell);
        std::unique_ptr<XOutFileStream> copy;
        auto out = RunSaveDialog(testsupport::CurrentLayer(), folder_, Thumbnail(), kCreator,
                                 c.type, XString(c.name), XString("reb"), kBase, nullptr,
                                 c.withMaker ? MakerOf<CopyWantingDialog>() : nullptr,
                                 c.withCopy ? &copy : nullptr);
        EXPECT_NE(out, nullptr);
        EXPECT_EQ(offered, c.offersCopy);
        EXPECT_EQ(copy != nullptr, c.offersCopy);
    }
}

// The runner shows the failure's text and answers null; no new file is left.
TEST_F(FileDialogRunnersTest, FailuresShowTheirTexts) {
    struct Case {
        int32_t cause;
        const char *text;
    };
    // A full directory shares the text of a full disk, and a refused access has the general file
    // error's text.
    for (const Case &c : {Case{CFileException::lockViolation, "text 880103"},
                          Case{CFileException::diskFull, "text 880101"},
                          Case{CFileException::directoryFull, "text 880101"},
                          Case{CFileException::accessDenied, "text 880104"}}) {
        SCOPED_TRACE(c.text);
        // Thrown from a step, the exception rises out of the dialog's own loop, inside the runner,
        // which must catch it.
        Step([&] { throw CFileException(c.cause); });
        EXPECT_EQ(Save(), nullptr);
        EXPECT_EQ(Boxes(), std::vector<std::string>{c.text});
        EXPECT_TRUE(AdultSwitchAllowed());
    }
    Step([&] { throw XCancelActionException(); });
    EXPECT_EQ(Save(), nullptr);
    Step([&] { throw XDomainException("odd"); });
    EXPECT_EQ(Save(), nullptr);
    // Just one box for the last two saves: the cancel exception ended its save silently, and the
    // other exception, which is no file error, showed the general text.
    EXPECT_EQ(Boxes(), std::vector<std::string>{"text 880100"});
    EXPECT_TRUE(std::filesystem::is_empty(dir_.Path() / "works"));
}

TEST_F(FileDialogRunnersTest, AReadOnlyFolderShowsTheFileErrorAndLeavesNothing) {
    std::filesystem::path folder = dir_.Path() / "works";
    std::filesystem::create_directories(folder);
    chmod(folder.c_str(), 0555);
    // A result of 0 means that writing is allowed, in spite of the mode just set.
    if (access(folder.c_str(), W_OK) == 0) {
        // The superuser writes anywhere; a read-only file system refuses it too.
        folder = "/proc/sys";
    }
    if (access(folder.c_str(), W_OK) == 0) {
        GTEST_SKIP() << "no folder here refuses new files";
    }
    // Save passes folder_ to the runner, so this points the whole save at the folder that refuses
    // files.
    folder_ = XDirSpec(XString(folder.c_str()));
    SaveInto({0, 0});
    EXPECT_EQ(Save(), nullptr);
    // Write permission is given back before the checks, so that nothing later meets a read-only
    // folder.
    chmod((dir_.Path() / "works").c_str(), 0755);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"text 880104"});
    EXPECT_TRUE(std::filesystem::is_empty(dir_.Path() / "works"));
}

TEST_F(FileDialogRunnersTest, AQuitDuringEitherDialogClosesItAsCancel) {
    Step([&] { host_.Quit(0); });
    EXPECT_EQ(Save(), nullptr);
    EXPECT_TRUE(host_.IsRunning()); // the quit waits for the main loop
    PutWork("works/old.reb", {0, 0}, "old", 91);
    // The step only selects a work and presses neither OK nor Cancel; the quit still waiting from
    // the first dialog closes this one too.
    Step([&] { Click(CellCentre({0, 0})); });
    EXPECT_EQ(Open(), nullptr);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_TRUE(AdultSwitchAllowed());
}

TEST_F(FileDialogRunnersTest, OpeningADoubleClickedWorkStandsAtItsBody) {
    PutWork("works/old.reb", {1, 0}, "old", 91);
    Step([&] {
        EXPECT_FALSE(AdultSwitchAllowed());
        EXPECT_FALSE(OKActive());
        Click(CellCentre({1, 0}));
        // The 2 makes this the second click of a double click, which opens the work without OK.
        Click(CellCentre({1, 0}), 2);
    });
    XString path;
    auto in = Open(false, &path);
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(S(path), PathOf("old.reb").string());
    char body[4] = {};
    in->Read(body, 4);
    // The runner has read past the header, so the first four bytes are the body's.
    EXPECT_EQ(std::string(body, 4), "BODY");
    EXPECT_TRUE(AdultSwitchAllowed());
}

TEST_F(FileDialogRunnersTest, ARefusedHeaderShowsTheOpenTextAndAnswersNull) {
    PutWork("works/old.reb", {0, 0}, "old", 91);
    Step([&] {
        Click(CellCentre({0, 0}));
        // The file changes under the dialog: its header's version is one the game never wrote.
        savedworks::WorkBytes b;
        b.headerVersion = 3;
        dir_.Write("works/old.reb", savedworks::Work(b));
        Click(kOK);
    });
    // The dialog listed the file while its header was still good, so the refusal comes from the
    // runner reading the header again after OK.
    EXPECT_EQ(Open(), nullptr);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"text 880105"});
}

TEST_F(FileDialogRunnersTest, TheOpenDialogsTrashCanDeletesOnOKAndOpensNothing) {
    PutWork("works/a.reb", {0, 0}, "a", 91);
    PutWork("works/b.reb", {1, 0}, "b", 92);
    Step([&] {
        EXPECT_FALSE(OKActive());
        Drag(CellCentre({0, 0}), kTrash);
    });
    Step([&] {
        // No work is selected, but a file in the trash is enough to light OK up.
        EXPECT_TRUE(OKActive());
        Click(kOK);
    });
    // Pressed for the trash alone, OK deletes a.reb, leaves b.reb and gives no stream.
    EXPECT_EQ(Open(true), nullptr);
    EXPECT_FALSE(std::filesystem::exists(PathOf("a.reb")));
    EXPECT_TRUE(std::filesystem::exists(PathOf("b.reb")));
}

} // namespace

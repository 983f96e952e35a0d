#include "activities/services/files/FileDialogRunners.h"

#include "activities/services/files/COpenDialog.h"
#include "activities/services/files/CRebusSaveDialog.h"
#include "activities/services/files/CThumbnailTable.h"
#include "activities/services/files/CTrashCan.h"
#include "activities/services/files/SavedWorkHeader.h"
#include "framework/controls/XADButton.h"
#include "framework/controls/XTextBoxAnimation.h"
#include "framework/core/XException.h"
#include "framework/core/XInFileStream.h"
#include "framework/core/XOutFileStream.h"
#include "framework/media/XPixelMap.h"
#include "tests/activities/services/RunnerScene.h"
#include "tests/support/CurrentLayer.h"

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace runnertest;

constexpr int32_t kBase = 504040;
constexpr uint32_t kCreator = MakeFourCharCode("FrWd");
constexpr uint32_t kRebusType = MakeFourCharCode("RebF");
constexpr uint32_t kAirType = MakeFourCharCode("AirF");

const XPoint kOK(231, 383);
const XPoint kCancel(141, 383);
const XPoint kTrash(25, 366);
const XPoint kWorkThumbnail(171, 48);

XPoint CellCentre(XPoint cell) {
    return {11 + 73 * cell.x + 36, 85 + 85 * cell.y + 36};
}

std::string S(const XString &s) {
    return std::string(s.GetData(), s.GetLength());
}

class FileDialogRunnersTest : public RunnerScene {
protected:
    void SetUp() override {
        RunnerScene::SetUp();
        PutStrip(kBase, 1, kScreenWidth, kScreenHeight, kFaceColour);
        PutStrip(kBase + 5, 1, kScreenWidth, kScreenHeight, kFaceColour + 1);
        PutStrip(kBase + 1, 3, 20, 16, 60);
        PutStrip(kBase + 2, 3, 20, 16, 60);
        PutStrip(kBase + 3, 3, 20, 20, 80);
        PutStrip(kBase + 4, 3, 20, 20, 84);
        PutStrip(kBase + 6, 4, 40, 40, 70);
        PutStrip(kBase + 7, 3, 20, 20, 88);
        for (int32_t id : {kSaveFailedText, kDiskFullText, kFileLockedText, kSaveFileErrorText,
                           kOpenFailedText, CRebusSaveDialog::kNoChallengeFolderText}) {
            PutText(id, "text " + std::to_string(id));
        }
        folder_ = Folder("works");
        CAdultPrefs().SetChallengeFolder(Folder("challenges"));
    }

    static std::unique_ptr<XPixelMap> Thumbnail(uint8_t colour = 95) {
        return pixeltest::FilledMap(64, 64, colour);
    }
    std::unique_ptr<XOutFileStream> Save(const char *baseName = "abc",
                                         std::unique_ptr<XOutFileStream> *copy = nullptr,
                                         SaveDialogKind kind = SaveDialogKind::kPlain) {
        const uint32_t type = kind == SaveDialogKind::kPlain ? kAirType : kRebusType;
        return RunSaveDialog(testsupport::CurrentLayer(), folder_, Thumbnail(), kCreator, type,
                             XString(baseName), XString("reb"), kBase, nullptr, kind, copy);
    }
    std::unique_ptr<XInFileStream> Open(bool withTrash = false, XString *path = nullptr) {
        return RunOpenDialog(testsupport::CurrentLayer(), folder_, XString("reb"), kBase, nullptr,
                             path, withTrash);
    }

    template <class D> D *Dialog() {
        for (int32_t i = 0; i < layers_.animation->GetAnimationCount(); ++i) {
            if (auto *d = dynamic_cast<D *>(layers_.animation->GetAnimationByIndex(i))) {
                return d;
            }
        }
        return nullptr;
    }
    bool OKActive() { return Dialog<CBaseFileDialog>()->IsOKActive(); }
    // Drags the work's thumbnail into the cell, names it and presses OK.
    void SaveInto(XPoint cell, const std::string &name = {}) {
        Step([=, this] { Drag(kWorkThumbnail, CellCentre(cell)); });
        if (!name.empty()) {
            Step([=, this] { Type(name); });
        }
        Step([=, this] { Click(kOK); });
    }

    std::filesystem::path PathOf(const std::string &name) const {
        return dir_.Path() / "works" / name;
    }
    SFileInfo HeaderOf(const std::filesystem::path &path, std::string *body = nullptr) {
        XInFileStream in(XFileSpec(XString(path.c_str())), false);
        SFileInfo info = ReadThumbnail(in);
        if (body != nullptr) {
            body->clear();
            while (!in.AtEnd()) {
                uint8_t c = 0;
                in.Read(&c, 1);
                body->push_back(static_cast<char>(c));
            }
        }
        return info;
    }
    // The message boxes shown since the last call.
    std::vector<std::string> Boxes() {
        const auto &all = host_.GetMessageBoxes();
        std::vector<std::string> fresh(all.begin() + static_cast<ptrdiff_t>(boxesSeen_), all.end());
        boxesSeen_ = all.size();
        return fresh;
    }
    size_t boxesSeen_ = 0;

    XDirSpec folder_;
};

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
    out->Write("BODY", 4);
    out->Close();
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
    for (const Case &c : {Case{"", "abc2.reb", "abc"}, Case{"a/b:c", "a-b-c.reb", "a/b:c"}}) {
        SCOPED_TRACE(c.file);
        SaveInto({3, 2}, c.typed);
        auto out = Save();
        ASSERT_NE(out, nullptr);
        out.reset();
        ASSERT_TRUE(std::filesystem::exists(PathOf(c.file)));
        EXPECT_EQ(S(HeaderOf(PathOf(c.file)).title), c.title);
        std::filesystem::remove(PathOf(c.file));
    }
}

TEST_F(FileDialogRunnersTest, ANameOfSpacesKeepsOKInactiveAndCancelSavesNothing) {
    Step([&] { Drag(kWorkThumbnail, CellCentre({0, 0})); });
    Step([&] {
        EXPECT_TRUE(OKActive());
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
        EXPECT_FALSE(Dialog<CSaveDialog>()->GetTrashCan()->IsEmpty());
        Click(kCancel);
    });
    EXPECT_EQ(Save(), nullptr);
    EXPECT_TRUE(std::filesystem::exists(PathOf("old.reb")));
}

TEST_F(FileDialogRunnersTest, AFullTableGainsAFirstRowAndTheOthersRecordTheirNewRows) {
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
    EXPECT_EQ(HeaderOf(PathOf("w0.reb")).position, XPoint(0, 1));
    EXPECT_EQ(HeaderOf(PathOf("w11.reb")).position, XPoint(3, 3));
}

TEST_F(FileDialogRunnersTest, WorksBelowAnEmptyRowMoveUpWhileTheSavedWorkKeepsItsCell) {
    PutWork("works/low.reb", {1, 2}, "low", 91);
    SaveInto({0, 1}, "mid");
    auto out = Save();
    ASSERT_NE(out, nullptr);
    out.reset();
    EXPECT_EQ(HeaderOf(PathOf("low.reb")).position, XPoint(1, 1));
    EXPECT_EQ(HeaderOf(PathOf("mid.reb")).position, XPoint(0, 1));
}

TEST_F(FileDialogRunnersTest, ABodyWriteThatThrowsLeavesNoFile) {
    SaveInto({0, 0});
    try {
        auto out = Save();
        ASSERT_NE(out, nullptr);
        out->Write("HALF", 4);
        throw XDomainException("the body could not be made");
    } catch (const XDomainException &) {
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir_.Path() / "works"));
}

TEST_F(FileDialogRunnersTest, TheChallengeCopyReplacesAnOlderLongerFileWhole) {
    dir_.Write("challenges/abc.reb", std::string(5000, 'x'));
    SaveInto({0, 0});
    Step([&] { EXPECT_TRUE(Dialog<CRebusSaveDialog>()->WantsChallengeCopy()); });
    std::unique_ptr<XOutFileStream> copy;
    auto out = Save("abc", &copy, SaveDialogKind::kWithChallengeCopy);
    ASSERT_NE(out, nullptr);
    ASSERT_NE(copy, nullptr);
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

// The caller's kind, not the file type, decides whether the dialog offers the challenge copy.
TEST_F(FileDialogRunnersTest, TheCallerNamesTheKindOfSaveDialog) {
    struct Case {
        SaveDialogKind kind;
        uint32_t type;
        const char *name;
        XPoint cell;
        bool offersCopy;
    };
    for (const Case &c :
         {Case{SaveDialogKind::kPlain, kRebusType, "plain", {0, 0}, false},
          Case{SaveDialogKind::kWithChallengeCopy, kAirType, "copy", {1, 0}, true}}) {
        SCOPED_TRACE(c.name);
        bool offered = !c.offersCopy;
        Step([&] { offered = Dialog<CRebusSaveDialog>() != nullptr; });
        SaveInto(c.cell);
        std::unique_ptr<XOutFileStream> copy;
        auto out =
            RunSaveDialog(testsupport::CurrentLayer(), folder_, Thumbnail(), kCreator, c.type,
                          XString(c.name), XString("reb"), kBase, nullptr, c.kind, &copy);
        EXPECT_NE(out, nullptr);
        EXPECT_EQ(offered, c.offersCopy);
        EXPECT_EQ(copy != nullptr, c.offersCopy);
    }
}

TEST_F(FileDialogRunnersTest, AChallengeFolderThatCannotBeMadeTurnsTheCopyOff) {
    dir_.Write("blocker", std::string("a file"));
    CAdultPrefs().SetChallengeFolder(Folder("blocker/challenges"));
    SaveInto({0, 0});
    std::unique_ptr<XOutFileStream> copy;
    auto out = Save("abc", &copy, SaveDialogKind::kWithChallengeCopy);
    EXPECT_NE(out, nullptr);
    EXPECT_EQ(copy, nullptr);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"text 580109"});
}

// The runner shows the failure's text and answers null; no new file is left.
TEST_F(FileDialogRunnersTest, FailuresShowTheirTexts) {
    struct Case {
        int32_t cause;
        const char *text;
    };
    for (const Case &c : {Case{CFileException::lockViolation, "text 880103"},
                          Case{CFileException::diskFull, "text 880101"},
                          Case{CFileException::directoryFull, "text 880101"},
                          Case{CFileException::accessDenied, "text 880104"}}) {
        SCOPED_TRACE(c.text);
        Step([&] { throw CFileException(c.cause); });
        EXPECT_EQ(Save(), nullptr);
        EXPECT_EQ(Boxes(), std::vector<std::string>{c.text});
        EXPECT_TRUE(AdultSwitchAllowed());
    }
    Step([&] { throw XCancelActionException(); });
    EXPECT_EQ(Save(), nullptr);
    Step([&] { throw XDomainException("odd"); });
    EXPECT_EQ(Save(), nullptr);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"text 880100"});
    EXPECT_TRUE(std::filesystem::is_empty(dir_.Path() / "works"));
}

TEST_F(FileDialogRunnersTest, AReadOnlyFolderShowsTheFileErrorAndLeavesNothing) {
    std::filesystem::path folder = dir_.Path() / "works";
    std::filesystem::create_directories(folder);
    chmod(folder.c_str(), 0555);
    if (access(folder.c_str(), W_OK) == 0) {
        // The superuser writes anywhere; a read-only file system refuses it too.
        folder = "/proc/sys";
    }
    if (access(folder.c_str(), W_OK) == 0) {
        GTEST_SKIP() << "no folder here refuses new files";
    }
    folder_ = XDirSpec(XString(folder.c_str()));
    SaveInto({0, 0});
    EXPECT_EQ(Save(), nullptr);
    chmod((dir_.Path() / "works").c_str(), 0755);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"text 880104"});
    EXPECT_TRUE(std::filesystem::is_empty(dir_.Path() / "works"));
}

TEST_F(FileDialogRunnersTest, AQuitDuringEitherDialogClosesItAsCancel) {
    Step([&] { host_.Quit(0); });
    EXPECT_EQ(Save(), nullptr);
    EXPECT_TRUE(host_.IsRunning()); // the quit waits for the main loop
    PutWork("works/old.reb", {0, 0}, "old", 91);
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
        Click(CellCentre({1, 0}), 2);
    });
    XString path;
    auto in = Open(false, &path);
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(S(path), PathOf("old.reb").string());
    char body[4] = {};
    in->Read(body, 4);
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
        EXPECT_TRUE(OKActive());
        Click(kOK);
    });
    EXPECT_EQ(Open(true), nullptr);
    EXPECT_FALSE(std::filesystem::exists(PathOf("a.reb")));
    EXPECT_TRUE(std::filesystem::exists(PathOf("b.reb")));
}

} // namespace

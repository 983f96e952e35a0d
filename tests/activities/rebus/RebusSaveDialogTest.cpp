/*
 * Runs the Rebus save dialog through scripted steps and checks when a second stream, for the
 * challenge copy, comes back beside the child's own. Steps are queued first and run once the save
 * call opens the dialog, so each test scripts before it saves.
 */
#include "activities/rebus/dialogs/CRebusSaveDialog.h"

#include "activities/services/files/FileDialogRunners.h"
#include "framework/controls/XADCheckbox.h"
#include "framework/core/XOutFileStream.h"
#include "tests/activities/services/FileDialogRunnerScene.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace runnertest;

class RebusSaveDialogTest : public FileDialogRunnerScene {
protected:
    void SetUp() override {
        FileDialogRunnerScene::SetUp();
        // The text carries its own id, so a message box reading "text 580109" shows which message
        // came up.
        PutText(CRebusSaveDialog::kNoChallengeFolderText,
                "text " + std::to_string(CRebusSaveDialog::kNoChallengeFolderText));
    }
    std::unique_ptr<XOutFileStream> SaveWithCopy(std::unique_ptr<XOutFileStream> *copy) {
        return Save("abc", copy, MakerOf<CRebusSaveDialog>());
    }
};

TEST_F(RebusSaveDialogTest, TheCheckedBoxHandsTheChallengeCopyAndUncheckingDropsIt) {
    struct Case {
        const char *name;
        bool uncheck;
        bool wantsCopy;
    };
    for (const Case &c : {Case{"checked", false, true}, Case{"unchecked", true, false}}) {
        SCOPED_TRACE(c.name);
        // Queued ahead of SaveInto's steps, so the box is set before the save is confirmed.
        Step([&] {
            CRebusSaveDialog *dialog = Dialog<CRebusSaveDialog>();
            ASSERT_NE(dialog, nullptr);
            EXPECT_TRUE(dialog->WantsChallengeCopy()); // the box starts checked
            if (c.uncheck) {
                dialog->GetCheckbox()->SetValue(0);
            }
            EXPECT_EQ(dialog->WantsChallengeCopy(), c.wantsCopy);
        });
        SaveInto({0, 0}, c.name);
        std::unique_ptr<XOutFileStream> copy;
        auto out = SaveWithCopy(&copy);
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(copy != nullptr, c.wantsCopy);
        // Both streams are let go before the files are checked and removed, as Windows can refuse
        // to delete an open file.
        out.reset();
        copy.reset();
        EXPECT_EQ(
            std::filesystem::exists(dir_.Path() / "challenges" / (std::string(c.name) + ".reb")),
            c.wantsCopy);
        // The challenge copy may stay: the next case looks for unchecked.reb, not checked.reb.
        std::filesystem::remove(PathOf(std::string(c.name) + ".reb"));
    }
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(RebusSaveDialogTest, AChallengeFolderThatCannotBeMadeTurnsTheCopyOff) {
    // A plain file stands where the parent folder would have to be, so "blocker/challenges" cannot
    // be created.
    dir_.Write("blocker", std::string("a file"));
    CAdultPrefs().SetChallengeFolder(Folder("blocker/challenges"));
    SaveInto({0, 0});
    std::unique_ptr<XOutFileStream> copy;
    auto out = SaveWithCopy(&copy);
    EXPECT_NE(out, nullptr);
    EXPECT_EQ(copy, nullptr);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"text 580109"});
}

} // namespace

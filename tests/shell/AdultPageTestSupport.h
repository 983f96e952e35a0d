#pragma once
// Helpers for the adult options' page tests: a Qt application on the offscreen platform, a kid
// tracker over a temporary users' folder (the preference-store fixture), answers to the modal
// dialogs and message boxes the pages open, and a listing of every file below a folder.

#include "framework/core/XKidTracker.h"
#include "shell/CGrowBar.h"
#include "tests/framework/core/PrefsTestSupport.h"
#include "tests/support/QtModal.h"
#include "tests/support/QtTestApp.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace testsupport {

// Every file and folder below `root`, with each file's size; "-" for a folder.
inline std::map<std::string, std::string> ListTree(const std::filesystem::path &root) {
    std::map<std::string, std::string> tree;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(root)) {
        const std::string relative = std::filesystem::relative(entry.path(), root).string();
        tree[relative] = entry.is_directory() ? "-" : std::to_string(entry.file_size());
    }
    return tree;
}

// A grow bar over the track picture `trackId` with `levels` levels, taking over a placeholder
// of `parent` as it takes over a page's scroll bar.
inline CGrowBar *MakeGrowBar(QWidget &parent, int32_t trackId, int32_t levels, int id = 8085) {
    CGrowBar::SetUpGrowBarPictures(QRect(0, 3, 1, 3), 1022, 1023, 1024);
    auto *placeholder = new QWidget(&parent);
    placeholder->setObjectName(QString::number(id));
    placeholder->setGeometry(10, 10, 300, 16);
    auto *bar = new CGrowBar(trackId, 3);
    bar->Init(id, &parent, levels, 1);
    return bar;
}

class KidTrackerTest : public PrefsTest {
protected:
    void SetUp() override {
        PrefsTest::SetUp();
        EnsureQtApp();
        CreateKidTracker(1);
    }
    void TearDown() override {
        DeleteKidTracker();
        PrefsTest::TearDown();
    }
    XKidTracker &Tracker() { return *GetKidTracker(); }
    // The user's index, or -1.
    int32_t IndexOf(const char *name) {
        for (int32_t i = 0; i < Tracker().GetUserCount(); ++i) {
            if (Tracker().GetUserName(i) == name) {
                return i;
            }
        }
        return -1;
    }
};

} // namespace testsupport

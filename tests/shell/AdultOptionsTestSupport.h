#pragma once
// The adult options' tests: a Qt application, settings in a temporary folder and the start-up
// settings loaded from them, as the program makes them at start.

#include "shell/CWPrefs.h"
#include "tests/framework/core/PrefsTestSupport.h"
#include "tests/support/QtTestApp.h"

#include <filesystem>
#include <memory>

namespace testsupport {

// The start-up settings of a program started from `folder` (made here), defaulted and loaded.
inline std::unique_ptr<CWPrefs> LoadedStartupPrefs(const std::filesystem::path &folder) {
    std::filesystem::create_directories(folder);
    auto prefs = std::make_unique<CWPrefs>(XString(folder.c_str()));
    prefs->SetDefaults();
    prefs->Load();
    return prefs;
}

class AdultOptionsTest : public PrefsTest {
protected:
    void SetUp() override {
        PrefsTest::SetUp();
        EnsureQtApp();
        wprefs_ = LoadedStartupPrefs(GameFolder());
    }

    std::filesystem::path GameFolder() const { return tempDir_.Path() / "game"; }

    std::unique_ptr<CWPrefs> wprefs_;
};

} // namespace testsupport

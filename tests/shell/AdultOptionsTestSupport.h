#pragma once
// The adult options' tests: a Qt application, settings in a temporary folder and the start-up
// settings loaded from them, as the program makes them at start.

#include "shell/CWPrefs.h"
#include "tests/framework/core/PrefsTestSupport.h"

#include <QApplication>

#include <filesystem>
#include <memory>

namespace testsupport {

inline void EnsureQtApp() {
    static int argc = 1;
    static char name[] = "harrow-adult-options-test";
    static char *argv[] = {name, nullptr};
    if (QCoreApplication::instance() == nullptr) {
        new QApplication(argc, argv);
    }
}

class AdultOptionsTest : public PrefsTest {
protected:
    void SetUp() override {
        PrefsTest::SetUp();
        EnsureQtApp();
        std::filesystem::create_directories(GameFolder());
        wprefs_ = std::make_unique<CWPrefs>(XString(GameFolder().c_str()));
        wprefs_->SetDefaults();
        wprefs_->Load();
    }

    std::filesystem::path GameFolder() const { return tempDir_.Path() / "game"; }

    std::unique_ptr<CWPrefs> wprefs_;
};

} // namespace testsupport

// Runs in a program that links framework_core and nothing above it (see CMakeLists.txt), so it
// fails to link if a core declaration is defined only in a higher layer.

#include "framework/core/MProgramResources.h"
#include "framework/core/XPrefs.h"
#include "framework/core/XRGBColor.h"
#include "framework/core/XString.h"
#include "tests/framework/core/PrefsTestSupport.h"

#include <gtest/gtest.h>

namespace {

constexpr uint32_t kSection = 1;
constexpr uint32_t kKey = 2;

// The program's tables, reduced to the two names the test asks for.
class TwoNames final : public MProgramResources {
public:
    const char *FindString(uint32_t id) override {
        return id == kSection ? "Colours" : id == kKey ? "Pen" : nullptr;
    }
};

class CoreOnlyLinkTest : public testsupport::PrefsTest {
protected:
    void SetUp() override {
        PrefsTest::SetUp();
        previous_ = SetProgramResources(&names_);
    }
    void TearDown() override {
        SetProgramResources(previous_);
        PrefsTest::TearDown();
    }

    TwoNames names_;
    MProgramResources *previous_ = nullptr;
};

TEST_F(CoreOnlyLinkTest, ColourPreferencesAndTheInstalledTablesWork) {
    EXPECT_EQ(LoadXString(kSection), XString("Colours"));
    XPrefs &app = GetAppPrefs();
    app.SetColorPref(kSection, kKey, XRGBColor(10, 20, 30));
    EXPECT_EQ(app.GetColorPref(kSection, kKey, kBlack), XRGBColor(10, 20, 30));
    EXPECT_EQ(app.GetProfileInt("Colours", "Pen Green", 0), 20);

    SetProgramResources(nullptr);
    EXPECT_EQ(LoadXString(kSection), XString()) << "with no tables installed nothing is found";
}

} // namespace

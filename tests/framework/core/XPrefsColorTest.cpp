/*
 * Checks that a colour preference is kept as three separate integers and put together again on
 * reading, component by component.
 */
#include "framework/core/XPrefs.h"
#include "framework/core/XRGBColor.h"

#include "tests/framework/core/PrefsTestSupport.h"

#include <gtest/gtest.h>

namespace {

constexpr uint32_t kGeneral = 30015; // "General"
constexpr uint32_t kName = 30011;    // "Name"

using XPrefsColorTest = testsupport::PrefsTest;

TEST_F(XPrefsColorTest, ColoursAreThreeComponentsOfEightBits) {
    XPrefs &app = GetAppPrefs();
    app.SetColorPref(kGeneral, kName, XRGBColor(10, 20, 30));
    const char *key = "Software\\Tovane\\Harrowmere\\General";
    EXPECT_EQ(Machine().GetValueNames(key),
              (std::vector<std::string>{"Name Red", "Name Green", "Name Blue"}));
    EXPECT_EQ(app.GetColorPref(kGeneral, kName, kBlack), XRGBColor(10, 20, 30));

    // A stored 300 reads as its low 8 bits; a missing component comes from the default.
    app.WriteProfileInt("General", "Name Red", 300);
    // A null key removes the section, so green and blue are really missing in the read below.
    app.WriteProfileString("General", nullptr, "");
    app.WriteProfileInt("General", "Name Red", 300);
    // 300 is 256 + 44, so red reads as 44, while 2 and 3 come from the default.
    EXPECT_EQ(app.GetColorPref(kGeneral, kName, XRGBColor(1, 2, 3)), XRGBColor(44, 2, 3));
}

} // namespace

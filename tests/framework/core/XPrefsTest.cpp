/*
 * Writes preferences through the typed and the profile-level calls and then looks at the raw
 * registry stores or the ini file to see what was kept. Values are often written by string-table
 * id and looked up by literal name, so the tests also pin down how names are built. The typed
 * getters read a stored integer, or the default, and limit it to the caller's range. Larger values
 * such as rectangles are spread over several integers, each with its own suffix. The remaining
 * tests cover empty, missing, mistyped and unwritable values.
 */
#include "framework/core/XPrefs.h"

#include "tests/framework/core/PrefsTestSupport.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// String-table ids with known texts.
constexpr uint32_t kSpecial = 30013;      // "Special"
constexpr uint32_t kBanding = 30019;      // "XScreenPrinter Banding Steps"
constexpr uint32_t kGeneral = 30015;      // "General"
constexpr uint32_t kCurrentUser = 30016;  // "Current User"
constexpr uint32_t kNoSuchString = 29999; // no text: an empty name

// The path is made of the registry key name, the application name and the section.
constexpr const char *kSpecialKey = "Software\\Tovane\\Harrowmere\\Special";

using XPrefsTest = testsupport::PrefsTest;

TEST_F(XPrefsTest, SetLocationChoosesTheMode) {
    // Asking for the registry under HKEY_CURRENT_USER turns into kAppProfile, while the ini mode
    // keeps that root. A root of 0 becomes HKEY_LOCAL_MACHINE in both modes.
    const struct {
        int32_t mode;
        uint32_t root;
        int32_t wantMode;
        uint32_t wantRoot;
    } cases[] = {
        {XPrefs::kRegistry, HKEY_CURRENT_USER, XPrefs::kAppProfile, HKEY_CURRENT_USER},
        {XPrefs::kRegistry, 0, XPrefs::kRegistry, HKEY_LOCAL_MACHINE},
        {XPrefs::kRegistry, HKEY_USERS, XPrefs::kRegistry, HKEY_USERS},
        {XPrefs::kIniFile, HKEY_CURRENT_USER, XPrefs::kIniFile, HKEY_CURRENT_USER},
        {XPrefs::kIniFile, 0, XPrefs::kIniFile, HKEY_LOCAL_MACHINE},
    };
    for (const auto &c : cases) {
        XPrefs prefs;
        // Marked dirty before and after loading, so that the clean state checked below can only
        // come from SetLocation.
        prefs.SetDirty();
        prefs.Load();
        prefs.SetDirty();
        const XString path("some.ini");
        prefs.SetLocation(c.mode, c.root, c.mode == XPrefs::kIniFile ? &path : nullptr);
        EXPECT_EQ(prefs.GetMode(), c.wantMode);
        EXPECT_EQ(prefs.GetRootKey(), c.wantRoot);
        EXPECT_FALSE(prefs.IsDirty());
        EXPECT_EQ(prefs.GetPath(), c.mode == XPrefs::kIniFile ? "some.ini" : "");
    }
    const XPrefs ini(XString("x.ini"));
    EXPECT_EQ(ini.GetMode(), XPrefs::kIniFile);
    EXPECT_EQ(ini.GetPath(), "x.ini");
}

TEST_F(XPrefsTest, ApplicationStoreLivesInTheMachineStore) {
    XPrefs &app = GetAppPrefs();
    EXPECT_EQ(app.GetMode(), XPrefs::kRegistry);
    app.SetLongPref(kSpecial, kBanding, 6);
    app.SetStringPref(kGeneral, kCurrentUser, "Anna");
    EXPECT_EQ(Machine().GetDword(kSpecialKey, "XScreenPrinter Banding Steps"), 6u);
    EXPECT_EQ(Machine().GetString("Software\\Tovane\\Harrowmere\\General", "Current User"), "Anna");
    // The full int range switches the clamping off, so the stored value itself is compared.
    EXPECT_EQ(app.GetIntPref(kSpecial, kBanding, 4, INT_MIN, INT_MAX), 6);
    EXPECT_EQ(app.GetStringPref(kGeneral, kCurrentUser, ""), "Anna");

    // Reading a missing value makes its section key, empty, and gives the default.
    EXPECT_EQ(app.GetProfileInt("Fresh", "x", 17), 17);
    EXPECT_TRUE(Machine().KeyExists("Software\\Tovane\\Harrowmere\\Fresh"));
    EXPECT_TRUE(Machine().GetValueNames("Software\\Tovane\\Harrowmere\\Fresh").empty());
}

TEST_F(XPrefsTest, ProfileModeKeepsItsValuesForTheCurrentUser) {
    XPrefs prefs(HKEY_CURRENT_USER);
    prefs.WriteProfileInt("General", "Volume", 40);
    EXPECT_EQ(User().GetDword("Software\\Tovane\\Harrowmere\\General", "Volume"), 40u);
    // The lookup gives an empty optional when there is no such value, so this proves that nothing
    // went to the machine store.
    EXPECT_FALSE(Machine().GetDword("Software\\Tovane\\Harrowmere\\General", "Volume"));
    EXPECT_EQ(prefs.GetProfileInt("General", "Volume", 0), 40);
}

TEST_F(XPrefsTest, WithoutARegistryKeyNameTheApplicationsIniFileIsUsed) {
    // An empty key name moves the application store from the registry to an ini file named after
    // the application.
    XPrefs::SetRegistryKey("");
    EXPECT_EQ(XPrefs::GetProfileName(), "Harrowmere.INI");
    XPrefs &app = GetAppPrefs();
    app.SetLongPref(kSpecial, kBanding, -5);
    app.SetStringPref(kGeneral, kCurrentUser, "Bo");
    // The exact text matters: sections stay in the order of writing, lines end in CR LF and one
    // empty line separates sections.
    EXPECT_EQ(
        testsupport::ReadFileText(ConfigFolder() / "Harrowmere.INI"),
        "[Special]\r\nXScreenPrinter Banding Steps=-5\r\n\r\n[General]\r\nCurrent User=Bo\r\n");
    EXPECT_EQ(app.GetIntPref(kSpecial, kBanding, 0, INT_MIN, INT_MAX), -5);
    EXPECT_EQ(app.EnumPrefValues("General"), std::vector<XString>{"Current User"});
    EXPECT_FALSE(app.GetCompanyKey().has_value());
    // Binary values are refused in ini mode, and the 0 tells the caller so.
    EXPECT_EQ(app.WriteBinary("General", "b", "x", 1), 0);
    EXPECT_FALSE(std::filesystem::exists(ConfigFolder() / "machine.reg"));
}

TEST_F(XPrefsTest, ANullKeyDeletesTheWholeSection) {
    XPrefs &app = GetAppPrefs();
    app.WriteProfileInt("Gone", "a", 1);
    app.WriteProfileInt("Kept", "a", 2);
    app.WriteProfileString("Gone", nullptr, "");
    EXPECT_FALSE(Machine().KeyExists("Software\\Tovane\\Harrowmere\\Gone"));
    EXPECT_EQ(app.GetProfileInt("Kept", "a", 0), 2);

    XPrefs ini(XString(tempDir_.File("kid.ini").c_str()));
    ini.WriteProfileInt("Gone", "a", 1);
    ini.WriteProfileInt("Kept", "a", 2);
    ini.WriteProfileString("Gone", nullptr, "");
    // The blank line that separated the sections goes too, so the file starts directly with the
    // one that is left.
    EXPECT_EQ(testsupport::ReadFileText(tempDir_.File("kid.ini")), "[Kept]\r\na=2\r\n");
}

TEST_F(XPrefsTest, IniStoreReadsAndWritesItsFile) {
    XPrefs ini(XString(tempDir_.File("Anna.ini").c_str()));
    ini.SetLongPref(kSpecial, kBanding, -12);
    ini.SetStringPref(kGeneral, kCurrentUser, XString(300, 'x'));
    ini.SetStringPref(kGeneral, XString("Empty"), "");
    EXPECT_EQ(ini.GetIntPref(kSpecial, kBanding, 0, INT_MIN, INT_MAX), -12);
    // Of the 300 characters written, a read from an ini file returns at most 255.
    EXPECT_EQ(ini.GetStringPref(kGeneral, kCurrentUser, ""), XString(255, 'x'));
    // An empty stored text wins over the default here, although HasValue reports the same value as
    // missing.
    EXPECT_EQ(ini.GetStringPref(kGeneral, XString("Empty"), "default"), "");
    EXPECT_EQ(ini.HasValue("General", "Empty"), 0); // an empty value counts as missing
    EXPECT_EQ(ini.HasValue("General", "Current User"), 1);
    EXPECT_NE(testsupport::ReadFileText(tempDir_.File("Anna.ini"))
                  .find("XScreenPrinter Banding Steps=-12"),
              std::string::npos);

    // The file is found whatever the case of its name.
    std::filesystem::rename(tempDir_.File("Anna.ini"), tempDir_.File("Anna.INI"));
    EXPECT_EQ(ini.GetIntPref(kSpecial, kBanding, 0, INT_MIN, INT_MAX), -12);
}

TEST_F(XPrefsTest, IntegersAreClampedOnEveryRead) {
    XPrefs &app = GetAppPrefs();
    // The default is clamped like a stored value: 9 in the range 0 to 5 gives 5. When the bounds
    // are crossed, 10 and 2, the minimum is decided first: 4 and 10 are not above it and give 10,
    // while 20 is above it and then gives the maximum, 2.
    const struct {
        std::optional<int32_t> stored;
        int32_t defaultValue, minimum, maximum, expected;
    } cases[] = {
        {7, 0, 0, 5, 5},
        {-3, 0, 0, 5, 0},
        {std::nullopt, 9, 0, 5, 5},
        {3, 0, 0, 5, 3},
        {4, 0, 10, 2, 10},
        {20, 0, 10, 2, 2},
        {10, 0, 10, 2, 10},
        {INT_MIN, 0, INT_MIN, INT_MAX, INT_MIN},
    };
    for (const auto &c : cases) {
        // Clears what the previous case stored; otherwise the case without a stored value would
        // read -3 instead of its default.
        app.WriteProfileString("Special", nullptr, "");
        if (c.stored) {
            app.SetLongPref(kSpecial, kBanding, *c.stored);
        }
        EXPECT_EQ(app.GetIntPref(kSpecial, kBanding, c.defaultValue, c.minimum, c.maximum),
                  c.expected);
    }
    // Nothing is written back: the stored value stays out of range.
    app.SetLongPref(kSpecial, kBanding, 7);
    EXPECT_EQ(app.GetIntPref(kSpecial, kBanding, 0, 0, 5), 5);
    EXPECT_EQ(Machine().GetDword(kSpecialKey, "XScreenPrinter Banding Steps"), 7u);
}

TEST_F(XPrefsTest, BooleansAndUnsignedAndNarrowValues) {
    XPrefs &app = GetAppPrefs();
    auto stored = [&](int32_t v) { app.SetLongPref(kSpecial, kBanding, v); };
    stored(2);
    // Booleans are clamped to 0 and 1 rather than tested for non-zero, so 2 gives 1 but -1 gives
    // 0.
    EXPECT_EQ(app.GetBoolPref(kSpecial, kBanding, 0), 1);
    stored(-1);
    EXPECT_EQ(app.GetBoolPref(kSpecial, kBanding, 1), 0);
    // The same stored -1 is 4294967295 when read as unsigned, so it ends at the maximum here and
    // at the minimum in the signed read below.
    EXPECT_EQ(app.GetUIntPref(kSpecial, kBanding, 0, 0, 100), 100u);
    EXPECT_EQ(app.GetIntPref(kSpecial, kBanding, 0, 0, 100), 0);
    EXPECT_EQ(app.GetBoolPref(kSpecial, kCurrentUser, 1), 1); // nothing stored

    stored(70000);
    EXPECT_EQ(app.GetShortPref(kSpecial, kBanding, 0, -100, 100), 100);
    // Clamping comes before narrowing. Cutting 70000 to 16 bits first would give 4464 here, and
    // cutting it to 8 bits would give 112 instead of 200 below.
    EXPECT_EQ(app.GetUShortPref(kSpecial, kBanding, 0, 0, 65535), 65535);
    EXPECT_EQ(app.GetUCharPref(kSpecial, kBanding, 0, 0, 200), 200);

    app.SetSCharPref(kSpecial, kBanding, -1); // sign-extended
    EXPECT_EQ(Machine().GetDword(kSpecialKey, "XScreenPrinter Banding Steps"), 0xFFFFFFFFu);
    EXPECT_EQ(app.GetSCharPref(kSpecial, kBanding, 0, -128, 127), -1);
    EXPECT_EQ(app.GetCharPref(kSpecial, kBanding, 0, -128, 127), -1);
    app.SetUCharPref(kSpecial, kBanding, 200); // zero-extended
    EXPECT_EQ(Machine().GetDword(kSpecialKey, "XScreenPrinter Banding Steps"), 200u);
    app.SetShortPref(kSpecial, kBanding, -300);
    EXPECT_EQ(app.GetShortPref(kSpecial, kBanding, 0, -32768, 32767), -300);
    app.SetUShortPref(kSpecial, kBanding, 65535);
    EXPECT_EQ(app.GetUShortPref(kSpecial, kBanding, 0, 0, 65535), 65535);
    // Above INT_MAX, so it survives only if the bits are stored unchanged and the range is
    // compared as unsigned.
    app.SetULongPref(kSpecial, kBanding, 0xFFFFFFFEu);
    EXPECT_EQ(app.GetUIntPref(kSpecial, kBanding, 0, 0, 0xFFFFFFFFu), 0xFFFFFFFEu);
    app.SetIntPref(kSpecial, kBanding, 12);
    app.SetCharPref(kSpecial, kCurrentUser, 'A');
    EXPECT_EQ(app.GetIntPref(kSpecial, kBanding, 0, 0, 100), 12);
    EXPECT_EQ(app.GetCharPref(kSpecial, kCurrentUser, 0, 0, 127), 'A');
}

TEST_F(XPrefsTest, CompositeValuesAreOneIntegerPerComponent) {
    XPrefs &app = GetAppPrefs();
    app.SetRectPref(kSpecial, kBanding, XRect(1, 2, 3, 4));
    const std::string k = "XScreenPrinter Banding Steps";
    // The components are stored as top, left, bottom, right, whereas XRect takes left, top, right,
    // bottom. So XRect(1, 2, 3, 4) has 2 under Top and 3 under Right.
    EXPECT_EQ(Machine().GetValueNames(kSpecialKey),
              (std::vector<std::string>{k + " Top", k + " Left", k + " Bottom", k + " Right"}));
    EXPECT_EQ(Machine().GetDword(kSpecialKey, k + " Top"), 2u);
    EXPECT_EQ(Machine().GetDword(kSpecialKey, k + " Right"), 3u);
    EXPECT_EQ(app.GetRectPref(kSpecial, kBanding, XRect()), XRect(1, 2, 3, 4));

    app.SetPointPref(kSpecial, kCurrentUser, XPoint(-5, 6));
    // The registry holds unsigned values, so -5 is kept as its two's complement bits and turns
    // negative again on reading.
    EXPECT_EQ(Machine().GetDword(kSpecialKey, "Current User X"), static_cast<uint32_t>(-5));
    const XPoint p = app.GetPointPref(kSpecial, kCurrentUser, XPoint());
    EXPECT_EQ(p.x, -5);
    EXPECT_EQ(p.y, 6);

    app.SetSizePref(kGeneral, kBanding, XSize(10, 20));
    EXPECT_EQ(Machine().GetDword("Software\\Tovane\\Harrowmere\\General", k + " H"), 20u);
    // Only some components stored: the default fills the rest.
    app.WriteProfileInt("Special", "Current User W", 33);
    const XSize s = app.GetSizePref(kSpecial, kCurrentUser, XSize(1, 2));
    EXPECT_EQ(s.width, 33);
    EXPECT_EQ(s.height, 2);
    const XSize full = app.GetSizePref(kGeneral, kBanding, XSize());
    EXPECT_EQ(full.width, 10);
    EXPECT_EQ(full.height, 20);
}

TEST_F(XPrefsTest, StringsAndUnknownIds) {
    XPrefs &app = GetAppPrefs();
    app.SetStringPref(kGeneral, kCurrentUser, "");
    EXPECT_EQ(app.GetStringPref(kGeneral, kCurrentUser, "Guest"), ""); // stored empty, not missing
    // The same name in another section is a separate value, and nothing is stored there, so the
    // default applies.
    EXPECT_EQ(app.GetStringPref(kSpecial, kCurrentUser, "Guest"), "Guest");

    // An id without text names the value by the empty text.
    app.SetLongPref(kGeneral, kNoSuchString, 8);
    EXPECT_EQ(Machine().GetDword("Software\\Tovane\\Harrowmere\\General", ""), 8u);
    EXPECT_EQ(app.GetIntPref(kGeneral, kNoSuchString, 0, 0, 100), 8);
}

TEST_F(XPrefsTest, RegistryReadsAreLoose) {
    XPrefs &app = GetAppPrefs();
    Machine().SetString(kSpecialKey, "text", "ab");
    // The bytes of the text are taken as a little-endian integer: 'a' is 0x61 and comes lowest,
    // 'b' is 0x62, and the rest is zero.
    EXPECT_EQ(app.GetProfileInt("Special", "text", 5), 0x6261);
    Machine().SetDword(kSpecialKey, "n", 0x00434241);
    // The other way round: the bytes 0x41, 0x42, 0x43 and 0 read as the text "ABC" with its
    // terminator.
    EXPECT_EQ(app.GetProfileString("Special", "n", ""), "ABC");
    Machine().SetString(kSpecialKey, "long", "more than four");
    // This text has more bytes than an integer holds, so the default is returned rather than a
    // part of it.
    EXPECT_EQ(app.GetProfileInt("Special", "long", 5), 5);
}

TEST_F(XPrefsTest, RegistryKeysAndBinaryValues) {
    XPrefs &app = GetAppPrefs();
    const auto company = app.GetCompanyKey();
    ASSERT_TRUE(company.has_value());
    EXPECT_EQ(company->path, "Software\\Tovane");
    EXPECT_EQ(app.GetAppRegistryKey()->path, "Software\\Tovane\\Harrowmere");
    Machine().SetString("Software\\Tovane", "PentiumClass", "On");
    EXPECT_EQ(XPrefs::ReadRegString(company, "PentiumClass", ""), "On");
    // A missing key is an accepted argument, so the result of GetCompanyKey can be passed on
    // unchecked.
    EXPECT_EQ(XPrefs::ReadRegString(std::nullopt, "PentiumClass", "dflt"), "dflt");

    const uint8_t data[] = {1, 2, 3, 4, 5};
    EXPECT_EQ(app.WriteBinary("Special", "Blob", data, 5), 1);
    EXPECT_EQ(app.GetValueSize("Special", "Blob"), 5u);
    uint8_t buffer[8] = {};
    // The buffer size limits the copy: 3 of the 5 bytes arrive, the result counts the copied ones,
    // and the fourth byte keeps its 0.
    EXPECT_EQ(app.GetBinary("Special", "Blob", buffer, 3), 3u);
    EXPECT_EQ(buffer[2], 3);
    EXPECT_EQ(buffer[3], 0);
    EXPECT_EQ(app.HasValue("Special", "Blob"), 1);
    // Writing no bytes succeeds, but afterwards the value has size 0 and counts as missing.
    EXPECT_EQ(app.WriteBinary("Special", "Blob", nullptr, 0), 1);
    EXPECT_EQ(app.HasValue("Special", "Blob"), 0);
    EXPECT_EQ(app.GetValueSize("Special", "Blob"), 0u);

    app.WriteProfileInt("Order", "b", 1);
    app.WriteProfileInt("Order", "a", 1);
    // Names come back in the order they were written, not sorted.
    EXPECT_EQ(app.EnumPrefValues("Order"), (std::vector<XString>{"b", "a"}));
    EXPECT_TRUE(app.EnumPrefValues("Nothing").empty());
}

TEST_F(XPrefsTest, WritesThatCannotReachTheDiskAreNotReported) {
    // The config folder is a file: nothing can be written, reads give defaults, no exception.
    std::filesystem::remove_all(tempDir_.Path() / "config");
    tempDir_.Write("config", "not a folder");
    XPrefs &app = GetAppPrefs();
    // This call reports the failure by its result of 0. The typed setter below gives no sign at
    // all, so only a later read shows that the value was lost.
    EXPECT_EQ(app.WriteProfileInt("Special", "x", 1), 0);
    app.SetStringPref(kGeneral, kCurrentUser, "Anna");
    EXPECT_EQ(app.GetIntPref(kSpecial, kBanding, 4, 0, 10), 4);
    // The text just set is gone: a failed write leaves nothing that a later read could return.
    EXPECT_EQ(app.GetStringPref(kGeneral, kCurrentUser, "none"), "none");
    EXPECT_FALSE(app.GetCompanyKey().has_value());
}

} // namespace

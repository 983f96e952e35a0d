/*
 * Holds the program's texts in one constant table sorted by id and finds them by binary search. A
 * static_assert walks the table at compile time and stops the build when a row is out of place or
 * an id comes twice, so FindString can rely on the order without a test of its own. A new row goes
 * where its id belongs, whichever module it serves. The texts are literals: the pointers handed
 * out stay valid for the whole run and must not be freed.
 */
#include "resources/StringTable.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

namespace resources {

namespace {

// One row of the table. Only the ids are unique: 1027 and 3001 both read "Use System Volume", and
// 30002 and 30015 both read "General", so a text cannot be traced back to one id.
struct Entry {
    uint32_t id;
    const char *text;
};

// Keep sorted by id.
constexpr Entry kStrings[] = {
    // The adult options and the children's settings.
    {160, "KidTracker"},
    {161, "Allow Add"},
    // The start-up settings.
    // The document template's string: the main window's title first.
    {1000, "Brainwick Harrowmere Mysteries\nHarrowmere\nHarrowmere\n\n\nHarrowme.Document\n"
           "Harrowmere Mysteries Document"},
    {1027, "Use System Volume"},
    {1028, "Volume"},
    {1030, "Ignore WinG"},
    {1031, "Force WinG Orientation"},
    {1032, "Ignore DirectSound"},
    {1033, "Force Wave Device ID"},
    {1034, "Skip Splash Screen"},
    {1035, "Full Access"},
    {1036, "Resource Path"},
    {1037, "Full Screen"},
    {1038, "ResourceDirectory"},
    {1039, "Sound SAL"},
    {1040, "1.0"},
    {1041, "Display Resolution Switcher"},
    {1043, "Skip Main Menu"},
    {1044, "Install Path"},
    {1045, "Please insert the CD-ROM."},
    {1084, "Ignore Memory Requirements"},
    // The adult options' users page and grow-slide topics.
    {1085, "That name is already in the list.  Please choose a different name."},
    {1086, "Rebus Topics"},
    {1087, "Airshow Topics"},
    {1088, "Clue Central Topics"},
    {1089, "Stadium Topics"},
    // The adult options' restart notices.
    {1090, "You have changed the automatic resolution switching preference. \nThis will not "
           "take effect until the next time you run Harrowmere Mysteries."},
    {1091, "You have changed the gamma correction preference.  \nThis will not take effect "
           "until the next time you run Harrowmere Mysteries."},
    {1092, "You have changed the automatic resolution switching and gamma correction "
           "preferences. \nThese will not take effect until the next time you run Harrowmere "
           "Mysteries."},
    {2000, "Challeng"},
    {2001, "Choose a Challenge Folder"},
    {2002, "Brainwick Harrowmere Mysteries"},
    {2003, "harrow3.hlp"},
    {2004, "harrow4.hlp"},
    {3000, "Adult Options"},
    {3001, "Use System Volume"},
    {3002, "Custom Volume"},
    {3003, "Allow Exit"},
    {3004, "Allow Recording"},
    {3005, "Last User"},
    {3006, "Switch Resolution"},
    {3007, "Allow Saving"},
    {3008, "Enable Single Switch"},
    {3009, "Single Switch Scan Rate"},
    {3010, "Single Switch Progression"},
    {3100, "Grow Slides"},
    {3101, "Allow Access"},
    {3102, "Remember Progress"},
    {3103, "Stadium Grow Slide Setting"},
    {3104, "Rebus Grow Slide Setting"},
    {3105, "Airshow Grow Slide Setting"},
    {3106, "ClueCentral Grow Slide Setting"},
    {3107, "ClueCentral Completed Mysteries"},
    {3108, "Challenge Folder"},
    {3109, "Enable ToolTips"},
    {3110, "Enable Printing"},
    {3111, "Gamma Correction"},
    {3112, "Needs Full Intro"},
    {3120, "Stadium Total Passed"},
    {3121, "Stadium Percentage Passed"},
    {3122, "Stadium List Order Elements"},
    {3123, "Stadium Current List Position"},
    {3124, "Stadium Quenby Hack"},
    {3125, "Rebus Total Passed"},
    {3126, "Rebus Percentage Passed"},
    {3127, "Rebus List Order Elements"},
    {3128, "Rebus Current List Position"},
    {3129, "Rebus Quenby Hack"},
    {3130, "Air Show Total Passed"},
    {3131, "Air Show Percentage Passed"},
    {3132, "Air Show List Order Elements"},
    {3133, "Air Show Current List Position"},
    {3134, "Air Show Quenby Hack"},
    // Clue Central's settings of the current child that the game shell reads and writes.
    {3200, "Current Mystery Selection"},
    {3201, "Current Mystery"},
    {3202, "Accumulated Module Time"},
    {3203, "ClueStatus"},
    {3204, "User new to Clue Central"},
    {3205, "First clue clicked"},
    {3206, "First clue search complete"},
    {3207, "Number of incorrect guesses"},
    {3208, "Total clue number"},
    {3209, "Open Clue ResID"},
    {3210, "Removed Distractor Data"},
    {3211, "Attr 1 Current Instance"},
    {3212, "Attr 2 Current Instance"},
    {3213, "Attr 3 Current Instance"},
    {3214, "Attr 4 Current Instance"},
    {3215, "Attr 5 Current Instance"},
    {3216, "Search Results Was Active"},
    {3220, "Clue Central Last Suspect Selected"},
    {3300, "Mystery Log Section"},
    {3301, "Mystery State Log"},
    {3302, "Mystery Progress Log"},
    {3400, "Clues Acquired Log 1"},
    {3401, "Clues Acquired Log 2"},
    {3402, "Clues Acquired Log 3"},
    {3403, "Clues Acquired Log 4"},
    {3404, "Clues Acquired Log 5"},
    {3405, "Clues Acquired Log 6"},
    {3406, "Clues Acquired Log 7"},
    {3407, "Clues Acquired Log 8"},
    {3408, "Clues Acquired Log 9"},
    {3409, "Clues Acquired Log 10"},
    {3410, "Clues Acquired Log 11"},
    {3411, "Clues Acquired Log 12"},
    {3412, "Clues Acquired Log 13"},
    {3413, "Clues Acquired Log 14"},
    // The Rebus board shown last in the non-American edition.
    {3500, "Vell Section"},
    {3501, "Vell Rebus Problem Num"},
    // The framework's own texts.
    {30002, "General"},
    {30010, "UserInfo"},
    {30011, "Name"},
    {30012, "TOVNKID.INI"},
    {30013, "Special"},
    {30014, "Nest Pad"},
    {30015, "General"},
    {30016, "Current User"},
    {30017, "Guest"},
    {30018, "Can Add Users"},
    {30019, "XScreenPrinter Banding Steps"},
    {30021, "Adult enabled add users"},
    {30022, "Sound Idle Interval"},
    {30024, "A file path is too long to be handled by the system.  Aborting..."},
    {30040, "NestPad Folder"},
    {31015, "Zenta Memory Cap"},
    {31016, "Zenta Memory Floor"},
};

// The lambda is called on the spot during compilation, so the check costs nothing at run time.
// Without it a misplaced row would still compile, and the binary search could then pass over rows
// that are there.
static_assert(
    [] {
        // Starts at 1 because each row is compared with the one before it.
        for (std::size_t i = 1; i < std::size(kStrings); ++i) {
            // The test is >= and not >, so that equal ids fail as well: a second 1027 after the
            // first gives 1027 >= 1027 and the build stops.
            if (kStrings[i - 1].id >= kStrings[i].id) {
                return false;
            }
        }
        return true;
    }(),
    "the string table must stay sorted by id, each id once");

} // namespace

const char *FindString(uint32_t id) {
    // lower_bound gives the first row whose id is not less than `id`, which need not be a match:
    // 2003 leads to its own row, but 1029 leads to 1030. The comparison takes a row and then a
    // bare id, the order in which lower_bound passes them, so no Entry has to be made for the
    // search.
    const auto *it = std::lower_bound(std::begin(kStrings), std::end(kStrings), id,
                                      [](const Entry &e, uint32_t key) { return e.id < key; });
    // The end must be tested first, because there is no row to read there: 31017 is above the last
    // id and leads to it. 1029 stops at row 1030, the ids differ and the answer is null; 0 stops
    // at the first row, 160, with the same result.
    if (it == std::end(kStrings) || it->id != id) {
        return nullptr;
    }
    return it->text;
}

} // namespace resources

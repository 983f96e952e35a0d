#pragma once
// The child's Clue Central settings: string-table ids of sections and keys in the current
// user's store, and the defaults they read with.

#include <cstdint>

namespace cluecentral {

inline constexpr int32_t kMysteryCount = 14;
inline constexpr int32_t kLastMystery = 13;
// Clue slots on the board, and so the letters of a clue status.
inline constexpr int32_t kClueSlots = 8;

// "Current Mystery Selection"
inline constexpr uint32_t kSelectionSection = 3200;
inline constexpr uint32_t kCurrentMysteryKey = 3201;    // "Current Mystery", unsigned, 0
inline constexpr uint32_t kClueStatusKey = 3203;        // "ClueStatus", "UUUUUUUU"
inline constexpr uint32_t kNewUserKey = 3204;           // "User new to Clue Central", on
inline constexpr uint32_t kFirstClueClickedKey = 3205;  // "First clue clicked", off
inline constexpr uint32_t kFirstSearchDoneKey = 3206;   // "First clue search complete", off
inline constexpr uint32_t kWrongGuessesKey = 3207;      // "Number of incorrect guesses", 0
inline constexpr uint32_t kTotalCluesKey = 3208;        // "Total clue number"
inline constexpr uint32_t kOpenClueKey = 3209;          // "Open Clue ResID", 0
inline constexpr uint32_t kAttrInstanceBaseKey = 3210;  // + row 1..5: "Attr n Current Instance"
inline constexpr uint32_t kResultsWereActiveKey = 3216; // "Search Results Was Active"
inline constexpr int32_t kAttrRows = 5;
inline constexpr int32_t kAttrInstanceAfterLoad = 4;

// "Mystery Log Section"
inline constexpr uint32_t kLogSection = 3300;
inline constexpr uint32_t kStateLogKey = 3301;    // "Mystery State Log"
inline constexpr uint32_t kProgressLogKey = 3302; // "Mystery Progress Log"
inline constexpr uint32_t kClueLogBaseKey = 3400; // + mystery: "Clues Acquired Log n"

// "Adult Options": "Enable ToolTips", on.
inline constexpr uint32_t kAdultSection = 3000;
inline constexpr uint32_t kEnableTipsKey = 3109;

inline constexpr const char *kDefaultClueStatus = "UUUUUUUU";
inline constexpr const char *kDefaultMysteryLog = "AAAAAAAAAAAAAA";

} // namespace cluecentral

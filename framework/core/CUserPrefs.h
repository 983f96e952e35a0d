#pragma once
// CUserPrefs: typed, named access to one child's settings (section "Grow Slides" of the child's
// INI file): grow-slide access, remembered progress, the four activities' levels, the island's
// full introduction, and the problem activities' progress keys.
//
// Made for the signed-in child (by index, the names compared without surrounding blanks), it
// works on the very store the running game reads (GetUserPrefs), so a change shows at once.
// Made for another child, it owns a store of its own over that child's file and deletes it
// with itself. A store handed to the constructor is only borrowed.

#include "framework/core/XString.h"

#include <cstdint>
#include <memory>

class XMemHandle;
class XPrefs;

class CUserPrefs {
public:
    // The problem activities, as the progress setters and the problem manager number them.
    enum Activity : int32_t { kRebus = 0, kAirShow = 1, kStadium = 2 };

    // String-table ids of the settings.
    static constexpr uint32_t kSection = 3100;             // "Grow Slides"
    static constexpr uint32_t kAllowAccessKey = 3101;      // "Allow Access"
    static constexpr uint32_t kRememberProgressKey = 3102; // "Remember Progress"
    static constexpr uint32_t kStadiumLevelKey = 3103;     // "Stadium Grow Slide Setting"
    static constexpr uint32_t kRebusLevelKey = 3104;       // "Rebus Grow Slide Setting"
    static constexpr uint32_t kAirshowLevelKey = 3105;     // "Airshow Grow Slide Setting"
    static constexpr uint32_t kClueCentralLevelKey = 3106; // "ClueCentral Grow Slide Setting"
    static constexpr uint32_t kNeedsFullIntroKey = 3112;   // "Needs Full Intro"
    static constexpr int16_t kMaxLevel = 25;

    // Over a given store, which stays the caller's.
    explicit CUserPrefs(XPrefs *store);
    // Over the store of the kid tracker's user at `index`. Throws XRangeException when there
    // is no kid tracker, and (for the current child) when there is no current user.
    explicit CUserPrefs(int32_t index);
    virtual ~CUserPrefs();
    CUserPrefs(const CUserPrefs &) = delete;
    CUserPrefs &operator=(const CUserPrefs &) = delete;

    XPrefs *GetStore() const { return store_; }
    int32_t IsBorrowed() const { return borrowed_; }

    // Flags read 0 or 1 (default 1); the setters store the value unchanged. Every setter
    // answers whether the value was stored.
    int32_t GetAllowGrowSlides();
    bool SetAllowGrowSlides(int32_t value);
    int32_t GetRememberProgress();
    bool SetRememberProgress(int32_t value);
    int32_t GetNeedsFullIntro();
    bool SetNeedsFullIntro(int32_t value);

    // Levels read 0..25 (default 0).
    int32_t GetStadiumLevel();
    bool SetStadiumLevel(int16_t level);
    int32_t GetRebusLevel();
    bool SetRebusLevel(int16_t level);
    int32_t GetAirshowLevel();
    bool SetAirshowLevel(int16_t level);
    int32_t GetClueCentralLevel();
    bool SetClueCentralLevel(int16_t level);
    // The level of a problem activity (Activity); 0 for any other number, which SetLevel
    // does not store (and answers false).
    int32_t GetLevel(int32_t activity);
    bool SetLevel(int32_t activity, int16_t level);

    // The problem manager's progress of a problem activity (Activity); any other number
    // stores nothing (and answers false).
    bool SetTotalPassed(int32_t activity, int16_t value);
    bool SetPercentPassed(int32_t activity, int16_t value);
    bool SetListOrder(int32_t activity, const XMemHandle &order);
    bool SetListPosition(int32_t activity, int16_t value);
    bool SetHackFlag(int32_t activity, int32_t value);

    // The key ids of an activity's progress: total passed, percentage passed, list order
    // elements, current list position, hack flag; 0 for an activity without them.
    enum ProgressKey : int32_t { kTotal, kPercent, kOrder, kPosition, kHack };
    static uint32_t ProgressKeyId(int32_t activity, ProgressKey which);

private:
    XPrefs *store_ = nullptr;
    int32_t borrowed_ = 1;
    std::unique_ptr<XPrefs> owned_;
};

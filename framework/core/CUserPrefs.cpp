/*
 * Forwards typed reads and writes of one child's settings to a single XPrefs store, filling in the
 * section, key, default and range. The constructors settle which store that is, one that lives
 * elsewhere or one held in owned_, and the accessors go through store_ without caring which. Calls
 * that take an activity number first turn it into a named accessor or a progress key; a number
 * outside the three activities ends there without touching the store.
 */
#include "framework/core/CUserPrefs.h"

#include "framework/core/XException.h"
#include "framework/core/XKidTracker.h"
#include "framework/core/XMemHandle.h"
#include "framework/core/XPrefs.h"

#include <string>

namespace {

// The name without leading and trailing white space, as a C string, so a name compares by its
// text alone.
std::string TrimmedText(const XString &name) {
    return TrimmedUserName(XString(name.CStr())).CStr();
}

// Progress keys per activity (Rebus, Air Show, Stadium) in the order of ProgressKey.
constexpr uint32_t kProgressKeys[3][5] = {
    {3125, 3126, 3127, 3128, 3129},
    {3130, 3131, 3132, 3133, 3134},
    {3120, 3121, 3122, 3123, 3124},
};

} // namespace

CUserPrefs::CUserPrefs(XPrefs *store) : store_(store), borrowed_(1) {}

CUserPrefs::CUserPrefs(int32_t index) {
    const XKidTracker *tracker = GetKidTracker();
    if (tracker == nullptr) {
        throw XRangeException("There is no kid tracker to name the child's settings.");
    }
    const XString name = tracker->GetUserName(index);
    // Both sides are trimmed, so "Ann " still matches "Ann" and shares the live store instead of
    // opening a second one for the same child.
    if (TrimmedText(tracker->GetCurrentUserName()) == TrimmedText(name)) {
        store_ = &GetUserPrefs();
        borrowed_ = 1;
    } else {
        // The file is named after the text, as the child's own store (GetUserPrefs) names it
        // while the child is signed in.
        owned_ = MakeUserPrefs(XString(name.CStr()), tracker->GetUserFolder(index));
        store_ = owned_.get();
        borrowed_ = 0;
    }
}

CUserPrefs::~CUserPrefs() {
    // store_ may point at the object owned_ holds, so it goes to ReleasePrefs while that object
    // still exists; for a borrowed store the reset has nothing to delete.
    ReleasePrefs(store_);
    owned_.reset();
    store_ = nullptr;
}

int32_t CUserPrefs::GetAllowGrowSlides() {
    return store_->GetBoolPref(kSection, kAllowAccessKey, 1);
}

bool CUserPrefs::SetAllowGrowSlides(int32_t value) {
    return store_->SetLongPref(kSection, kAllowAccessKey, value);
}

int32_t CUserPrefs::GetRememberProgress() {
    return store_->GetBoolPref(kSection, kRememberProgressKey, 1);
}

bool CUserPrefs::SetRememberProgress(int32_t value) {
    return store_->SetLongPref(kSection, kRememberProgressKey, value);
}

int32_t CUserPrefs::GetNeedsFullIntro() {
    return store_->GetBoolPref(kSection, kNeedsFullIntroKey, 1);
}

bool CUserPrefs::SetNeedsFullIntro(int32_t value) {
    return store_->SetLongPref(kSection, kNeedsFullIntroKey, value);
}

int32_t CUserPrefs::GetStadiumLevel() {
    // The arguments after the key are the default 0 and the range 0 to kMaxLevel. The range goes
    // with the read only; SetStadiumLevel passes its level on unchanged.
    return store_->GetShortPref(kSection, kStadiumLevelKey, 0, 0, kMaxLevel);
}

bool CUserPrefs::SetStadiumLevel(int16_t level) {
    return store_->SetShortPref(kSection, kStadiumLevelKey, level);
}

int32_t CUserPrefs::GetRebusLevel() {
    return store_->GetShortPref(kSection, kRebusLevelKey, 0, 0, kMaxLevel);
}

bool CUserPrefs::SetRebusLevel(int16_t level) {
    return store_->SetShortPref(kSection, kRebusLevelKey, level);
}

int32_t CUserPrefs::GetAirshowLevel() {
    return store_->GetShortPref(kSection, kAirshowLevelKey, 0, 0, kMaxLevel);
}

bool CUserPrefs::SetAirshowLevel(int16_t level) {
    return store_->SetShortPref(kSection, kAirshowLevelKey, level);
}

int32_t CUserPrefs::GetClueCentralLevel() {
    return store_->GetShortPref(kSection, kClueCentralLevelKey, 0, 0, kMaxLevel);
}

bool CUserPrefs::SetClueCentralLevel(int16_t level) {
    return store_->SetShortPref(kSection, kClueCentralLevelKey, level);
}

// Clue Central has no Activity number, so its level is reached only through its own accessors.
int32_t CUserPrefs::GetLevel(int32_t activity) {
    switch (activity) {
    case kRebus:
        return GetRebusLevel();
    case kAirShow:
        return GetAirshowLevel();
    case kStadium:
        return GetStadiumLevel();
    default:
        return 0;
    }
}

bool CUserPrefs::SetLevel(int32_t activity, int16_t level) {
    switch (activity) {
    case kRebus:
        return SetRebusLevel(level);
    case kAirShow:
        return SetAirshowLevel(level);
    case kStadium:
        return SetStadiumLevel(level);
    default:
        return false;
    }
}

uint32_t CUserPrefs::ProgressKeyId(int32_t activity, ProgressKey which) {
    // Both numbers index kProgressKeys directly, so they are bounded first. Returning 0 can mean
    // "no key" because the table holds no zero.
    if (activity < kRebus || activity > kStadium || which < kTotal || which > kHack) {
        return 0;
    }
    // For example, kStadium (2) with kOrder (2) picks row 2, column 2, which is 3122.
    return kProgressKeys[activity][which];
}

bool CUserPrefs::SetTotalPassed(int32_t activity, int16_t value) {
    const uint32_t key = ProgressKeyId(activity, kTotal);
    // The && keeps a 0 key from reaching the store; the other progress setters use the same test.
    return key != 0 && store_->SetShortPref(kSection, key, value);
}

bool CUserPrefs::SetPercentPassed(int32_t activity, int16_t value) {
    const uint32_t key = ProgressKeyId(activity, kPercent);
    return key != 0 && store_->SetShortPref(kSection, key, value);
}

bool CUserPrefs::SetListOrder(int32_t activity, const XMemHandle &order) {
    const uint32_t key = ProgressKeyId(activity, kOrder);
    return key != 0 && store_->SetDataPref(kSection, key, order);
}

bool CUserPrefs::SetListPosition(int32_t activity, int16_t value) {
    const uint32_t key = ProgressKeyId(activity, kPosition);
    return key != 0 && store_->SetShortPref(kSection, key, value);
}

bool CUserPrefs::SetHackFlag(int32_t activity, int32_t value) {
    const uint32_t key = ProgressKeyId(activity, kHack);
    return key != 0 && store_->SetLongPref(kSection, key, value);
}

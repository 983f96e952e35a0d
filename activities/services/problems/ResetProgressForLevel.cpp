#include "activities/services/problems/ResetProgressForLevel.h"

#include "framework/core/CUserPrefs.h"
#include "framework/core/XLockable.h"
#include "framework/core/XMemHandle.h"

#include <cstring>

void ResetProgressForLevel(int16_t level, int32_t kind, CUserPrefs &userPrefs) {
    if (kind < CUserPrefs::kRebus || kind > CUserPrefs::kStadium) {
        return;
    }
    if (userPrefs.GetLevel(kind) == level) {
        return;
    }
    // "NULL" with its zero byte is the stored form of "no order": the next list is ordered
    // afresh.
    static const char kNoOrder[] = "NULL";
    XMemHandle order(sizeof kNoOrder, 1);
    {
        XLocker lock(order);
        std::memcpy(order.GetPtr(), kNoOrder, sizeof kNoOrder);
    }
    userPrefs.SetListOrder(kind, order);
    userPrefs.SetListPosition(kind, 0);
    userPrefs.SetTotalPassed(kind, 0);
    userPrefs.SetPercentPassed(kind, 100);
    userPrefs.SetHackFlag(kind, 0);
}

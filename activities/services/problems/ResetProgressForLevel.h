#pragma once
// Forgets a problem activity's progress when the child's level changes: a new level starts
// with no stored order, at the first problem, with nothing passed yet. Used by the problem
// manager when the grow slide picks another level and by the adult options' grow slides.

#include <cstdint>

class CUserPrefs;

// For activity 0 (Rebus), 1 (Air Show) or 2 (Stadium): when `level` differs from the level
// stored for it, stores the list order "NULL" (no order), position 0, total passed 0,
// percentage passed 100 and the alternate-list flag 0. An equal level, or another activity
// number, changes nothing. The level itself is left for the caller to store.
void ResetProgressForLevel(int16_t level, int32_t kind, CUserPrefs &userPrefs);

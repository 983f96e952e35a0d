#pragma once
// CursorRegionsOff: the module's cursor region set switched off for a scope and on again at its
// end, however it ends (a board loading, a file dialog).

#include "framework/display/CCursorRegionSet.h"

class CursorRegionsOff {
public:
    CursorRegionsOff() {
        if (CCursorRegionSet *regions = GetCursorRegionSet()) {
            regions->SetActive(0);
        }
    }
    ~CursorRegionsOff() {
        if (CCursorRegionSet *regions = GetCursorRegionSet()) {
            regions->SetActive(1);
        }
    }
    CursorRegionsOff(const CursorRegionsOff &) = delete;
    CursorRegionsOff &operator=(const CursorRegionsOff &) = delete;
};

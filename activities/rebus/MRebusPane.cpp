/*
 * Holds one shared pane pointer, null until set, without owning it.
 */
#include "activities/rebus/MRebusPane.h"

namespace {

MRebusPane *currentPane = nullptr;

} // namespace

MRebusPane *CurrentRebusPane() {
    return currentPane;
}

void SetCurrentRebusPane(MRebusPane *pane) {
    currentPane = pane;
}

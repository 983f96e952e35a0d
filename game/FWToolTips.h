#pragma once
// FWToolTips: the one way the island and the activities make their tool-tip manager and keep a
// button's tip records. Every screen's manager has the tool tips' font with black text and frame
// on pale yellow. A control registers its tip each time it is laid out, so adding replaces the
// animation's old records and removing takes all of them; with no manager (tips turned off)
// or no animation, each call does nothing.

#include <cstdint>
#include <memory>

class CToolTipManager;
class XAnimation;

class FWToolTips {
public:
    // The manager for the current pane, its tip box made (so the tips are on).
    static std::unique_ptr<CToolTipManager> MakeManager();

    // Registers the animation's tip, replacing every record the animation has.
    static void AddToolTip(CToolTipManager *tips, XAnimation *animation, int32_t tipId);
    // Forgets every tip record of the animation; its owner calls this before deleting it.
    static void RemoveToolTip(CToolTipManager *tips, XAnimation *animation);
    static void EnableToolTip(CToolTipManager *tips, XAnimation *animation, bool enabled);
};

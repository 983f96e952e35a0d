/*
 * Pauses the scene under a level picker, then resumes it or moves on by the picker's answer. Open
 * raises growSlideOpen in the session and notes the current level; the slide's answer goes to the
 * scene pane, and OnChanged or OnUnchanged lowers the flag again.
 */
#include "activities/airshow/scene/AirGrowSlide.h"

#include "activities/airshow/AirShowPaneLayout.h"
#include "activities/airshow/AirShowSession.h"
#include "activities/airshow/MAirShowPane.h"
#include "activities/airshow/scene/AirGrowSlideLayout.h"
#include "activities/airshow/scene/MGrowSlidePane.h"
#include "activities/services/problems/CProblemManager.h"
#include "activities/services/slides/GrossSlide.h"
#include "game/FarwindPane.h"
#include "platform/DebugLog.h"
#include "platform/Exceptions.h"
#include "text/CTextAnimationLayer.h"

#include <string>

AirGrowSlide::AirGrowSlide(MAirShowPane &scene, MGrowSlidePane &owner)
    : scene_(scene), owner_(owner) {}

void AirGrowSlide::Open() {
    AirShowSession &session = scene_.GetSession();
    CProblemManager *manager = owner_.GetProblemManager();
    // A second command while the slide is up does nothing, and neither does one outside challenge
    // mode, where the manager is null.
    if (session.growSlideOpen == 0 && manager != nullptr) {
        session.growSlideOpen = 1;
        scene_.Pause();
        // The slide changes the level in the manager itself, so the old one has to be noted before
        // it opens.
        session.levelBeforeSlide = manager->GetLevel();
        // Without a slide nothing would ever answer: the scene goes on as after Cancel.
        if (!MakeSlide()) {
            scene_.GetScenePane().HandleCommand(kGrowSlideUnchanged, &scene_.GetScenePane());
        }
    }
}

// Relies on Open having checked that the manager is not null.
bool AirGrowSlide::MakeSlide() {
    CProblemManager *manager = owner_.GetProblemManager();
    try {
        auto *slide =
            new GrossSlide(scene_.GetScenePane().GetTextAnimationLayer(), kAirShowGrowSlide,
                           static_cast<int16_t>(manager->GetLevelCount()), manager, 1, 0, &slide_);
        // Its answer comes here, whatever pane its layer belongs to.
        slide->SetNextHandler(&scene_.GetScenePane());
        return true;
    } catch (const CException &error) {
        platform::DebugLog(std::string("Air Show: the grow slide cannot open: ") + error.what() +
                           "\n");
        return false;
    }
}

void AirGrowSlide::OnChanged() {
    AirShowSession &session = scene_.GetSession();
    session.growSlideOpen = 0;
    CProblemManager *manager = owner_.GetProblemManager();
    // Going from level 3 to 5 and back to 3 counts as no change, so the paused problem goes on.
    if (manager != nullptr && manager->GetLevel() == session.levelBeforeSlide) {
        scene_.Resume();
        return;
    }
    // The paused problem is given up, so the scene is not resumed here; the owner brings the next
    // one.
    owner_.OnLevelChanged();
}

void AirGrowSlide::OnUnchanged() {
    scene_.GetSession().growSlideOpen = 0;
    scene_.Resume();
}

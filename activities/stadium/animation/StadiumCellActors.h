#pragma once
// StadiumCellActors: the 49 seats' scripted actors and the fades of the pane's pictures. For a
// generation it sets the actors of the changed seats going (transitions, slides, bumps) and
// collects the sounds to mix with them; for a change of screen it fades the seats' pictures,
// the palette's and the problem button's in or out through the animation manager, which it
// makes and keeps.

#include "activities/stadium/JStadiumPaneLayout.h"
#include "framework/sound/SMixBuffer.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

struct CellAction;
class MStadiumAnimationPane;
class SAnimationManager;
class SManagedClassicAnimation;
class SManagedPixcelAnimation;
class SRectGrid;
class StadiumAutomata;
class XAnimationLayer;

class StadiumCellActors {
public:
    explicit StadiumCellActors(const SRectGrid &cells);
    ~StadiumCellActors();
    StadiumCellActors(const StadiumCellActors &) = delete;
    StadiumCellActors &operator=(const StadiumCellActors &) = delete;

    // The animation manager that tells the pane when a batch ends, then one hidden actor per
    // seat at its anchor, drawn in the seat's order.
    void Make(XAnimationLayer *layer, MStadiumAnimationPane &pane);
    // The actors and the seats' fades.
    void Delete();
    // The animation manager; the pane lets it go after the actors and before its tool tips.
    void DeleteManager();
    // What runs the seats' and the fades' animations in batches; null before Make.
    SAnimationManager *GetManager() const { return manager_.get(); }
    // Null outside 0 to 48.
    SManagedClassicAnimation *Get(int32_t cell) const;
    // The seat's actor, its script run to the end, shows the state of the grid's machine there
    // without animation, or hides when the seat is empty; nothing without an actor or a grid.
    void Show(int32_t cell, const StadiumAutomata *grid);

    // The sounds the pane mixes next.
    std::vector<SMixChoice> &MixParts() { return mixParts_; }
    // Sets the actors of the generation just computed going: the transitions, the bumps of
    // collisions and blocked moves, the slides. The mix is the crowd, the bumps (one to three
    // by the collisions' number) and the transitions' sounds. StartStep then hands the actors
    // to the animation manager.
    void AnimateStep(const StadiumAutomata &grid);
    void StartStep();
    // Each seat with a transition plays it at once; the mix holds their sounds.
    void AnimateTransitions(const std::vector<int32_t> &transitions);

    // The seat's actor hides; the picture (none for -1) fades in its place.
    void FadeCell(int32_t cell, int32_t picture, int32_t direction);
    void FadePicture(int32_t picture, const XPoint &at, int32_t order, int32_t direction);
    void FadeButton(int32_t picture, const XPoint &at, int32_t order, int32_t direction);
    // Every fade is gone.
    void EndFades();
    int32_t IsFading() const { return fading_; }

private:
    using StartedActors = std::array<bool, stadiumlayout::kCellCount>;
    // A blocked or colliding move or spawn: the actor slides or spawns into the bump picture.
    void AnimateBump(const CellAction &entry, StartedActors &started);
    void AnimateAction(const CellAction &entry, StartedActors &started);
    void StartActor(int32_t cell, StartedActors &started);
    XPoint QuarterOffset(int32_t cell, int32_t direction) const;
    // A fade of the picture, or null when the picture is missing.
    std::unique_ptr<SManagedPixcelAnimation> MakeFader(int32_t picture, const XPoint &at,
                                                       int32_t order, int32_t direction);

    const SRectGrid &cells_;
    XAnimationLayer *layer_ = nullptr;
    std::unique_ptr<SAnimationManager> manager_;
    std::array<std::unique_ptr<SManagedClassicAnimation>, stadiumlayout::kCellCount> actors_;
    // The actors to start at the next step.
    std::vector<SManagedClassicAnimation *> stepActors_;
    std::vector<SMixChoice> mixParts_;
    std::array<std::unique_ptr<SManagedPixcelAnimation>, stadiumlayout::kCellCount> cellFaders_;
    std::unique_ptr<SManagedPixcelAnimation> buttonFader_;
    std::vector<std::unique_ptr<SManagedPixcelAnimation>> paletteFaders_;
    int32_t fading_ = 0;
};

#pragma once
// StadiumActionCarrier: carries out the entries of the Stadium pane's action queue, each by its
// number: the run's and the problem's state (0 to 13), what the scene shows at once (14 to 25)
// and what takes time or speaks (26 on: full-screen pictures, the clue award, the shown
// generation, hints, the final pattern, fades and the media of the spoken messages). It holds
// the busy cursor and the full-screen picture the actions show, and reaches the pane through
// MStadiumActionPane and the scene's shared services through FarwindPane.

#include "activities/stadium/run/MStadiumActionRunner.h"

#include <cstdint>
#include <memory>

class FarwindPane;
class MStadiumActionPane;
class SAnimationManager;
class SRectGrid;
class StadiumActionQueue;
class StadiumCellActors;
class StadiumControls;
class StadiumRun;
class StadiumAutomata;
class StadiumModel;
class XAnimationLayer;
class XBusyCursor;
class XSpriteAnimation;

class StadiumActionCarrier : public MStadiumActionRunner {
public:
    // The parts the actions work on; all outlive the carrier.
    struct Parts {
        StadiumModel &model;
        StadiumActionQueue &queue;
        StadiumControls &controls;
        StadiumCellActors &actors;
        StadiumRun &run;
        const SRectGrid &cellGrid;
    };

    StadiumActionCarrier(MStadiumActionPane &owner, FarwindPane &scene, const Parts &parts);
    ~StadiumActionCarrier() override;
    StadiumActionCarrier(const StadiumActionCarrier &) = delete;
    StadiumActionCarrier &operator=(const StadiumActionCarrier &) = delete;

    // The layer the full-screen pictures go on and the manager the hints' flashes start in.
    void SetLayers(XAnimationLayer *animation, SAnimationManager *animationManager);

    bool CarryOut(const SPaneAction &action) override;

    bool HasBusyCursor() const { return busyCursor_ != nullptr; }
    XSpriteAnimation *GetFullScreenPicture() const { return fullScreenPicture_.get(); }

private:
    bool CarryOutStateAction(const SPaneAction &action);
    bool CarryOutSceneAction(const SPaneAction &action);
    bool CarryOutShowAction(const SPaneAction &action);
    // The actions that show or say something of the current problem.
    static bool NeedsProblem(int32_t code);
    // The spoken actions; false when the queue waits for the media.
    bool CarryOutMedia(int32_t code);
    // A grid step that fails stops the run and leaves the grid as it was.
    bool SafeStep(StadiumAutomata &grid);
    void ShowFullScreenPicture(int32_t picture, bool fade);
    void HideFullScreenPicture(bool fade);

    MStadiumActionPane &owner_;
    FarwindPane &scene_;
    StadiumModel &model_;
    StadiumActionQueue &queue_;
    StadiumControls &controls_;
    StadiumCellActors &actors_;
    StadiumRun &run_;
    const SRectGrid &cellGrid_;
    XAnimationLayer *animationLayer_ = nullptr;
    SAnimationManager *animationManager_ = nullptr;
    std::unique_ptr<XSpriteAnimation> fullScreenPicture_;
    std::unique_ptr<XBusyCursor> busyCursor_;
};

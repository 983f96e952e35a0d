#pragma once
// JStadiumPane: the Stadium's one pane. It shows the stadium, a 7 x 7 grid of seats drawn in
// perspective, each of which may hold a rule machine, and a palette of six machines of one kind
// beside it. The child drags machines from the palette onto seats, from seat to seat and off the
// grid, and runs the grid with the run controls; a click first silences what plays.
//
// The pane's own timer (750 ms, made suspended) is the clock of a run. Everything the pane shows
// in sequence goes through its action queue, one entry at a time; a drop the rules refuse only
// queues its spoken answer (54 the seat is taken, 55 not after the run has started in a problem,
// 56 the first drop after the run has started in free play) and posts the queue's run command.
//
// The module makes the pane, builds its layers and then calls SetUp, which makes the controls,
// the grids, the cell actors and the animation manager. A drag lives from the press on a machine
// to the release; while it lives the cursor is hidden and the machine's picture follows the
// mouse with its centre offset, so the mouse holds it where a seat's centre would be.
//
// The pane's operations are the entry points; its parts do the work: the layers, grids and
// services in StadiumStage, the state in StadiumModel, the queue in StadiumActionQueue and its
// entries in StadiumActionCarrier, the commands in StadiumCommands, the run's steps in
// StadiumRun, the problem and its statement in StadiumProblemView, the controls in
// StadiumControls, the palette in StadiumPalette, the seats' actors and fades in
// StadiumCellActors, the guide in StadiumGuide, the set-ups in StadiumSetUps and the drag in
// StadiumDrag. The parts reach the pane only through the small interfaces it implements, each
// named for the pane as that part sees it (MStadiumRunPane, MStadiumGuidePane, ...), so no part
// includes this header. The pane's command, media-done and press tables are in
// JStadiumPaneCommands.cpp.

#include "activities/services/slides/SlideHolder.h"
#include "activities/stadium/JStadiumPaneLayout.h"
#include "activities/stadium/MStadiumCommandPane.h"
#include "activities/stadium/StadiumCommands.h"
#include "activities/stadium/StadiumPaneIds.h"
#include "activities/stadium/animation/MStadiumAnimationPane.h"
#include "activities/stadium/animation/StadiumCellActors.h"
#include "activities/stadium/dialogs/MStadiumGuidePane.h"
#include "activities/stadium/dialogs/MStadiumSetUpPane.h"
#include "activities/stadium/dialogs/StadiumGuide.h"
#include "activities/stadium/dialogs/StadiumSetUps.h"
#include "activities/stadium/model/StadiumModel.h"
#include "activities/stadium/problems/MStadiumProblemPane.h"
#include "activities/stadium/problems/StadiumProblemView.h"
#include "activities/stadium/run/MStadiumActionPane.h"
#include "activities/stadium/run/MStadiumRunPane.h"
#include "activities/stadium/run/StadiumActionCarrier.h"
#include "activities/stadium/run/StadiumActionQueue.h"
#include "activities/stadium/run/StadiumRun.h"
#include "activities/stadium/stage/StadiumControls.h"
#include "activities/stadium/stage/StadiumDrag.h"
#include "activities/stadium/stage/StadiumPalette.h"
#include "activities/stadium/stage/StadiumStage.h"
#include "framework/core/XTimer.h"
#include "framework/sound/SMixBuffer.h"
#include "game/FarwindPane.h"

#include <cstdint>
#include <memory>
#include <vector>

class CRemapBackgroundLayer;
class XInStream;
class XLayer;
class XOutFileStream;
class XPixelMap;

class JStadiumPane : public FarwindPane,
                     public XTimer,
                     public MStadiumAnimationPane,
                     private MStadiumActionPane,
                     private MStadiumGuidePane,
                     private MStadiumSetUpPane,
                     private MStadiumProblemPane,
                     private MStadiumCommandPane,
                     private MStadiumRunPane {
public:
    explicit JStadiumPane(XPane *parent);
    ~JStadiumPane() override;

    // Fills the freshly made pane; every failure is an exception from what it builds (no child
    // signed in included).
    void BuildPane(const XModuleLayers &layers) override;
    void SetUp(CRemapBackgroundLayer *background, XLayer *staticLayer, XAnimationLayer *animation);

    // The queue's run command and the way back to the island are carried out at once; every
    // other command first stops a run, and while the queue holds something or the pane is busy
    // it waits in the queue for its turn, stopping the skippable feedback that speaks meanwhile.
    // Commands the pane does not know go to the guide and then up the chain.
    int HandleCommand(int32_t command, XCmdTarget *sender) override;
    int HandleMouseDown(const XEvent &event) override;
    void TrackBegin(XTracker &tracker, const XEvent &event) override;
    void TrackMove(XTracker &tracker, const XEvent &event) override;
    void TrackEnd(XTracker &tracker, const XEvent &event) override;

    void OnMediaDone(int32_t doneCommand) override;
    // The child clicked the pane's host.
    void OnSequenceAnimClick() override;
    void OnAnimationsCancelled() override;
    void OnAnimationsDone() override;
    // The run's clock: queues the next generation unless one is still being shown.
    void Fire() override;
    // Suspends the timer and ends the run.
    void StopRun() override;
    void ResumeRunTimer() override;
    void WaitForAnimations() override;

    // The action queue.
    void QueueAction(int32_t code, int32_t first = 0, int32_t second = -1);
    // Posts the queue's run command to the pane.
    void RunQueueLater() override;
    // Drops the spoken feedback at the queue's head, stopping at the first held action.
    void SkipFeedback();
    // Carries out the head entry and every immediate action after it, up to one that waits.
    // A call made while the queue runs (a media that ends at once) continues it afterwards
    // instead of nesting.
    void RunNextAction();
    // Plays a media sequence; a done command other than 'none' makes the queue wait for it.
    void PlayMedia(int32_t mediaId, int32_t doneCommand) override;

    // Shows the pictures of `current` without animation.
    void RefreshCell(int32_t cell);
    void RefreshCells() override;
    // Rebuilds the palette for the kind and, in problem mode, the problem's slots.
    void UpdatePalette() override;
    // The palette's pictures and tips (StadiumPalette keeps them).
    void BuildPalette(int32_t kind, const StadiumModel::PaletteSlots &enabled) {
        palette_.BuildPalette(kind, enabled);
    }
    void RemovePalette() { palette_.RemovePalette(); }
    void ShowPaletteStatePictures() { palette_.ShowPaletteStatePictures(); }
    void ShowPaletteMachinePictures() { palette_.ShowPaletteMachinePictures(); }
    void AddPaletteTips() { palette_.AddPaletteTips(); }
    void RemovePaletteTips() { palette_.RemovePaletteTips(); }
    // Recomputes after a change of state which controls show, which are pressable, which tips
    // are on, whether the adult options may be reached and what the palette shows.
    void UpdateControls() override;
    void RefreshAll() override;

    // The problem on the pane: the next problem from the manager (the one left scored by
    // `unaided`), its start, marks, judging and statement, and the way back to its start.
    void FetchNextProblem() override;
    void SetUpProblem() override;
    void RestoreProblemStart() override;
    void ShowKindBackground() override;
    void DrawCellMarks() override;
    void ShowProblemText(bool show) override;

    // The action queue and what it waits for.
    StadiumActionQueue &Queue() { return queue_; }
    const StadiumActionQueue &Queue() const { return queue_; }
    // The pane's state apart from what it shows.
    StadiumModel &Model() { return model_; }
    const StadiumModel &Model() const { return model_; }
    // The run's steps apart from its clock.
    StadiumRun &Run() { return run_; }
    // The commands of the controls, the module and the grow slide.
    StadiumCommands &Commands() { return commands_; }
    // The grow slide while it is open; it locks the controls.
    SlideHolder &GrowSlide() { return slideHolder_; }
    // The problem on the pane: its manager and its statement.
    StadiumProblemView &ProblemView() { return problem_; }
    // The odometer shows the model's step count.
    void ShowStepCount() override;
    // What the queue's actions show: the busy cursor and the full-screen picture.
    const StadiumActionCarrier &Actions() const { return carrier_; }
    // The layers, the grids, the odometer and the tool tips.
    const StadiumStage &Stage() const { return stage_; }
    const StadiumControls &Controls() const { return controls_; }
    const StadiumPalette &Palette() const { return palette_; }
    // The seats' actors, the fades and the animation manager.
    const StadiumCellActors &Actors() const { return actors_; }
    // The machine dragged, while the child drags one.
    const StadiumDrag &Drag() const { return drag_; }
    // The guide of the machines.
    const StadiumGuide &Guide() const { return guide_; }
    // The sample and saved set-ups.
    const StadiumSetUps &SetUps() const { return setUps_; }

protected:
    // The seams of the run's media and sound, so that tests can stand in for them.
    virtual void StartMediaSequence(int32_t mediaId, int32_t doneCommand);
    // Stops what plays; each stopped sequence posts its done command.
    void StopMediaSequences() override;
    void PlayMix(const std::vector<SMixChoice> &parts) override;
    // The file dialogs (the save one's stream already holds the file header; the open one's
    // stands after it); null when the child cancelled or the dialog failed.
    std::unique_ptr<XOutFileStream>
    RunSetUpSaveDialog(std::unique_ptr<XPixelMap> thumbnail) override;
    std::unique_ptr<XInStream> RunSetUpOpenDialog() override;

private:
    void ShowMachinePictures();

    SlideHolder slideHolder_;
    StadiumStage stage_;
    // The main controls, their groups and the hint picture.
    StadiumControls controls_;
    // The seats' actors and the fades; made with the pane, filled by the set-up.
    StadiumCellActors actors_{stage_.CellGrid()};
    StadiumPalette palette_{stage_.PaletteGrid(), model_};
    StadiumProblemView problem_{*this, model_, queue_, stage_.CellGrid()};
    StadiumModel model_;
    StadiumRun run_{*this, {model_, queue_, actors_, controls_, palette_, stage_}};
    StadiumActionCarrier carrier_{
        *this, *this, {model_, queue_, controls_, actors_, run_, stage_.CellGrid()}};
    StadiumActionQueue queue_{carrier_};
    StadiumGuide guide_{*this, model_, queue_, *this};
    StadiumSetUps setUps_{*this, model_, *this};
    StadiumDrag drag_{stage_.CellGrid(), stage_.PaletteGrid(), model_, actors_, run_};
    StadiumCommands commands_{
        *this, *this, {model_, queue_, guide_, setUps_, problem_, run_, slideHolder_}};
};

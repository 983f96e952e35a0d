#pragma once
// StadiumCommands: the commands of the Stadium pane. The order in which a command is taken (the
// queue's run command and the way back to the island at once, every other one after a run
// stops and, while the pane is busy, in the queue), the table from each command of the
// controls, the module and the grow slide to what carries it out, and those that switch the
// mode or the kind, step back, set up or clear, give hints and instructions. It reaches the pane
// through MStadiumCommandPane and the scene's shared services through FarwindPane.

#include <cstdint>

class FarwindPane;
class MStadiumCommandPane;
class SlideHolder;
class StadiumActionQueue;
class StadiumGuide;
class StadiumModel;
class StadiumProblemView;
class StadiumRun;
class StadiumSetUps;
class XApplication;

class StadiumCommands {
public:
    // The parts the commands work on; all outlive the commands.
    struct Parts {
        StadiumModel &model;
        StadiumActionQueue &queue;
        StadiumGuide &guide;
        StadiumSetUps &setUps;
        StadiumProblemView &problem;
        StadiumRun &run;
        // The pane's open grow slide.
        SlideHolder &slide;
    };

    StadiumCommands(MStadiumCommandPane &owner, FarwindPane &scene, const Parts &parts);
    StadiumCommands(const StadiumCommands &) = delete;
    StadiumCommands &operator=(const StadiumCommands &) = delete;

    // The application the way back to the island goes through; none goes nowhere.
    void SetApplication(XApplication *app) { app_ = app; }

    // Takes the command in its order; false for one neither the pane nor its guide knows.
    bool Handle(int32_t command);

    void EnterFreePlay();
    // From the problem control, or (`fromModule`) the module's first command, which also keeps
    // the adult options out of reach until the entry is done.
    void EnterProblemMode(bool fromModule);
    void SwitchKind(int32_t kind);
    void StepBack();
    void GiveHint();

private:
    // The commands of the controls, the module and the grow slide; false for any other.
    bool CarryOut(int32_t command);
    void SetUpProblemAgain();
    void ClearGrid();
    void RewindToStart();
    void ShowInstructions();
    void OpenGrowSlide();
    void GrowSlideChosen();

    MStadiumCommandPane &owner_;
    FarwindPane &scene_;
    StadiumModel &model_;
    StadiumActionQueue &queue_;
    StadiumGuide &guide_;
    StadiumSetUps &setUps_;
    StadiumProblemView &problem_;
    StadiumRun &run_;
    SlideHolder &slide_;
    XApplication *app_ = nullptr;
};

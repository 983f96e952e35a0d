#pragma once
// StadiumProblemView: the problem on the Stadium pane. The manager problems come from (made at
// the first entry into problems), the next problem taken from it, the problem's start set up
// on the kept problem-mode run, its statement in a text box, the way back to its start, the
// kind's stadium behind the grid and the marks that tint the seats.

#include <cstdint>
#include <memory>

class CProblemManager;
class CRemapBackgroundLayer;
class CTextBox;
class MStadiumProblemPane;
class SRectGrid;
class StadiumActionQueue;
class StadiumModel;
class XAnimationLayer;

class StadiumProblemView {
public:
    StadiumProblemView(MStadiumProblemPane &owner, StadiumModel &model, StadiumActionQueue &queue,
                       const SRectGrid &cellGrid);
    ~StadiumProblemView();
    StadiumProblemView(const StadiumProblemView &) = delete;
    StadiumProblemView &operator=(const StadiumProblemView &) = delete;

    // The layers the stadium and the statement are shown on.
    void SetLayers(CRemapBackgroundLayer *background, XAnimationLayer *animation);

    // The next problem from the manager (the one left scored by `unaided`), set up.
    void FetchNext();
    void SetUp();
    void RestoreStart();
    void ShowKindBackground();
    void DrawMarks();
    void ShowText(bool show);

    // The manager, made when there is none yet.
    CProblemManager &MakeManager();
    // Null until the first entry into problems.
    CProblemManager *GetManager() const { return manager_.get(); }
    void SetManager(std::unique_ptr<CProblemManager> manager);
    // The problem's statement.
    const CTextBox *GetText() const { return text_.get(); }

private:
    // The statement of the problem in its box, its lines 2 closer and its spaces narrow.
    void MakeText();

    MStadiumProblemPane &owner_;
    StadiumModel &model_;
    StadiumActionQueue &queue_;
    const SRectGrid &cellGrid_;
    CRemapBackgroundLayer *backgroundLayer_ = nullptr;
    XAnimationLayer *animationLayer_ = nullptr;
    std::unique_ptr<CTextBox> text_;
    std::unique_ptr<CProblemManager> manager_;
};

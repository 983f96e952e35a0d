#pragma once
// ProblemStepper: the authoring panel that steps through problem numbers: a floating panel of
// rows (by default one, "Problem Number:" with its value), a close button and a "Load" button,
// over the current activity pane. '+' and '-' step the first row's value (never below 1);
// Enter and "Load" post 900901 to the pane, the close button posts 900900 and has its owner close
// the panel. The owner (ProblemPane) keeps at most one open and remembers where the last one
// stood, so that the next opens there.

#include "framework/core/XCmdTarget.h"
#include "framework/core/XPoint.h"

#include <cstdint>
#include <memory>
#include <vector>

class ButtonBox;
class CTextBox;
class CTextBoxGroup;
class CTextBuffer;
class CTextLayerPane;
class MProblemPane;
class SpreadSheet;
class StepperBox;

class ProblemStepper : public XCmdTarget {
public:
    static constexpr int32_t kClose = 900900;
    static constexpr int32_t kLoad = 900901;
    static constexpr int32_t kBuiltInGrid = -1;
    static constexpr int32_t kWidth = 180;

    // Where a panel goes when no earlier one has closed: centred on the screen.
    static constexpr XPoint kNowhere{-10000, -10000};

    // table id: the look-up table of row values; grid id: the rows' text table, or -1;
    // colours: frame, panel, value box and button backgrounds, lowest byte first; pressed: the
    // held button's background; position: the panel's top left corner, when on the screen.
    // The panel floats over `pane`; without one its value boxes join no group.
    ProblemStepper(int32_t tableId, int32_t gridId, uint32_t colours, uint8_t pressedColour,
                   CTextLayerPane *pane, MProblemPane *owner, const XPoint &position);
    ~ProblemStepper() override;

    int HandleCommand(int32_t command, XCmdTarget *sender) override;
    int CanBeTarget() override { return 1; }
    int HandleKeyDown(XEvent *event) override;

    int32_t GetRowCount() const { return static_cast<int32_t>(values_.size()); }
    // The number in the row's value box (0 when it holds none).
    int32_t GetRowValue(int32_t row) const;
    void SetRowValue(int32_t row, const CTextBuffer &text);
    // The first row's value looked up in the table's first column: the number in the next
    // column, or -1 when it is not there.
    int32_t LookUpValue() const;

    StepperBox *GetPanel() const { return panel_.get(); }
    // The panel's top left corner.
    XPoint GetPosition() const;
    ButtonBox *GetCloseButton() const { return close_; }
    ButtonBox *GetLoadButton() const { return load_; }

private:
    CTextLayerPane *pane_;
    MProblemPane *owner_;
    std::unique_ptr<StepperBox> panel_; // owns the rows and buttons that float in it
    std::unique_ptr<SpreadSheet> table_;
    std::unique_ptr<CTextBoxGroup> group_;
    std::vector<CTextBox *> values_;
    ButtonBox *close_ = nullptr;
    ButtonBox *load_ = nullptr;
};

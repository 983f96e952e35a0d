#pragma once
// ProblemPane: a text pane with the problem authoring keys. While its developer-key flag is
// set, F6 opens or closes its ProblemStepper and F8 imports a spreadsheet export through its
// ProblemSetParser (with Ctrl held: no merge and the quotes kept); otherwise, and for other
// keys, it is a plain text pane. No screen of the game makes one.

#include "activities/services/problems/MProblemPane.h"
#include "framework/core/XPoint.h"
#include "text/CTextLayerPane.h"

#include <cstdint>
#include <memory>

class FarwindPane;
class ProblemSetParser;
class ProblemStepper;

class ProblemPane : public CTextLayerPane, public MProblemPane {
public:
    static constexpr uint32_t kStepperKey = 117; // F6
    static constexpr uint32_t kImportKey = 119;  // F8
    // The bit of the flags that turns the keys on.
    static constexpr int32_t kDeveloperKeys = 1;

    // Over the parent's bounds.
    ProblemPane(XPane *parent, int32_t tableId, int32_t gridId, uint32_t colours,
                uint8_t pressedColour, int32_t flags);
    ProblemPane(FarwindPane *activityPane, const XRect &bounds, int32_t tableId, int32_t gridId,
                uint32_t colours, uint8_t pressedColour, int32_t flags);
    ~ProblemPane() override;

    // Takes the parser; null makes the default one and starts it.
    void SetParser(ProblemSetParser *parser);
    ProblemSetParser *GetParser() const { return parser_.get(); }
    int HandleKeyDown(XEvent *event) override;

    void SetDeveloperKeys(bool on) { developerKeys_ = on; }
    bool HasDeveloperKeys() const { return developerKeys_; }

    // Opens the stepper where the last one stood (closing one that is open).
    void OpenStepper();
    // Closes the open stepper, remembering where it stood; nothing when none is open.
    void CloseStepper() override;
    // The open stepper, or null.
    ProblemStepper *GetStepper() const { return stepper_.get(); }
    // Where the next stepper opens (ProblemStepper::kNowhere until one closed).
    XPoint GetStepperPosition() const { return stepperPosition_; }

private:
    std::unique_ptr<ProblemSetParser> parser_;
    std::unique_ptr<ProblemStepper> stepper_;
    XPoint stepperPosition_;
    int32_t tableId_;
    int32_t gridId_;
    uint32_t colours_;
    uint8_t pressedColour_;
    bool developerKeys_;
};

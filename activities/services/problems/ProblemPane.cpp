/*
 * Ties a text pane to two authoring tools that it owns, a stepper panel and a problem list
 * importer. Both work on tableId_: the parser writes its review index under that id, and the
 * stepper looks numbers up in the table of that id. The panel's place outlives the panel in
 * stepperPosition_, which CloseStepper fills and OpenStepper hands on.
 */
#include "activities/services/problems/ProblemPane.h"

#include "activities/services/problems/ProblemSetParser.h"
#include "activities/services/problems/ProblemStepper.h"
#include "game/FWSharedIds.h"
#include "game/FarwindPane.h"

ProblemPane::ProblemPane(XPane *parent, int32_t tableId, int32_t gridId, uint32_t colours,
                         uint8_t pressedColour, int32_t flags)
    : CTextLayerPane(parent, fw::kDefaultFont), tableId_(tableId), gridId_(gridId),
      colours_(colours), pressedColour_(pressedColour),
      developerKeys_((flags & kDeveloperKeys) != 0) {
    stepperPosition_ = ProblemStepper::kNowhere;
}

ProblemPane::ProblemPane(FarwindPane *activityPane, const XRect &bounds, int32_t tableId,
                         int32_t gridId, uint32_t colours, uint8_t pressedColour, int32_t flags)
    : CTextLayerPane(activityPane, bounds, fw::kDefaultFont), tableId_(tableId), gridId_(gridId),
      colours_(colours), pressedColour_(pressedColour),
      developerKeys_((flags & kDeveloperKeys) != 0) {
    stepperPosition_ = ProblemStepper::kNowhere;
}

// The stepper posts to the pane: it goes first.
ProblemPane::~ProblemPane() {
    stepper_.reset();
}

void ProblemPane::OpenStepper() {
    // Closing first records the old panel's place for the new one, and lets the old destructor
    // give up the key target before the new constructor takes it.
    CloseStepper();
    stepper_ = std::make_unique<ProblemStepper>(tableId_, gridId_, colours_, pressedColour_, this,
                                                this, stepperPosition_);
}

void ProblemPane::CloseStepper() {
    if (stepper_ != nullptr) {
        stepperPosition_ = stepper_->GetPosition();
        stepper_.reset();
    }
}

void ProblemPane::SetParser(ProblemSetParser *parser) {
    if (parser == nullptr) {
        parser = new ProblemSetParser();
        parser_.reset(parser);
        parser_->Init();
    } else {
        // A parser passed in is owned from here on but taken as it is; Init runs only on the
        // default one.
        parser_.reset(parser);
    }
    parser_->SetIndexId(tableId_);
}

int ProblemPane::HandleKeyDown(XEvent *event) {
    if (developerKeys_) {
        if (event->GetKeyCode() == kStepperKey) {
            if (stepper_ != nullptr) {
                CloseStepper();
            } else {
                OpenStepper();
            }
            return 1;
        }
        if (event->GetKeyCode() == kImportKey) {
            // Without a parser the key still counts as handled and does not reach the text pane.
            if (parser_ != nullptr) {
                const int32_t plain = event->IsControlDown() ? 0 : 1;
                parser_->ImportFile(plain, plain);
            }
            return 1;
        }
    }
    return CTextLayerPane::HandleKeyDown(event);
}

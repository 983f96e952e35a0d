/*
 * Hosts a problem set's text layer and, when the developer flag is set, two keys: one toggles the
 * problem stepper, the other imports a problem file through the parser. The table id given at
 * construction reaches both the parser, through SetParser, and each stepper opened here.
 */
#include "activities/services/ProblemPane.h"

#include "activities/services/ProblemSetParser.h"
#include "activities/services/ProblemStepper.h"
#include "game/FarwindPane.h"

ProblemPane::ProblemPane(XPane *parent, int32_t tableId, int32_t gridId, uint32_t colours,
                         uint8_t pressedColour, int32_t flags)
    : CTextLayerPane(parent, ProblemStepper::kFont), tableId_(tableId), gridId_(gridId),
      colours_(colours), pressedColour_(pressedColour),
      developerKeys_((flags & kDeveloperKeys) != 0) {}

ProblemPane::ProblemPane(FarwindPane *activityPane, const XRect &bounds, int32_t tableId,
                         int32_t gridId, uint32_t colours, uint8_t pressedColour, int32_t flags)
    : CTextLayerPane(activityPane, bounds, ProblemStepper::kFont), tableId_(tableId),
      gridId_(gridId), colours_(colours), pressedColour_(pressedColour),
      developerKeys_((flags & kDeveloperKeys) != 0) {}

ProblemPane::~ProblemPane() {
    // The stepper posts to the current pane: it goes with it.
    delete ProblemStepper::GetOpen();
}

// Takes ownership of the parser. Null makes a default one and initialises it here; a parser passed
// in is not initialised, so the caller must have done that. Either way it is pointed at this
// pane's table.
void ProblemPane::SetParser(ProblemSetParser *parser) {
    if (parser == nullptr) {
        parser = new ProblemSetParser();
        parser_.reset(parser);
        parser_->Init();
    } else {
        parser_.reset(parser);
    }
    parser_->SetIndexId(tableId_);
}

// Without the developer flag both keys go to the base class like any other.
int ProblemPane::HandleKeyDown(XEvent *event) {
    if (developerKeys_) {
        if (event->GetKeyCode() == kStepperKey) {
            if (ProblemStepper *open = ProblemStepper::GetOpen()) {
                delete open;
            } else {
                new ProblemStepper(tableId_, gridId_, colours_, pressedColour_);
            }
            return 1;
        }
        if (event->GetKeyCode() == kImportKey) {
            if (parser_ != nullptr) {
                // Both import arguments are 1 for the plain key and 0 with Control held.
                const int32_t plain = event->IsControlDown() ? 0 : 1;
                parser_->ImportFile(plain, plain);
            }
            // The key counts as handled even when no parser has been set.
            return 1;
        }
    }
    return CTextLayerPane::HandleKeyDown(event);
}

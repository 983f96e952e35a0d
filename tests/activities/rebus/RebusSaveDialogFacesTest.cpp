// The Rebus's sample save dialog, with its challenge-copy check box, and its open dialog as the
// Rebus shows them; the screens are kept with the Rebus parts' frames.

#include "activities/rebus/dialogs/CRebusSaveDialog.h"
#include "activities/services/files/FileDialogRunners.h"
#include "tests/activities/services/FileDialogFacesScene.h"

namespace {

using namespace runnertest;

using RebusSaveDialogFacesTest = FileDialogFacesScene;

TEST_F(RebusSaveDialogFacesTest, TheSaveDialogStartsWithTheBoardsNameAndLightsItsDimOK) {
    ShowDialogsOf(
        {"rebus", 504040, 500000, 580011, MakeFourCharCode("RebF"), MakerOf<CRebusSaveDialog>()});
}

} // namespace

// The sample save and open dialogs of the Air Show and the Stadium as each shows them (the
// Rebus's own dialog is shown with the Rebus's tests). The screens are kept in the build's
// "dialog-frames" folder.

#include "activities/services/files/FileDialogRunners.h"
#include "tests/activities/services/FileDialogFacesScene.h"

namespace {

using namespace runnertest;

using FileDialogFacesTest = FileDialogFacesScene;

const Activity kActivities[] = {
    {"air-show", 604040, 600000, 691237, MakeFourCharCode("AirF"), nullptr},
    {"stadium", 104040, 100003, 180011, MakeFourCharCode("StdF"), nullptr},
};

TEST_F(FileDialogFacesTest, EachSaveDialogStartsWithTheWorksNameAndLightsItsDimOK) {
    for (const Activity &a : kActivities) {
        SCOPED_TRACE(a.name);
        ShowDialogsOf(a);
    }
}

} // namespace

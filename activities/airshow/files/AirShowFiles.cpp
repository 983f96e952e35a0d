/*
 * Saves and opens shows in the child's own folder and sets the state of the two buttons for it.
 * MakeNames must run before the folder and extension are used, so the button and file paths call
 * it first. SaveShow and OpenShow pause the pane, get a stream through seams_, do nothing with a
 * null one, and resume at the end. OpenShow and StepSample both finish by giving the fleet the
 * game's task list and posting the flight log command.
 */
#include "activities/airshow/files/AirShowFiles.h"

#include "activities/airshow/AirShowPaneLayout.h"
#include "activities/airshow/AirShowSession.h"
#include "activities/airshow/MAirShowPane.h"
#include "activities/airshow/engine/AGameCommandList.h"
#include "activities/airshow/engine/AirGame.h"
#include "activities/airshow/files/MShowFilesPane.h"
#include "activities/airshow/files/ShowFile.h"
#include "activities/airshow/planes/AirFleet.h"
#include "activities/airshow/scene/AirSceneButtons.h"
#include "activities/airshow/schedule/ATaskList.h"
#include "activities/services/files/FileDialogRunners.h"
#include "activities/services/files/SaveDialogMediaIds.h"
#include "framework/core/CAdultPrefs.h"
#include "framework/core/FileNames.h"
#include "framework/core/XKidTracker.h"
#include "framework/core/XPostedCmd.h"
#include "framework/media/XPixelMap.h"
#include "game/FWButton.h"
#include "game/FarwindPane.h"
#include "platform/Exceptions.h"
#include "text/CTextAnimationLayer.h"
#include "text/CTextBuffer.h"

#include <string>

using namespace airshowlayout;

namespace {

// The folder name comes from the archives; it may only name a folder inside the child's own.
XString FolderNameOnly(const XString &text) {
    std::string name(text.CStr(), text.GetLength());
    for (char &c : name) {
        // Replacing both separators leaves a single name: "a/b" becomes "a_b" and "../x" becomes
        // ".._x".
        if (c == '/' || c == '\\') {
            c = '_';
        }
    }
    // These names hold no separator, yet they would lead to the child's folder itself or to its
    // parent.
    if (name.empty() || name == "." || name == "..") {
        return XString("_");
    }
    return XString(name.c_str());
}

} // namespace

AirShowFiles::AirShowFiles(MAirShowPane &owner, MShowFilesPane &seams, AirSceneButtons &buttons,
                           AirFleet &fleet)
    : owner_(owner), seams_(seams), buttons_(buttons), fleet_(fleet) {}

void AirShowFiles::MakeNames() {
    // A filled extension_ marks the names as made, so folder_ stays with the user who was current
    // when they were made.
    if (!extension_.IsEmpty()) {
        return;
    }
    baseName_ = CTextBuffer(kShowFolderText).ToXString();
    extension_ = CTextBuffer(kShowExtensionText).ToXString();
    XDirSpec childFolder;
    if (XKidTracker *tracker = GetKidTracker()) {
        childFolder = tracker->GetCurrentUserFolder();
    }
    folder_ = XDirSpec(childFolder, FolderNameOnly(baseName_));
}

bool AirShowFiles::SavingAllowed() {
    return CAdultPrefs().GetAllowSaving() != 0;
}

std::unique_ptr<XOutFileStream> AirShowFiles::RunSaveDialog(std::unique_ptr<XPixelMap> thumbnail) {
    static const SaveDialogMediaIds media = SaveDialogMediaIds::Standard();
    // The leading :: picks the free function; without it the name would find this member instead.
    return ::RunSaveDialog(owner_.GetScenePane().GetTextAnimationLayer(), folder_,
                           std::move(thumbnail), kCreator, kShowFileType, baseName_, extension_,
                           kFileDialogBase, &media, nullptr, nullptr);
}

std::unique_ptr<XInFileStream> AirShowFiles::RunOpenDialog() {
    static const SaveDialogMediaIds media = SaveDialogMediaIds::Standard();
    return ::RunOpenDialog(owner_.GetScenePane().GetTextAnimationLayer(), folder_, extension_,
                           kFileDialogBase, &media, nullptr, false);
}

void AirShowFiles::UpdateSaveButton() {
    FWButton *save = buttons_.GetButton(kSaveShowCommand);
    if (save == nullptr) {
        return;
    }
    // Forbidden saving hides the button, while an empty show only dims it.
    if (!SavingAllowed()) {
        owner_.SetButton(save, FWButton::kHidden, false);
        return;
    }
    const AirGame *game = owner_.GetGame();
    const ATaskList *tasks = game != nullptr ? game->GetTaskList() : nullptr;
    // A missing game or task list counts as an empty show.
    const bool any = tasks != nullptr && tasks->GetCount() > 0;
    owner_.SetButton(save, any ? FWButton::kNormal : FWButton::kDimmed, any);
}

void AirShowFiles::UpdateOpenButton() {
    FWButton *open = buttons_.GetButton(kOpenShowCommand);
    if (open == nullptr) {
        return;
    }
    MakeNames();
    // Shows already in the folder can be opened even when saving is forbidden. With none there,
    // the button is dimmed if saving could still make one and hidden if it could not.
    if (FolderHasFileWithExtension(folder_, kCreator, kShowFileType, extension_) != 0) {
        owner_.SetButton(open, FWButton::kNormal, true);
    } else {
        owner_.SetButton(open, SavingAllowed() ? FWButton::kDimmed : FWButton::kHidden, false);
    }
}

void AirShowFiles::SaveShow() {
    owner_.Pause();
    MakeNames();
    auto thumbnail = std::make_unique<XPixelMap>(XSize(kThumbnailSize, kThumbnailSize));
    // The picture is taken before the save dialog runs, so the dialog cannot appear in it. Without
    // a screen buffer the thumbnail is passed on as it was created.
    if (XPixelMap *screen = owner_.GetScenePane().GetScreenBuffer()) {
        screen->CopyBits(kAirShowSceneRect, *thumbnail, XRect(0, 0, kThumbnailSize, kThumbnailSize),
                         nullptr, 0);
    }
    std::unique_ptr<XOutFileStream> stream = seams_.RunSave(std::move(thumbnail));
    if (stream) {
        try {
            owner_.GetGame()->WriteShow(*stream);
            // Close comes after the whole show is written and inside the try, so a CException from
            // either call leads to the same failure message.
            stream->Close();
        } catch (const CException &failure) {
            // The stream keeps the old file when it goes without a Close.
            stream.reset();
            seams_.ShowFileFailure(SaveFailureText(failure));
        }
        stream.reset();
        owner_.SetButton(buttons_.GetButton(kOpenShowCommand), FWButton::kDimmed, false);
    }
    owner_.Resume();
}

void AirShowFiles::OpenShow() {
    owner_.Pause();
    MakeNames();
    std::unique_ptr<XInFileStream> stream = seams_.RunOpen();
    if (stream) {
        // The whole show is read before the scene changes: a damaged file leaves the scene and
        // the show on it as they were.
        AGameCommandList show;
        bool read = true;
        try {
            if (!ReadGameFile(show, *stream)) {
                TellNotAShow(owner_.GetApplication());
            }
        } catch (const CException &) {
            read = false;
        }
        // The file is let go before the failure message appears or the scene changes.
        stream.reset();
        if (!read) {
            // The open dialog's own text for a work that cannot be opened.
            seams_.ShowFileFailure(kOpenFailedText);
        } else {
            // Everything is stopped before the game's show is replaced, and the fleet is given the
            // task list only after ReadShow has run.
            owner_.StopAll();
            AirGame *game = owner_.GetGame();
            game->ReadShow(show);
            fleet_.ShowTaskList(game->GetTaskList());
            ::PostCommand(&owner_.GetScenePane(), kFlightLogCommand);
        }
    }
    owner_.Resume();
}

void AirShowFiles::StepSample() {
    // This path stops the scene outright and, unlike SaveShow and OpenShow, does not pause and
    // resume it.
    owner_.StopAll();
    // The session picks the number of the show to load, given whether the Alt key is down.
    const int32_t show = owner_.GetSession().StepSample(seams_.IsAltKeyDown());
    AirGame *game = owner_.GetGame();
    if (!game->LoadShow(show)) {
        TellNotAShow(owner_.GetApplication());
    }
    fleet_.ShowTaskList(game->GetTaskList());
    ::PostCommand(&owner_.GetScenePane(), kFlightLogCommand);
}

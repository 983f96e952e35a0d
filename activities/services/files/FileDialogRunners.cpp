/*
 * Runs the save and open dialogs and turns the child's choice into an open stream. Each runner
 * creates the folder, shows the dialog, copies what it needs out of it and lets it go before a
 * file is opened. Failures of type CException end in the runner: the streams are dropped, the
 * arrow cursor comes back, a text is shown unless the action was cancelled, and the caller gets
 * null. Null therefore covers both a cancel and a failure, and callers must test for it.
 */
#include "activities/services/files/FileDialogRunners.h"

#include "activities/services/files/COpenDialog.h"
#include "activities/services/files/CSaveDialog.h"
#include "activities/services/files/SavedWorkHeader.h"
#include "framework/core/CAdultPrefs.h"
#include "framework/core/XException.h"
#include "framework/core/XFileSpec.h"
#include "framework/core/XInFileStream.h"
#include "framework/core/XKidTracker.h"
#include "framework/core/XOutFileStream.h"
#include "framework/media/XPixelMap.h"
#include "game/ShowAlert.h"
#include "platform/Exceptions.h"
#include "platform/Host.h"

namespace {

// Called within the runners' try blocks, so a missing layer ends as a failure text and a null
// result.
XAnimationLayer *RequireDialogLayer(XAnimationLayer *layer) {
    if (layer == nullptr) {
        throw CNotSupportedException("A file dialog needs an open module to draw on.");
    }
    return layer;
}

// A textId of 0 means silence; SaveFailureText gives it for a cancelled action.
void ShowFailure(int32_t textId) {
    if (textId != 0) {
        ShowTextAlert(2, 1, textId);
    }
}

void RestoreArrow() {
    if (platform::Host *host = platform::GetHost()) {
        host->SetCursor(CBaseFileDialog::kArrowCursor);
    }
}

// The work as the save dialog first shows it: its picture, the child as its author and the
// base name as its title and file name.
SFileInfo NewWorkInfo(std::unique_ptr<XPixelMap> thumbnail, const XString &baseName,
                      const XString &extension) {
    SFileInfo work;
    // The picture passes from its single owner to shared ownership, as entries that are copied
    // share one picture.
    work.thumbnail = std::shared_ptr<XPixelMap>(std::move(thumbnail));
    if (XKidTracker *tracker = GetKidTracker()) {
        work.author = tracker->GetCurrentUserName();
    }
    work.title = baseName;
    work.fileName = baseName;
    // The dot is added here, so the extension must come without one: "Boat" and "abc" make
    // "Boat.abc".
    work.fileName += ".";
    work.fileName += extension;
    return work;
}

// What the child chose in the save dialog.
struct SaveChoice {
    bool saved = false;     // OK, and the work not thrown into the trash can
    bool wantsCopy = false; // a copy in the challenge folder too
    SFileInfo work;
};

// Runs the maker's dialog (the plain one without a maker); it is gone again when this returns.
SaveChoice ChooseSaveName(XAnimationLayer *layer, const XDirSpec &folder, SFileInfo &work,
                          const XString &extension, int32_t baseId, const SaveDialogMediaIds *media,
                          const SaveDialogMaker &makeDialog) {
    layer = RequireDialogLayer(layer);
    // An empty maker selects the plain dialog. The dialog is given the address of work, so the
    // caller's object must outlive it.
    std::unique_ptr<CSaveDialog> dialog =
        makeDialog ? makeDialog(layer, folder, &work, extension, baseId, media)
                   : std::make_unique<CSaveDialog>(layer, folder, &work, extension, baseId, media);
    SaveChoice choice;
    // The trash can is asked only after the modal run ended in OK, when its contents are final. OK
    // with the work in the can counts as not saved.
    choice.saved = dialog->RunModal() == kDialogOK && !dialog->IsWorkInTrash();
    if (choice.saved) {
        // Read while the dialog still exists, since it is destroyed on return.
        choice.work = dialog->GetFileInfo();
        choice.wantsCopy = dialog->WantsChallengeCopy();
    }
    return choice;
}

// The stream on the new file, its header written, and the challenge copy's when one is wanted.
// Both streams live here until handed out: a failure unwinds through them, and each drops its
// new file instead of committing a header without a body.
std::unique_ptr<XOutFileStream> OpenSavedWork(const XDirSpec &folder, const SaveChoice &choice,
                                              uint32_t fileType, uint32_t creator,
                                              std::unique_ptr<XOutFileStream> *challengeCopy) {
    auto out =
        std::make_unique<XOutFileStream>(folder, choice.work.fileName, fileType, creator, false);
    WriteFileInfo(*out, choice.work);
    std::unique_ptr<XOutFileStream> copy;
    // Needs both the child's wish and a place to hand the stream to.
    if (choice.wantsCopy && challengeCopy != nullptr) {
        copy = std::make_unique<XOutFileStream>(CAdultPrefs().GetChallengeFolder(),
                                                choice.work.fileName, fileType, creator, false);
        WriteFileInfo(*copy, choice.work);
    }
    // Handed over only once both headers are written. When no copy is wanted this stores null.
    if (challengeCopy != nullptr) {
        *challengeCopy = std::move(copy);
    }
    return out;
}

} // namespace

// Decides by the exception's dynamic type, so pass the caught object by reference; a copy made as
// the base class would lose the cause and give the general text.
int32_t SaveFailureText(const CException &failure) {
    if (dynamic_cast<const XCancelActionException *>(&failure) != nullptr) {
        return 0;
    }
    if (const auto *file = dynamic_cast<const CFileException *>(&failure)) {
        switch (file->m_cause) {
        case CFileException::lockViolation:
            return kFileLockedText;
        case CFileException::diskFull:
        case CFileException::directoryFull:
            return kDiskFullText;
        default:
            return kSaveFileErrorText;
        }
    }
    return kSaveFailedText;
}

std::unique_ptr<XOutFileStream>
RunSaveDialog(XAnimationLayer *layer, const XDirSpec &folder, std::unique_ptr<XPixelMap> thumbnail,
              uint32_t creator, uint32_t fileType, const XString &baseName,
              const XString &extension, int32_t baseId, const SaveDialogMediaIds *media,
              const SaveDialogMaker &makeDialog, std::unique_ptr<XOutFileStream> *challengeCopy) {
    // Emptied before anything can fail or be cancelled, so a stream left from an earlier call is
    // not mistaken for this save's copy.
    if (challengeCopy != nullptr) {
        challengeCopy->reset();
    }
    try {
        // The folder must exist before the dialog opens, because its thumbnail table throws when
        // the folder cannot be listed.
        XDirSpec::Create(folder);
        SFileInfo work = NewWorkInfo(std::move(thumbnail), baseName, extension);
        // Passing nullptr makes an empty maker, which ChooseSaveName answers with the plain
        // dialog.
        const SaveChoice choice = ChooseSaveName(layer, folder, work, extension, baseId, media,
                                                 challengeCopy != nullptr ? makeDialog : nullptr);
        // Stays null when the child did not save, which is the result for a cancel, without any
        // text.
        std::unique_ptr<XOutFileStream> out;
        if (choice.saved) {
            out = OpenSavedWork(folder, choice, fileType, creator, challengeCopy);
        }
        RestoreArrow();
        return out;
    } catch (const CException &failure) {
        // Clears the second result along with the first, so a failed save leaves the caller no
        // copy to write to.
        if (challengeCopy != nullptr) {
            challengeCopy->reset();
        }
        // Comes before the text, so the arrow is already set when the alert appears.
        RestoreArrow();
        ShowFailure(SaveFailureText(failure));
        return nullptr;
    }
}

std::unique_ptr<XInFileStream> RunOpenDialog(XAnimationLayer *layer, const XDirSpec &folder,
                                             const XString &extension, int32_t baseId,
                                             const SaveDialogMediaIds *media, XString *path,
                                             bool withTrashCan) {
    try {
        XDirSpec::Create(folder);
        XString name;
        int32_t result = 0;
        {
            // The inner block destroys the dialog before the file is opened; only the result and
            // the name outlive it.
            COpenDialog dialog(RequireDialogLayer(layer), folder, extension, baseId, media);
            dialog.SetHasTrashCan(withTrashCan);
            result = dialog.RunModal();
            if (result == kDialogOK) {
                name = dialog.GetSelectedName();
            }
        }
        std::unique_ptr<XInFileStream> in;
        // OK without a selected work gives an empty name, and null is returned without a failure
        // text.
        if (result == kDialogOK && !name.IsEmpty()) {
            const XFileSpec file(folder, name);
            // Written before the file is opened, so it is set even if opening then fails; it is
            // left untouched when nothing was chosen.
            if (path != nullptr) {
                *path = file.GetPath();
            }
            in = std::make_unique<XInFileStream>(folder, name, false);
            // Called for its effect on the stream: it reads past the header so the caller starts
            // at the body. The picture itself is not used.
            ReadThumbnail(*in);
        }
        RestoreArrow();
        return in;
    } catch (const CException &failure) {
        RestoreArrow();
        // Unlike saving, opening has one text for every failure, whatever the cause; only a
        // cancelled action stays silent.
        if (dynamic_cast<const XCancelActionException *>(&failure) == nullptr) {
            ShowFailure(kOpenFailedText);
        }
        return nullptr;
    }
}

/*
 * Runs the save and open dialogs to their end and turns the choice into a file stream, or null
 * when there is nothing to use. Both runners first make sure the folder exists, then run a
 * stack-scoped dialog, copy its answer out and open the stream only after the dialog is gone.
 * CException failures stop here: the arrow cursor is restored, an alert is shown unless the
 * failure is a cancelled action, and the caller gets null.
 */
#include "activities/services/FileDialogRunners.h"

#include "activities/services/COpenDialog.h"
#include "activities/services/CRebusSaveDialog.h"
#include "activities/services/CurrentAnimationLayer.h"
#include "activities/services/SavedWorkHeader.h"
#include "framework/core/CAdultPrefs.h"
#include "framework/core/FourCharCode.h"
#include "framework/core/XException.h"
#include "framework/core/XFileSpec.h"
#include "framework/core/XInFileStream.h"
#include "framework/core/XKidTracker.h"
#include "framework/core/XOutFileStream.h"
#include "framework/media/XPixelMap.h"
#include "game/FFarwindApp.h"
#include "platform/Exceptions.h"
#include "platform/Host.h"

namespace {

constexpr uint32_t kRebusFileType = MakeFourCharCode("RebF");

// Throws instead of returning null, so a missing layer takes the same path through the runners'
// catch blocks as a file error.
XAnimationLayer *RequireDialogLayer() {
    XAnimationLayer *layer = GetCurrentAnimationLayer();
    if (layer == nullptr) {
        throw CNotSupportedException("A file dialog needs an open module to draw on.");
    }
    return layer;
}

// A text id of 0 means the failure is to stay silent.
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

} // namespace

// Picks the alert text for a failed save. A cancelled action gives 0, which ShowFailure skips; a
// file exception is sorted by cause, so diskFull and directoryFull share one text; any other
// CException gets the general one.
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

// Takes over the thumbnail and returns a stream that already holds the file header, ready for the
// caller to write the body. Null means cancelled, failed, or confirmed while the work lay in the
// trash. A non-null challengeCopy is emptied first, so it holds a stream only if a copy was asked
// for and its header was written too.
std::unique_ptr<XOutFileStream>
RunSaveDialog(const XDirSpec &folder, std::unique_ptr<XPixelMap> thumbnail, uint32_t creator,
              uint32_t fileType, const XString &baseName, const XString &extension, int32_t baseId,
              const SaveDialogMediaIds *media, std::unique_ptr<XOutFileStream> *challengeCopy) {
    if (challengeCopy != nullptr) {
        challengeCopy->reset();
    }
    try {
        // Inside the try, so a folder that can't be made is reported like any other save failure.
        XDirSpec::Create(folder);
        SFileInfo work;
        work.thumbnail = std::shared_ptr<XPixelMap>(std::move(thumbnail));
        if (XKidTracker *tracker = GetKidTracker()) {
            work.author = tracker->GetCurrentUserName();
        }
        // The proposed name joins base name and extension with a dot: "Castle" and "abc" give
        // "Castle.abc". The dialog may change it, so the streams use saved.fileName instead.
        work.title = baseName;
        work.fileName = baseName;
        work.fileName += ".";
        work.fileName += extension;

        int32_t result = 0;
        bool inTrash = false;
        bool wantsCopy = false;
        SFileInfo saved;
        {
            // The dialog lives only in this block; its result, trash state and file info are
            // copied out before it is destroyed.
            XAnimationLayer *layer = RequireDialogLayer();
            std::unique_ptr<CSaveDialog> dialog;
            CRebusSaveDialog *rebus = nullptr;
            // The rebus dialog needs both the rebus file type and a place to put the copy;
            // otherwise the plain dialog runs and wantsCopy stays false.
            if (fileType == kRebusFileType && challengeCopy != nullptr) {
                auto made = std::make_unique<CRebusSaveDialog>(layer, folder, &work, extension,
                                                               baseId, media);
                // A plain pointer kept beside the owning one, because WantsChallengeCopy is asked
                // through the derived type.
                rebus = made.get();
                dialog = std::move(made);
            } else {
                dialog =
                    std::make_unique<CSaveDialog>(layer, folder, &work, extension, baseId, media);
            }
            result = dialog->RunModal();
            inTrash = dialog->IsWorkInTrash();
            if (result == kDialogOK && !inTrash) {
                saved = dialog->GetFileInfo();
                wantsCopy = rebus != nullptr && rebus->WantsChallengeCopy();
            }
        }
        std::unique_ptr<XOutFileStream> out;
        if (result == kDialogOK && !inTrash) {
            // Both streams live in this block: a failure unwinds through them, and each drops
            // its new file instead of committing a header without a body.
            out =
                std::make_unique<XOutFileStream>(folder, saved.fileName, fileType, creator, false);
            WriteFileInfo(*out, saved);
            std::unique_ptr<XOutFileStream> copy;
            if (wantsCopy && challengeCopy != nullptr) {
                // The copy has the same file name, type and creator but goes to the challenge
                // folder.
                copy = std::make_unique<XOutFileStream>(CAdultPrefs().GetChallengeFolder(),
                                                        saved.fileName, fileType, creator, false);
                WriteFileInfo(*copy, saved);
            }
            if (challengeCopy != nullptr) {
                *challengeCopy = std::move(copy);
            }
        }
        RestoreArrow();
        return out;
    } catch (const CException &failure) {
        if (challengeCopy != nullptr) {
            challengeCopy->reset();
        }
        // The cursor is put back before the alert, since a throw may have skipped the normal
        // restore.
        RestoreArrow();
        ShowFailure(SaveFailureText(failure));
        return nullptr;
    }
}

// Returns the chosen file opened for reading, or null on cancel, an empty name or a failure. The
// path is written only after a name was chosen, so test the returned stream to learn whether
// opening worked.
std::unique_ptr<XInFileStream> RunOpenDialog(const XDirSpec &folder, const XString &extension,
                                             int32_t baseId, const SaveDialogMediaIds *media,
                                             XString *path, bool withTrashCan) {
    try {
        XDirSpec::Create(folder);
        XString name;
        int32_t result = 0;
        {
            COpenDialog dialog(RequireDialogLayer(), folder, extension, baseId, media);
            dialog.SetHasTrashCan(withTrashCan);
            result = dialog.RunModal();
            if (result == kDialogOK) {
                name = dialog.GetSelectedName();
            }
        }
        std::unique_ptr<XInFileStream> in;
        if (result == kDialogOK && !name.IsEmpty()) {
            const XFileSpec file(folder, name);
            if (path != nullptr) {
                *path = file.GetPath();
            }
            in = std::make_unique<XInFileStream>(folder, name, false);
            // The thumbnail is read and dropped here, so the caller goes on reading from where it
            // ends.
            ReadThumbnail(*in);
        }
        RestoreArrow();
        return in;
    } catch (const CException &failure) {
        RestoreArrow();
        // A cancelled action stays silent; every other CException shows the same text.
        if (dynamic_cast<const XCancelActionException *>(&failure) == nullptr) {
            ShowFailure(kOpenFailedText);
        }
        return nullptr;
    }
}

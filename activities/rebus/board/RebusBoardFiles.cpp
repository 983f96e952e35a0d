/*
 * Moves a rebus board between its boxes and either board files or an in-memory snapshot. Each way
 * goes through a stream: a dialog run by the pane supplies it, a named file is opened directly, or
 * a memory handle backs it, and BoardBoxes reads or writes the board on it. A snapshot adds the
 * values of the boxes, the current box and the remembered file. Restoring goes in the order file,
 * stream, box values, focus, because each later step works on the boxes the earlier ones put
 * there. Opening sets file_ and snapshots carry it; saving leaves it alone.
 */
#include "activities/rebus/board/RebusBoardFiles.h"

#include "activities/rebus/board/BoardBoxes.h"
#include "activities/rebus/board/CursorRegionsOff.h"
#include "activities/rebus/board/RebusBoardPrinter.h"
#include "activities/rebus/board/RebusBoardState.h"
#include "activities/rebus/pane/MRebusPane.h"
#include "activities/rebus/words/WordBox.h"
#include "activities/services/files/FileDialogRunners.h"
#include "activities/services/files/SavedWorkHeader.h"
#include "framework/core/CAdultPrefs.h"
#include "framework/core/FourCharCode.h"
#include "framework/core/XDirSpec.h"
#include "framework/core/XFileSpec.h"
#include "framework/core/XInFileStream.h"
#include "framework/core/XInHandleStream.h"
#include "framework/core/XKidTracker.h"
#include "framework/core/XOutFileStream.h"
#include "framework/core/XOutHandleStream.h"
#include "framework/display/XBusyCursor.h"
#include "framework/media/XPixelMap.h"
#include "game/FWSharedIds.h"
#include "game/FarwindPane.h"
#include "game/ShowAlert.h"
#include "platform/DebugLog.h"
#include "platform/Exceptions.h"
#include "platform/FileSystem.h"
#include "text/CTextBuffer.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

namespace {

constexpr uint32_t kBoardCreator = MakeFourCharCode("FrWd");
constexpr uint32_t kBoardFileType = MakeFourCharCode("RebF");

// The pane's buttons off for a file dialog and back at the end, however it ends; the cursor
// regions go off after the buttons and come back before them.
class ButtonsOff {
public:
    explicit ButtonsOff(MRebusPane *pane) : pane_(pane) {
        if (pane_ != nullptr) {
            pane_->EnableButtons(false);
        }
        regions_.emplace();
    }
    ~ButtonsOff() {
        // Members are destroyed only after this body has run, so the regions are reset by hand to
        // come back before the buttons.
        regions_.reset();
        if (pane_ != nullptr) {
            pane_->EnableButtons(true);
        }
    }
    ButtonsOff(const ButtonsOff &) = delete;
    ButtonsOff &operator=(const ButtonsOff &) = delete;

private:
    MRebusPane *pane_;
    // Optional so that its life can begin and end inside the constructor and destructor bodies, in
    // step with the button calls.
    std::optional<CursorRegionsOff> regions_;
};

// A failure whose text id is 0 passes without an alert.
void ShowSaveFailure(const CException &failure) {
    if (const int32_t text = SaveFailureText(failure); text != 0) {
        ShowTextAlert(2, 1, text);
    }
}

XString Text(int32_t id) {
    return CTextBuffer(id).ToXString();
}

} // namespace

RebusBoardFiles::RebusBoardFiles(BoardBoxes &boxes) : boxes_(boxes) {}

RebusBoardFiles::~RebusBoardFiles() = default;

void RebusBoardFiles::ForgetFile() {
    file_.reset();
}

// ---- Files ----

XDirSpec RebusBoardFiles::RebusFolder() const {
    // Without a kid tracker there is no user folder to ask for, so the rebus folder is placed
    // under the platform's temporary folder.
    XKidTracker *tracker = GetKidTracker();
    const XDirSpec child = tracker != nullptr ? tracker->GetCurrentUserFolder()
                                              : XDirSpec(XString(platform::TempFolder().c_str()));
    return XDirSpec(child, Text(kRebusFolderText));
}

// A wrong mode, a file that is not there and a CException while reading all come back as 0.
int32_t RebusBoardFiles::OpenFile(const XFileSpec &file) {
    if (boxes_.GetMode() != kRebusChallengeMode) {
        return 0;
    }
    // The copy becomes file_ only after the whole board was read, so file_ never depends on the
    // caller's object.
    auto copy = std::make_unique<XFileSpec>(file);
    if (!XFileSpec::Exists(*copy)) {
        return 0;
    }
    try {
        XInFileStream stream(*copy, false);
        // The result is not used; the call takes the stream past the header and thumbnail to where
        // the board data begins.
        ReadThumbnail(stream);
        XBusyCursor busy(fw::kWaitCursor);
        boxes_.Read(stream);
        file_ = std::move(copy);
        return 1;
    } catch (const CException &) {
        // A damaged board: the board as far as it was read, the file as it was.
    }
    return 0;
}

// The two ways in differ on failure: a named file that cannot be read gives 0, while a read that
// fails after the dialog throws on to the caller. A cancelled dialog or a null pane gives 0.
int32_t RebusBoardFiles::Open(const XFileSpec *file) {
    ButtonsOff buttonsOff(boxes_.GetPane());
    if (file != nullptr) {
        return OpenFile(*file);
    }
    MRebusPane *pane = boxes_.GetPane();
    int32_t result = 0;
    const XDirSpec folder =
        boxes_.GetMode() == kRebusEditMode ? RebusFolder() : CAdultPrefs().GetChallengeFolder();
    XString path;
    if (boxes_.GetMode() == kRebusChallengeMode && pane != nullptr) {
        // After a read, a failed read or a cancel these are set again from the box count, so they
        // stay off for an empty board.
        pane->EnableChallengeButtons(false);
    }
    static const SaveDialogMediaIds media = SaveDialogMediaIds::Standard();
    std::unique_ptr<XInFileStream> stream;
    if (pane != nullptr) {
        stream = pane->RunBoardOpenDialog(folder, Text(kExtensionText), kFileDialogBase, &media,
                                          boxes_.GetMode() == kRebusEditMode ? nullptr : &path,
                                          boxes_.GetMode() == kRebusChallengeMode);
    }
    if (stream) {
        XBusyCursor busy(fw::kWaitCursor);
        try {
            // No thumbnail is read first, unlike in OpenFile, so the dialog has to hand back a
            // stream that already stands at the board data.
            boxes_.Read(*stream);
        } catch (...) {
            // The buttons and cursor regions come back (ButtonsOff) before the failure goes on.
            stream.reset();
            if (boxes_.GetMode() == kRebusChallengeMode && pane != nullptr) {
                pane->EnableChallengeButtons(boxes_.GetBoxCount() != 0);
            }
            throw;
        }
        stream.reset();
        // In edit mode the dialog was given no path to fill, so the board remembers no file and an
        // earlier one is forgotten.
        if (boxes_.GetMode() == kRebusEditMode) {
            file_.reset();
        } else {
            file_ = std::make_unique<XFileSpec>(path);
        }
        result = 1;
    }
    if (boxes_.GetMode() == kRebusChallengeMode && pane != nullptr) {
        pane->EnableChallengeButtons(boxes_.GetBoxCount() != 0);
    }
    return result;
}

int32_t RebusBoardFiles::Save() {
    ButtonsOff buttonsOff(boxes_.GetPane());
    MRebusPane *pane = boxes_.GetPane();
    if (pane == nullptr) {
        return 0;
    }
    static const SaveDialogMediaIds media = SaveDialogMediaIds::Standard();
    // Stays null when the board has no complete word, because the dialog then gets nowhere to put
    // a challenge stream; the second half of the save is skipped.
    std::unique_ptr<XOutFileStream> copy;
    std::unique_ptr<XOutFileStream> stream = pane->RunBoardSaveDialog(
        RebusFolder(), RebusBoardPrinter(boxes_).MakeThumbnail(), kBoardCreator, kBoardFileType,
        Text(kBaseNameText), Text(kExtensionText), kFileDialogBase, &media,
        boxes_.HasCompleteWord() ? &copy : nullptr);
    if (!stream) {
        return 0;
    }
    XBusyCursor busy(fw::kWaitCursor);
    // Each stream lives inside its try: one that an exception unwinds drops its new file,
    // where letting it go after the failure was caught would put the half-written file in
    // place.
    try {
        std::unique_ptr<XOutFileStream> body = std::move(stream);
        // The challenge stream moves into the try as well, so a failure in the main board unwinds
        // both and leaves neither file. After a good write it moves back out for the second step.
        std::unique_ptr<XOutFileStream> challenge = std::move(copy);
        boxes_.Write(*body);
        // Closing inside the try means that a CException thrown by it is handled like a failed
        // write.
        body->Close();
        copy = std::move(challenge);
    } catch (const CException &failure) {
        ShowSaveFailure(failure);
        return 0;
    }
    if (copy) {
        try {
            std::unique_ptr<XOutFileStream> challenge = std::move(copy);
            boxes_.Write(*challenge);
            challenge->Close();
        } catch (const CException &failure) {
            // The child's own board is saved; only the challenge copy is missing.
            ShowSaveFailure(failure);
        }
    }
    return 1;
}

// ---- Snapshots ----

std::unique_ptr<RebusBoardState> RebusBoardFiles::TakeSnapshot() const {
    auto state = std::make_unique<RebusBoardState>();
    if (boxes_.GetMode() == kRebusEditMode) {
        // The child's unsaved work lives only on this board.
        try {
            XOutHandleStream stream;
            boxes_.Write(stream);
            state->board = stream.GetHandle();
        } catch (const CException &failure) {
            // An empty handle makes RestoreSnapshot pass over the stream, so a partly written
            // board is never read back. The box values below are still taken.
            state->board = XMemHandle();
            platform::DebugLog(std::string("Rebus: the board was not kept: ") + failure.what() +
                               "\n");
        }
    }
    // Entries are matched to boxes by position alone, so the list must have the same order when
    // they are restored.
    for (int32_t i = 0; i < boxes_.GetBoxCount(); ++i) {
        WordBoxState entry;
        boxes_.GetBoxAt(i)->SaveState(entry.values);
        state->boxStates.push_back(std::move(entry));
    }
    state->currentBox = boxes_.FindBox(boxes_.GetCurrentBox());
    if (file_) {
        state->hasFile = 1;
        state->file = *file_;
    }
    return state;
}

void RebusBoardFiles::RestoreSnapshot(const RebusBoardState *state) {
    if (state == nullptr) {
        return;
    }
    boxes_.SetScore(1);
    // A non-null file sends Open to OpenFile, which reads only in challenge mode. The result is
    // ignored: if nothing was read, the steps below work on the boxes already there.
    if (state->hasFile != 0) {
        Open(&state->file);
    }
    if (state->board.GetSize() > 0) {
        try {
            XInHandleStream stream(state->board);
            boxes_.Read(stream);
        } catch (const CException &failure) {
            // The board as far as it was read.
            platform::DebugLog(std::string("Rebus: the board did not come back whole: ") +
                               failure.what() + "\n");
        }
    }
    // The board may have come back with another number of boxes: 8 entries and 5 boxes restore the
    // first 5 and drop the rest.
    const int32_t n = std::min(static_cast<int32_t>(state->boxStates.size()), boxes_.GetBoxCount());
    for (int32_t i = 0; i < n; ++i) {
        std::vector<int32_t> values = state->boxStates[static_cast<size_t>(i)].values;
        boxes_.GetBoxAt(i)->RestoreState(values);
    }
    // The -1 of a board without a current box fails this test, as does an index past the end of a
    // shorter board; the focus is then left alone.
    if (state->currentBox >= 0 && state->currentBox < boxes_.GetBoxCount()) {
        boxes_.FocusBoxWithFade(boxes_.GetBoxAt(state->currentBox));
    }
}

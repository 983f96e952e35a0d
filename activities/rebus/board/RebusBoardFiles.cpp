#include "activities/rebus/board/RebusBoardFiles.h"

#include "activities/rebus/board/CursorRegionsOff.h"
#include "activities/rebus/board/RebusBoard.h"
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
#include "framework/core/XKidTracker.h"
#include "framework/core/XOutFileStream.h"
#include "framework/display/XBusyCursor.h"
#include "framework/media/XPixelMap.h"
#include "game/FFarwindApp.h"
#include "game/FWSharedIds.h"
#include "game/FarwindPane.h"
#include "platform/Exceptions.h"
#include "platform/FileSystem.h"
#include "text/CTextBuffer.h"

#include <algorithm>
#include <optional>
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
        regions_.reset();
        if (pane_ != nullptr) {
            pane_->EnableButtons(true);
        }
    }
    ButtonsOff(const ButtonsOff &) = delete;
    ButtonsOff &operator=(const ButtonsOff &) = delete;

private:
    MRebusPane *pane_;
    std::optional<CursorRegionsOff> regions_;
};

void ShowSaveFailure(const CException &failure) {
    if (const int32_t text = SaveFailureText(failure); text != 0) {
        ShowTextAlert(2, 1, text);
    }
}

XString Text(int32_t id) {
    return CTextBuffer(id).ToXString();
}

} // namespace

RebusBoardFiles::RebusBoardFiles(RebusBoard &board, MRebusPane *pane)
    : board_(board), pane_(pane) {}

RebusBoardFiles::~RebusBoardFiles() = default;

void RebusBoardFiles::ForgetFile() {
    file_.reset();
}

// ---- Files ----

XDirSpec RebusBoardFiles::RebusFolder() const {
    XKidTracker *tracker = GetKidTracker();
    const XDirSpec child = tracker != nullptr ? tracker->GetCurrentUserFolder()
                                              : XDirSpec(XString(platform::TempFolder().c_str()));
    return XDirSpec(child, Text(kRebusFolderText));
}

int32_t RebusBoardFiles::OpenFile(const XFileSpec &file) {
    if (board_.GetMode() != kRebusChallengeMode) {
        return 0;
    }
    auto copy = std::make_unique<XFileSpec>(file);
    if (!XFileSpec::Exists(*copy)) {
        return 0;
    }
    try {
        XInFileStream stream(*copy, false);
        ReadThumbnail(stream);
        XBusyCursor busy(fw::kWaitCursor);
        board_.Read(stream);
        file_ = std::move(copy);
        return 1;
    } catch (const CException &) {
        // A damaged board: the board as far as it was read, the file as it was.
    }
    return 0;
}

int32_t RebusBoardFiles::Open(const XFileSpec *file) {
    ButtonsOff buttonsOff(pane_);
    if (file != nullptr) {
        return OpenFile(*file);
    }
    MRebusPane *pane = pane_;
    int32_t result = 0;
    const XDirSpec folder =
        board_.GetMode() == kRebusEditMode ? RebusFolder() : CAdultPrefs().GetChallengeFolder();
    XString path;
    if (board_.GetMode() == kRebusChallengeMode && pane != nullptr) {
        pane->EnableChallengeButtons(false);
    }
    static const SaveDialogMediaIds media = SaveDialogMediaIds::Standard();
    std::unique_ptr<XInFileStream> stream;
    if (pane != nullptr) {
        stream = pane->RunBoardOpenDialog(folder, Text(kExtensionText), kFileDialogBase, &media,
                                          board_.GetMode() == kRebusEditMode ? nullptr : &path,
                                          board_.GetMode() == kRebusChallengeMode);
    }
    if (stream) {
        XBusyCursor busy(fw::kWaitCursor);
        try {
            board_.Read(*stream);
        } catch (...) {
            // The buttons and cursor regions come back (ButtonsOff) before the failure goes on.
            stream.reset();
            if (board_.GetMode() == kRebusChallengeMode && pane != nullptr) {
                pane->EnableChallengeButtons(board_.HasBoxes());
            }
            throw;
        }
        stream.reset();
        if (board_.GetMode() == kRebusEditMode) {
            file_.reset();
        } else {
            file_ = std::make_unique<XFileSpec>(path);
        }
        result = 1;
    }
    if (board_.GetMode() == kRebusChallengeMode && pane != nullptr) {
        pane->EnableChallengeButtons(board_.HasBoxes());
    }
    return result;
}

int32_t RebusBoardFiles::Save() {
    ButtonsOff buttonsOff(pane_);
    MRebusPane *pane = pane_;
    if (pane == nullptr) {
        return 0;
    }
    static const SaveDialogMediaIds media = SaveDialogMediaIds::Standard();
    std::unique_ptr<XOutFileStream> copy;
    std::unique_ptr<XOutFileStream> stream = pane->RunBoardSaveDialog(
        RebusFolder(), RebusBoardPrinter(board_).MakeThumbnail(), kBoardCreator, kBoardFileType,
        Text(kBaseNameText), Text(kExtensionText), kFileDialogBase, &media,
        board_.HasCompleteWord() ? &copy : nullptr);
    if (!stream) {
        return 0;
    }
    XBusyCursor busy(fw::kWaitCursor);
    // Each stream lives inside its try: one that an exception unwinds drops its new file,
    // where letting it go after the failure was caught would put the half-written file in
    // place.
    try {
        std::unique_ptr<XOutFileStream> body = std::move(stream);
        std::unique_ptr<XOutFileStream> challenge = std::move(copy);
        board_.Write(*body);
        body->Close();
        copy = std::move(challenge);
    } catch (const CException &failure) {
        ShowSaveFailure(failure);
        return 0;
    }
    if (copy) {
        try {
            std::unique_ptr<XOutFileStream> challenge = std::move(copy);
            board_.Write(*challenge);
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
    for (int32_t i = 0; i < board_.GetBoxCount(); ++i) {
        WordBoxState entry;
        board_.GetBoxAt(i)->SaveState(entry.values);
        state->boxStates.push_back(std::move(entry));
    }
    state->currentBox = board_.FindBox(board_.GetCurrentBox());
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
    board_.score_ = 1;
    if (state->hasFile != 0) {
        Open(&state->file);
    }
    const int32_t n = std::min(static_cast<int32_t>(state->boxStates.size()), board_.GetBoxCount());
    for (int32_t i = 0; i < n; ++i) {
        std::vector<int32_t> values = state->boxStates[static_cast<size_t>(i)].values;
        board_.GetBoxAt(i)->RestoreState(values);
    }
    if (state->currentBox >= 0 && state->currentBox < board_.GetBoxCount()) {
        board_.SetBlockFades(true);
        board_.FocusBoxAt(state->currentBox);
        board_.SetBlockFades(false);
    }
}

/*
 * Runs the Rebus screen in its edit, play and challenge modes, around one board at a time. SetMode
 * is the hub: it snapshots a play or challenge board being left, then rebuilds buttons, image sets
 * and board for the new mode. Button commands arrive in HandleCommand and finished media in
 * OnMediaDone, which chains introduction, board, prompts and next board. The constructor must
 * settle challengesPresent_ and reserveReady_ before InitLayers makes the first call to SetMode,
 * which reads both. Dialogs pause the ambient animations and swap the image sets, and their
 * closing path must undo both.
 */
#include "activities/rebus/RebusPane.h"

#include "activities/rebus/RebusBoard.h"
#include "activities/rebus/RebusBoardState.h"
#include "activities/rebus/RebusProblemSource.h"
#include "activities/services/CProblemManager.h"
#include "activities/services/GrossSlide.h"
#include "framework/core/CAdultPrefs.h"
#include "framework/core/CUserPrefs.h"
#include "framework/core/FileNames.h"
#include "framework/core/FourCharCode.h"
#include "framework/core/MFrameworkServices.h"
#include "framework/core/XApplication.h"
#include "framework/core/XDirSpec.h"
#include "framework/core/XEvent.h"
#include "framework/core/XFileSpec.h"
#include "framework/core/XKidTracker.h"
#include "framework/core/XPrefs.h"
#include "framework/display/CCursorRegionSet.h"
#include "framework/display/XAnimationLayer.h"
#include "framework/display/XBackgroundLayer.h"
#include "framework/display/XBusyCursor.h"
#include "framework/display/XSpriteAnimation.h"
#include "framework/display/XStaticLayer.h"
#include "framework/display/XWindow.h"
#include "framework/media/ResourceChain.h"
#include "framework/media/ResourceTypes.h"
#include "framework/media/ScreenFader.h"
#include "framework/media/XAnimSet.h"
#include "framework/sound/XChannelSound.h"
#include "game/FFarwindApp.h"
#include "game/FWRadioButton.h"
#include "game/FWRadioGroup.h"
#include "game/FWToolTips.h"
#include "platform/Clock.h"
#include "platform/DebugLog.h"
#include "platform/Exceptions.h"
#include "platform/FileHandle.h"
#include "platform/FileSystem.h"
#include "platform/Host.h"
#include "platform/Messages.h"
#include "text/CTextBuffer.h"
#include "text/CToolTipManager.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kCreator = MakeFourCharCode("FrWd");
constexpr uint32_t kBoardFileType = MakeFourCharCode("RebF");
constexpr uint32_t kReserveType = MakeFourCharCode("Cach");
constexpr int32_t kReadWrite = 2;
constexpr uint32_t kTabKey = 9;

constexpr FWButtonSounds kLeaveSounds{870002, 870003};
constexpr FWButtonSounds kBoardSounds{501500, 501501};
constexpr FWButtonSounds kGrowSlideSounds{870004, 870005};
constexpr FWButtonSounds kModeSounds{870000, 870001};
constexpr FWButtonSounds kEaselSounds{501509, 501510};

// What a mode asks of a button.
enum Presence : uint32_t {
    // The first three bits name the modes a button appears in, and the others add conditions that
    // must all hold as well. The print button has 1 + 2 + 4 + 8 = 15: it belongs to each mode,
    // provided printing is enabled.
    kInEdit = 1,
    kInPlay = 2,
    kInChallenge = 4,
    kNeedsPrinting = 8,
    kNeedsSaving = 16,
    kNeedsGrowSlides = 32,
    kAmericanOnly = 64,
};

// The mode buttons: edit, play, challenge.
struct ModeButtonLook {
    int32_t command;
    FWButtonImages images;
    XPoint at;
    int32_t tip;
};
// Row i becomes modeButtons_[i], which is later indexed by the mode number, so the rows must stay
// in the order of kEdit, kPlay and kChallenge.
constexpr std::array<ModeButtonLook, 3> kModeButtons{{
    {RebusPane::kEditMode, {500177, 500176, 500175, 0, 500176}, {85, 402}, 591001},
    {RebusPane::kPlayMode, {500180, 500179, 500178, 0, 500179}, {85, 450}, 591003},
    {RebusPane::kChallengeMode, {500174, 500173, 500172, 0, 500173}, {85, 426}, 591002},
}};

// Image sets preloaded per screen ('IMG#'); 0 ends a screen's list.
constexpr std::array<std::array<int32_t, 4>, 8> kImageSets{{
    {586007, 586003, 586011, 0},
    {586007, 586002, 586010, 0},
    {586007, 586004, 586010, 586011},
    {586005, 0, 0, 0},
    {586008, 0, 0, 0},
    {586006, 0, 0, 0},
    {586000, 0, 0, 0},
    {586001, 0, 0, 0},
}};

// A name from the archives may only name something inside the child's own folder.
bool IsPlainName(const std::string &name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\") == std::string::npos;
}

// A text resource as a plain name: up to its first zero byte, empty when it is no plain name.
std::string PlainNameText(int32_t textId) {
    const XString text = ResourceToXString(kTextType, textId);
    std::string name(text.CStr(), text.GetLength());
    // With no zero byte, find returns npos and substr keeps the whole text; "ab\0cd" becomes "ab".
    name = name.substr(0, name.find('\0'));
    return IsPlainName(name) ? name : std::string();
}

} // namespace

// The fixed looks of one button slot. The sounds are held by pointer, so they must point at
// something that outlives the table, as the constants above do.
struct RebusPane::ButtonLook {
    int32_t command;
    FWButtonImages images;
    const FWButtonSounds *sounds;
    XPoint at; // unused for the bottom row
    int32_t tip;
    uint32_t presence;
};

const RebusPane::ButtonLook &RebusPane::LookOf(size_t slot) {
    // Rows are found by slot number, so their order must match the slot constants. The rows from
    // print onwards form the bottom row and leave their place empty, because MakeButtons works it
    // out. A slot past the end makes at() throw.
    static const std::array<ButtonLook, kSlotCount> looks{{
        {kLeave,
         {500270, 500249, 500269, 0, 0},
         &kLeaveSounds,
         {9, 430},
         891001,
         kInEdit | kInPlay | kInChallenge},
        {kCheck,
         {500312, 500313, 500314, 0, 0},
         &kBoardSounds,
         {14, 165},
         591006,
         kInPlay | kInChallenge},
        {kHint,
         {500315, 500316, 500317, 0, 0},
         &kBoardSounds,
         {14, 213},
         591005,
         kInPlay | kInChallenge},
        {kGrowSlide,
         {500198, 500197, 0, 0, 0},
         &kGrowSlideSounds,
         {10, 406},
         891000,
         kInPlay | kNeedsGrowSlides | kAmericanOnly},
        {kHelp, {500183, 500182, 500181, 0, 0}, &kModeSounds, {85, 378}, 591032, kInEdit | kInPlay},
        {kEasel, {500211, 500210, 0, 0, 0}, &kEaselSounds, {51, 302}, 591008, kInEdit},
        {kWordList,
         {500113, 500114, 500320, 0, 0},
         &kBoardSounds,
         {14, 262},
         591004,
         kInPlay | kAmericanOnly},
        {kAnswer, {500167, 500166, 500310, 0, 0}, &kBoardSounds, {14, 270}, 591031, kInChallenge},
        {kPrint,
         {500186, 500185, 500184, 0, 0},
         &kBoardSounds,
         {},
         591033,
         kInEdit | kInPlay | kInChallenge | kNeedsPrinting},
        {kNew, {500195, 500194, 500193, 0, 0}, &kBoardSounds, {}, 591035, kInEdit},
        {kSample, {500208, 500207, 500206, 0, 0}, &kBoardSounds, {}, 591036, kInEdit},
        {kSave, {500189, 500188, 500187, 0, 0}, &kBoardSounds, {}, 591037, kInEdit | kNeedsSaving},
        {kOpen, {500192, 500191, 500190, 0, 0}, &kBoardSounds, {}, 591034, kInEdit | kInChallenge},
    }};
    return looks.at(slot);
}

// ---- Construction ----------------------------------------------------------------------------

RebusPane::RebusPane(XPane *parent)
    : FarwindPane(parent, parent->GetLocalBounds()), XTimer(kIdleMs, 1) {
    SetCurrentRebusPane(this);
    // These two calls settle challengesPresent_ and reserveReady_, by which SetMode admits or
    // refuses challenge and edit. Passing false keeps an empty challenge folder from raising an
    // alert while the pane is still being built.
    CheckChallengeFolder(false);
    OpenCacheFile();
}

// Each field is cleared as it goes (unique_ptr's reset empties the field before deleting), so a
// board, box or cell that reaches the pane through CurrentRebusPane meanwhile finds no tip
// manager or button and does nothing.
RebusPane::~RebusPane() {
    Suspend();
    ReleaseImageSets();
    helpPicture_.reset();
    // The tips point at the buttons: the manager goes first.
    toolTips_.reset();
    playSnapshot_.reset();
    challengeSnapshot_.reset();
    for (size_t slot :
         {kLeaveSlot, kCheckSlot, kHintSlot, kGrowSlideSlot, kHelpSlot, kPrintSlot, kSaveSlot,
          kOpenSlot, kNewSlot, kSampleSlot, kEaselSlot, kWordListSlot, kAnswerSlot}) {
        buttons_[slot].reset();
    }
    modeSign_.reset();
    modeGroup_.reset();
    for (auto &button : modeButtons_) {
        button.reset();
    }
    // MakeBoard gave the source a bare pointer to the board, so the source has to go before the
    // board does.
    problemSource_.reset();
    board_.reset();
    DeleteCacheFile();
    cursorRegions_.reset();
    // The global is cleared if it still names this pane; should a newer pane have registered
    // itself meanwhile, its entry stays.
    if (CurrentRebusPane() == this) {
        SetCurrentRebusPane(nullptr);
    }
}

void RebusPane::BuildPane(const XModuleLayers &layers) {
    InitLayers(layers.background, layers.staticLayer, layers.animation);
}

void RebusPane::InitLayers(XBackgroundLayer *background, XLayer *, XAnimationLayer *animation) {
    // The furniture comes first because SetMode makes buttons and the sign on animationLayer_ and
    // registers tips with toolTips_.
    MakeFurniture(animation);
    BuildIslandAnimations(animation);
    if (background != nullptr) {
        background->SetPictureID(kBackground);
    }
    // Play is the one mode that SetMode does not refuse, so the pane gets a board even without a
    // reserve file or challenge boards.
    SetMode(kPlay);
    StartAmbientAnims(kAmbientAnims);
}

void RebusPane::MakeFurniture(XAnimationLayer *animation) {
    animationLayer_ = animation;
    cursorRegions_ = std::make_unique<CCursorRegionSet>(this);
    // With tips switched off by the adult preference, toolTips_ stays null, and code that uses the
    // manager directly has to test for that.
    if (CAdultPrefs().GetEnableToolTips() != 0) {
        toolTips_ = FWToolTips::MakeManager();
    }
}

// ---- Buttons -------------------------------------------------------------------------------

bool RebusPane::ButtonBelongs(size_t slot, int32_t mode) const {
    if (mode != kEdit && mode != kPlay && mode != kChallenge) {
        return false;
    }
    // The bit of the mode must be set, and then each condition named in the row can still rule the
    // button out. The word list, for instance, has the play bit but is left out when
    // gNonAmericanText is not 0.
    const uint32_t presence = LookOf(slot).presence;
    const uint32_t modeBit = mode == kEdit ? kInEdit : (mode == kPlay ? kInPlay : kInChallenge);
    if ((presence & modeBit) == 0) {
        return false;
    }
    if ((presence & kNeedsPrinting) != 0 && CAdultPrefs().GetEnablePrinting() == 0) {
        return false;
    }
    if ((presence & kNeedsSaving) != 0 && CAdultPrefs().GetAllowSaving() == 0) {
        return false;
    }
    if ((presence & kAmericanOnly) != 0 && gNonAmericanText != 0) {
        return false;
    }
    // Without a kid tracker the child's preference is not consulted, and the grow slide button
    // stays.
    if ((presence & kNeedsGrowSlides) != 0 && GetKidTracker() != nullptr &&
        CUserPrefs(&GetUserPrefs()).GetAllowGrowSlides() == 0) {
        return false;
    }
    return true;
}

void RebusPane::MakeButton(size_t slot, const XPoint &at) {
    const ButtonLook &look = LookOf(slot);
    buttons_[slot] = std::make_unique<FWButton>(look.command, this, animationLayer_, at,
                                                look.images, look.sounds);
    AddToolTip(buttons_[slot].get(), look.tip);
}

void RebusPane::DeleteButton(size_t slot) {
    if (buttons_[slot]) {
        // The tip goes before the button it points at, the same order as in the destructor.
        RemoveToolTip(buttons_[slot].get());
        buttons_[slot].reset();
    }
}

// Brings the buttons in line with a mode, keeping those that belong to both the old and the new
// one. Slots before print have fixed places. The bottom row is packed from the left: in edit mode
// without printing, the new button takes the first place instead of the second.
void RebusPane::MakeButtons(int32_t mode) {
    for (size_t slot = kLeaveSlot; slot < kPrintSlot; ++slot) {
        if (!ButtonBelongs(slot, mode)) {
            DeleteButton(slot);
        } else if (!buttons_[slot]) {
            MakeButton(slot, LookOf(slot).at);
        }
    }
    XPoint place = kBottomRowAt;
    for (size_t slot = kPrintSlot; slot < kSlotCount; ++slot) {
        if (!ButtonBelongs(slot, mode)) {
            DeleteButton(slot);
            continue;
        }
        if (!buttons_[slot]) {
            MakeButton(slot, place);
            // UpdateOpenButton goes by mode_ and not by the argument, so mode_ must already be
            // kEdit here; SetMode sets it before it calls MakeButtons.
            if (slot == kOpenSlot && mode == kEdit) {
                // Without saving, an edit board can only come from boards saved earlier.
                UpdateOpenButton();
                // The button has just been dimmed if the child has no saved boards. When saving is
                // off as well it is removed, and the continue leaves its place unused.
                if (buttons_[slot]->GetState() == FWButton::kDimmed &&
                    CAdultPrefs().GetAllowSaving() == 0) {
                    DeleteButton(slot);
                    continue;
                }
            }
        } else {
            // A kept button may have new neighbours and has to move. With printing and saving
            // enabled, open stands fifth in edit mode, after print, new, sample and save, but
            // second in challenge mode, after print.
            buttons_[slot]->MoveTo(place);
        }
        place.x += kBottomRowStep;
    }
}

void RebusPane::MakeModeButtons(int32_t mode) {
    // The group and its three buttons are made once and kept through later mode changes; further
    // calls just bring selection and tips up to date.
    if (!modeGroup_) {
        modeGroup_ = std::make_unique<FWRadioGroup>();
        for (size_t i = 0; i < kModeButtons.size(); ++i) {
            const ModeButtonLook &look = kModeButtons[i];
            modeButtons_[i] = std::make_unique<FWRadioButton>(modeGroup_.get(), look.command, this,
                                                              animationLayer_, look.at, look.images,
                                                              &kModeSounds);
            modeGroup_->AddAndSelect(modeButtons_[i].get());
            AddToolTip(modeButtons_[i].get(), look.tip);
        }
    }
    // All tips are switched on first, so that the one turned off for the previously selected mode
    // comes back before the current mode's tip is turned off.
    for (auto &button : modeButtons_) {
        EnableToolTip(button.get(), true);
    }
    // The range test keeps a value that is none of the three modes from indexing modeButtons_.
    if (mode >= kEdit && mode <= kChallenge) {
        FWRadioButton *selected = modeButtons_[static_cast<size_t>(mode)].get();
        modeGroup_->Select(selected, true);
        EnableToolTip(selected, false);
    }
    if (mode == kChallenge) {
        modeGroup_->DisableAll(true);
        for (auto &button : modeButtons_) {
            EnableToolTip(button.get(), false);
        }
    }
}

void RebusPane::ShowModeSign(int32_t mode) {
    if (!modeSign_) {
        modeSign_ = std::make_unique<XSpriteAnimation>(animationLayer_);
        modeSign_->SetOrder(kSignOrder);
    }
    // Play and challenge share one sign; edit has its own sprite and its own place.
    if (mode == kEdit) {
        modeSign_->SetSpriteIDAndMoveTo(kEditSign, kEditSignAt);
    } else {
        modeSign_->SetSpriteIDAndMoveTo(kOtherSign, kOtherSignAt);
    }
}

void RebusPane::SetButtonState(FWButton *button, bool on) {
    // Slots that do not belong to the current mode are empty, so callers may loop over a fixed
    // list of slots and leave the sorting out to this test.
    if (button == nullptr) {
        return;
    }
    button->SetState(on ? FWButton::kNormal : FWButton::kDimmed, true);
    EnableToolTip(button, on);
}

void RebusPane::EnableButtons(bool enabled) {
    // Leave is not in this list and keeps its state. Check, hint and answer are missing too, as
    // EnableChallengeButtons handles them.
    for (size_t slot : {kHelpSlot, kPrintSlot, kSaveSlot, kOpenSlot, kNewSlot, kSampleSlot,
                        kEaselSlot, kWordListSlot, kGrowSlideSlot}) {
        SetButtonState(buttons_[slot].get(), enabled);
    }
    if (modeGroup_) {
        if (enabled) {
            modeGroup_->EnableAll(true);
            // The current mode is selected again after EnableAll, so the group shows mode_ once
            // more.
            if (mode_ >= kEdit && mode_ <= kChallenge) {
                modeGroup_->Select(modeButtons_[static_cast<size_t>(mode_)].get(), true);
            }
        } else {
            modeGroup_->DisableAll(true);
        }
        // The current mode's button gets no tip even when the buttons are enabled, the same rule
        // that MakeModeButtons follows.
        for (int32_t mode = kEdit; mode <= kChallenge; ++mode) {
            EnableToolTip(modeButtons_[static_cast<size_t>(mode)].get(), enabled && mode_ != mode);
        }
    }
    // The loop above has set the listed buttons to normal whatever the board holds. These calls
    // dim again those with nothing to act on, so they must come last.
    if (enabled) {
        UpdateOpenButton();
        UpdateBoardButtons();
    }
}

void RebusPane::EnableChallengeButtons(bool enabled) {
    // Check and hint also exist in play mode. Dimming them here therefore outlasts challenge mode
    // unless they are lit again, which SetMode does on leaving it.
    for (size_t slot : {kAnswerSlot, kCheckSlot, kHintSlot}) {
        SetButtonState(buttons_[slot].get(), enabled);
    }
}

void RebusPane::UpdateBoardButtons() {
    if (!HasBoard()) {
        return;
    }
    const bool content = BoardHasContent();
    // Print, save and new follow whether the board holds anything. Without a board the method has
    // already returned and the buttons keep their state.
    for (size_t slot : {kPrintSlot, kSaveSlot, kNewSlot}) {
        SetButtonState(buttons_[slot].get(), content);
    }
}

void RebusPane::UpdateOpenButton() {
    FWButton *open = buttons_[kOpenSlot].get();
    if (open == nullptr) {
        return;
    }
    bool present = false;
    // In edit mode the child's folder is searched on each call. In challenge mode the answer is
    // the stored challengesPresent_, so CheckChallengeFolder has to run first if the folder may
    // have changed.
    if (mode_ == kEdit) {
        present = HasSavedBoards();
    } else if (mode_ == kChallenge) {
        present = challengesPresent_ != 0;
    }
    SetButtonState(open, present);
}

bool RebusPane::HasSavedBoards() const {
    XDirSpec folder;
    // Having no child folder, or no plain name for the subfolder, counts as having no saved
    // boards. Otherwise a file must match creator, type and extension.
    if (!FindChildFolder(folder)) {
        return false;
    }
    const std::string name = PlainNameText(kRebusFolderText);
    if (name.empty()) {
        return false;
    }
    return FolderHasFileWithExtension(XDirSpec(folder, XString(name.c_str())), kCreator,
                                      kBoardFileType,
                                      CTextBuffer(kBoardExtensionText).ToXString()) != 0;
}

// Returns null both for an unknown command and for a known one whose button is absent in the
// current mode, so callers must test the result.
FWButton *RebusPane::GetButton(int32_t command) const {
    for (size_t slot = 0; slot < kSlotCount; ++slot) {
        if (LookOf(slot).command == command) {
            return buttons_[slot].get();
        }
    }
    for (size_t i = 0; i < kModeButtons.size(); ++i) {
        if (kModeButtons[i].command == command) {
            return modeButtons_[i].get();
        }
    }
    return nullptr;
}

// ---- Tool tips -----------------------------------------------------------------------------

void RebusPane::SetToolTipsEnabled(bool enabled) {
    if (!toolTips_) {
        return;
    }
    if (enabled) {
        toolTips_->Enable();
    } else {
        toolTips_->Disable();
    }
}

// ---- Picture sets ----------------------------------------------------------------------------

void RebusPane::ReleaseImageSets() {
    for (size_t i = 0; i < imageSets_.size(); ++i) {
        imageSets_[i].reset();
        imageSetIds_[i] = 0;
    }
}

// The screen number is the row in kImageSets, and a mode number serves as a screen number, so
// LoadImageSets(mode_) brings a mode's sets back after a dialog. The old sets are released first;
// a number out of range therefore leaves none loaded.
void RebusPane::LoadImageSets(int32_t screen) {
    ReleaseImageSets();
    if (screen < 0 || screen >= static_cast<int32_t>(kImageSets.size())) {
        return;
    }
    const auto &ids = kImageSets[static_cast<size_t>(screen)];
    // A zero ends a short row: row 0 asks for 586007, 586003 and 586011 and stops. Row 2 is full
    // and has no zero, so the size test ends it.
    for (size_t i = 0; i < ids.size() && ids[i] != 0; ++i) {
        imageSets_[i] = PreloadSpriteSet(ids[i]);
        // The id is recorded when a set was really obtained; otherwise it stays 0, as
        // ReleaseImageSets left it.
        if (imageSets_[i]) {
            imageSetIds_[i] = ids[i];
        }
    }
}

// ---- The reserve file ------------------------------------------------------------------------

bool RebusPane::FindChildFolder(XDirSpec &folder) {
    // Fails without a tracker or when the child's folder does not exist. In the second case the
    // argument has already been overwritten, so it may be used after a true result and not
    // otherwise.
    XKidTracker *tracker = GetKidTracker();
    if (tracker == nullptr) {
        return false;
    }
    folder = tracker->GetCurrentUserFolder();
    return XDirSpec::Exists(folder);
}

void RebusPane::OpenCacheFile() {
    // Cleared first, so that each early return and each failure leaves edit and challenge refused
    // by SetMode.
    reserveReady_ = 0;
    DeleteCacheFile();
    XDirSpec folder;
    if (!FindChildFolder(folder)) {
        return;
    }
    try {
        const std::string name = PlainNameText(kReserveNameText);
        // The throw lands in the catch below, so a missing name is logged and cleaned up just like
        // a failure to write the file.
        if (name.empty()) {
            throw CFileException(CFileException::badPath, "", "the reserve file has no name");
        }
        reserveFile_ = std::make_unique<XFile>(folder, XString(name.c_str()));
        MakeReserve();
        // Reached after the full length has been allocated and the file closed; a reserve that was
        // made in part does not count.
        reserveReady_ = 1;
    } catch (const CException &error) {
        platform::DebugLog(std::string("Rebus: no reserve file: ") + error.what() + "\n");
        DeleteCacheFile();
    }
}

// The length alone would make a sparse file that keeps no room on the disk.
void RebusPane::MakeReserve() {
    reserveFile_->OpenTyped(kReserveType, kCreator, kReadWrite);
    reserveFile_->SetLength(kReserveLength);
    AllocateReserve(kReserveLength);
    // Between uses the reserve stays closed, and AdjustCacheReserve opens it again when needed. If
    // a step above throws, the file is still open, and DeleteCacheFile closes it.
    reserveFile_->Close();
}

// Takes the blocks of the open reserve's first `length` bytes on the disk; throws
// CFileException (cause 13 when the disk is full) and leaves the file open.
void RebusPane::AllocateReserve(int64_t length) {
    const std::string path = reserveFile_->NativePath();
    int err = 0;
    const auto handle =
        platform::FileHandle::Open(path, platform::FileHandle::Access::readWrite, false, err);
    // If the file could not be opened, err holds the error from Open and Allocate is skipped;
    // otherwise err takes the result of Allocate. Either way the exception below gets its cause
    // from err.
    if (handle == nullptr || (err = handle->Allocate(length)) != 0) {
        throw CFileException(CFileException::CauseFromErrno(err), path);
    }
}

void RebusPane::DeleteCacheFile() {
    if (reserveFile_) {
        // The file is closed before deletion because some systems refuse to delete an open file,
        // and its spec is taken while the object still exists.
        reserveFile_->Close();
        const XFileSpec reserve = reserveFile_->GetSpec();
        reserveFile_.reset();
        // The destructor comes through here too, and an exception escaping from a destructor would
        // end the program, so a failed deletion is logged and the file stays.
        try {
            if (XFileSpec::Exists(reserve)) {
                XFileSpec::Delete(reserve);
            }
        } catch (const CException &error) {
            platform::DebugLog(std::string("Rebus: the reserve file stays: ") + error.what() +
                               "\n");
        }
        // A pane with a reserve of its own is done here. The search below serves calls without
        // one, such as the one at the start of OpenCacheFile.
        return;
    }
    // Leftovers of an earlier run: only the child's own regular files with the reserve's name.
    XDirSpec folder;
    if (!FindChildFolder(folder)) {
        return;
    }
    std::string prefix;
    try {
        prefix = PlainNameText(kReserveNameText);
    } catch (const CException &) {
        return;
    }
    // An empty prefix would match the start of every name, and the loop below would then delete
    // all regular files in the child's folder.
    if (prefix.empty()) {
        return;
    }
    const std::string path(folder.GetPath().CStr());
    std::vector<platform::DirectoryEntry> entries;
    if (!platform::ListDirectory(path, entries)) {
        return;
    }
    for (const platform::DirectoryEntry &entry : entries) {
        const std::string full = path + "/" + entry.name;
        // A name matches if it begins with the prefix: for "abc", both "abc" and "abc7" match,
        // while "ab" does not. Folders and links are passed over before the path itself is
        // checked.
        if (entry.isDirectory || entry.isLink ||
            entry.name.compare(0, prefix.size(), prefix) != 0 || !platform::IsRegularFile(full)) {
            continue;
        }
        platform::RemoveFile(full);
    }
}

// Gives up part of the reserved room with a negative delta and takes it back with a positive one.
// Without a reserve file it does nothing.
void RebusPane::AdjustCacheReserve(int32_t delta) {
    if (!reserveFile_) {
        return;
    }
    try {
        reserveFile_->Open(kReadWrite);
        // The length stops at zero: 1000 bytes with a delta of -1500 give 0, not -500.
        const int64_t length = std::max<int64_t>(reserveFile_->GetLength() + delta, 0);
        reserveFile_->SetLength(length);
        // Growth needs real blocks, since a longer length by itself takes none; shrinking has
        // nothing to allocate.
        if (delta > 0) {
            AllocateReserve(length);
        }
        reserveFile_->Close();
    } catch (const CException &error) {
        // AllocateReserve throws with the file still open, so it is closed here as well.
        // reserveReady_ is left alone, and the modes that depend on it stay available.
        reserveFile_->Close();
        platform::DebugLog(std::string("Rebus: the reserve file was not adjusted: ") +
                           error.what() + "\n");
    }
}

// ---- MRebusPane ------------------------------------------------------------------------------

bool RebusPane::HasBoard() const {
    return board_ != nullptr;
}

bool RebusPane::BoardHasContent() const {
    return board_ != nullptr && board_->HasContent();
}

void RebusPane::AddMediaPlayer(MediaPlayer *player) {
    if (board_) {
        board_->AddMediaPlayer(player);
    }
}

void RebusPane::PlayPrompt(int32_t sequenceId) {
    PlaySequence(sequenceId, kNoDoneCommand, nullptr);
}

void RebusPane::PlayBoardSequence(int32_t sequenceId, int32_t doneCommand, XAnimation *animation) {
    PlaySequence(sequenceId, doneCommand, animation);
}

void RebusPane::CloseEasel(MediaPlayer *result) {
    if (board_) {
        board_->CloseEasel(result);
    }
    // Undoes what OpenEasel set up: the mode's own image sets return, the buttons come back, and
    // the ambient animations go on.
    LoadImageSets(mode_);
    EnableButtons(true);
    ResumeAmbient();
}

void RebusPane::SetInputEnabled(bool enabled) {
    inputEnabled_ = enabled ? 1 : 0;
}

// ---- Seams -----------------------------------------------------------------------------------

void RebusPane::PlaySequence(int32_t sequenceId, int32_t doneCommand, XAnimation *animation) {
    PlayMediaSequence(sequenceId, doneCommand, 0, animation, kUsualOrder);
}

void RebusPane::ShowAlert(int32_t kind, int32_t flags, int32_t textId) {
    ShowTextAlert(kind, flags, textId);
}

bool RebusPane::IsAltKeyDown() const {
    const platform::Host *host = platform::GetHost();
    return host != nullptr && host->IsKeyDown(platform::VK_MENU);
}

void RebusPane::PlaySound(int32_t soundId) {
    PlayChannelSound(soundId);
}

// ---- Modes and boards ------------------------------------------------------------------------

void RebusPane::RefuseMode(int32_t textId) {
    ShowAlert(0, 1, textId);
    // The mode has not changed, so the radio group and its tips are set back to mode_ after the
    // alert.
    MakeModeButtons(mode_);
}

void RebusPane::SetMode(int32_t mode) {
    PauseAmbient();
    {
        XBusyCursor busy(kWaitCursor);
        int32_t wanted = mode;
        // A refused mode is replaced by mode_, which makes the comparison below fail and skips the
        // whole switch. Choosing challenge with no boards present shows one alert and leaves the
        // current board as it is.
        if (wanted == kChallenge && challengesPresent_ == 0) {
            RefuseMode(kNoBoardsText);
            wanted = mode_;
        } else if ((wanted == kEdit || wanted == kChallenge) && reserveReady_ == 0) {
            RefuseMode(kNoReserveText);
            wanted = mode_;
        }
        if (wanted != mode_) {
            StopMedia(1);
            std::optional<ScreenFader> fader;
            // At the first call there is no earlier screen, so nothing fades. Later the fader
            // lives across the whole swap and is released after Invalidate, once the new board
            // exists.
            if (mode_ != kNoMode) {
                DisarmIdlePrompt();
                fader.emplace(GetWindow(), kFadeMs);
            }
            // The snapshot must be taken here, because MakeBoard destroys the old board. Edit
            // boards get none, as edit mode starts with a new board each time. Leaving a mode also
            // clears its introduction flag, so the introduction does not return on a later visit.
            if (mode_ == kPlay) {
                playSnapshot_ = board_ ? board_->TakeSnapshot() : nullptr;
                playIntroDue_ = 0;
            } else if (mode_ == kChallenge) {
                challengeSnapshot_ = board_ ? board_->TakeSnapshot() : nullptr;
                challengeIntroDue_ = 0;
                // An emptied challenge folder may have dimmed check and hint. Play mode keeps the
                // same button objects, so they are lit again before the switch.
                EnableChallengeButtons(true);
            } else if (mode_ == kEdit) {
                editIntroDue_ = 0;
            }
            // From here on the helpers read the new mode from mode_, so it has to be set before
            // the buttons and the board are made.
            mode_ = wanted;
            LoadImageSets(mode_);
            MakeButtons(mode_);
            ShowModeSign(mode_);
            MakeModeButtons(mode_);
            ShowSequenceAnimation(mode_ != kEdit);
            MakeBoard(mode_);
            // MakeBoard creates the problem source if there was none, so the pointer is valid here
            // even on the first call.
            problemSource_->SetMode(mode_);
            if (fader) {
                Invalidate(0);
                fader.reset();
            }
            // The play introduction is missing here because RebusModule::StartPane starts it once
            // the pane is ready.
            if ((mode_ == kEdit && editIntroDue_ != 0) ||
                (mode_ == kChallenge && challengeIntroDue_ != 0)) {
                PlayIntro();
            } else if (mode_ == kChallenge && challengeToChoose_ != 0) {
                NextBoard();
            }
        }
    }
    ResumeAmbient();
}

void RebusPane::MakeBoard(int32_t mode) {
    // Assigning the new board directly would build it while the old one still existed; resetting
    // first means the two never overlap. Until SetBoard is called the source still has the old
    // pointer, so it must not be used in between.
    board_.reset();
    board_ = std::make_unique<RebusBoard>(animationLayer_, mode);
    if (problemSource_) {
        problemSource_->SetBoard(board_.get());
    } else {
        problemSource_ = std::make_unique<RebusProblemSource>(board_.get());
    }
    if (mode == kEdit) {
        board_->StartNewBoard();
        UpdateBoardButtons();
    } else if (mode == kPlay) {
        LoadCurrentBoard();
        // While the introduction is due the board is loaded but hidden; the kIntroDone step in
        // OnMediaDone shows it.
        if (playIntroDue_ != 0) {
            board_->Hide();
        }
    } else if (mode == kChallenge && challengeIntroDue_ == 0) {
        if (challengeSnapshot_ && challengeSnapshot_->hasFile != 0 &&
            XFileSpec::Exists(challengeSnapshot_->file)) {
            board_->RestoreSnapshot(challengeSnapshot_.get());
            challengeToChoose_ = 0;
        } else {
            challengeToChoose_ = 1;
        }
        challengeSnapshot_.reset();
    }
}

void RebusPane::LoadCurrentBoard() {
    // The current rebus must be shown first, since the snapshot is laid over it. The snapshot is
    // then dropped, having served its one return to play mode.
    problemSource_->ShowCurrent();
    board_->RestoreSnapshot(playSnapshot_.get());
    playSnapshot_.reset();
    UpdateBoardButtons();
}

// Edit's two sequences leave the input on. The other two introductions switch it off, so their
// done commands must lead to a step that switches it on: kBoardShown for play, kNextBoardDone for
// challenge.
void RebusPane::PlayIntro() {
    if (mode_ == kEdit && editIntroDue_ != 0) {
        PlaySequence(kEditIntro1, kNoDoneCommand, nullptr);
        PlaySequence(kEditIntro2, kNoDoneCommand, nullptr);
    } else if (mode_ == kPlay && playIntroDue_ != 0) {
        SetInputEnabled(false);
        PlaySequence(kPlayIntro, kIntroDone, nullptr);
    } else if (mode_ == kChallenge && challengeIntroDue_ != 0) {
        SetInputEnabled(false);
        PlaySequence(kChallengeIntro, kNextBoardDone, nullptr);
    }
}

void RebusPane::NextBoard() {
    if (!board_) {
        return;
    }
    if (mode_ == kChallenge) {
        if (challengesPresent_ != 0) {
            PauseAmbient();
            LoadImageSets(kFileDialogScreen);
            PlaySound(kChallengeSound);
            OpenPickedBoard();
            LoadImageSets(mode_);
            ResumeAmbient();
        }
        UpdateBoardButtons();
        // The folder is looked at again after the picker, and this must precede UpdateOpenButton,
        // which reads the refreshed challengesPresent_.
        CheckChallengeFolder(true);
        UpdateOpenButton();
    } else if (problemSource_) {
        problemSource_->NextRebus();
    }
    // CheckChallengeFolder may have reset the board since the call above, so the buttons are
    // matched to its content once more.
    UpdateBoardButtons();
}

void RebusPane::CheckChallengeFolder(bool afterChallenge) {
    const XDirSpec folder = CAdultPrefs().GetChallengeFolder();
    try {
        if (!XDirSpec::Exists(folder)) {
            XDirSpec::Create(folder);
        }
    } catch (const CException &error) {
        platform::DebugLog(std::string("Rebus: no challenge folder: ") + error.what() + "\n");
    }
    XString extension;
    try {
        extension = CTextBuffer(kBoardExtensionText).ToXString();
    } catch (const CException &) {
        // Without an extension no file can be recognised, and challengesPresent_ becomes 0.
        extension = XString();
    }
    challengesPresent_ =
        !extension.IsEmpty() &&
                FolderHasFileWithExtension(folder, kCreator, kBoardFileType, extension) != 0
            ? 1
            : 0;
    // This part runs when a challenge finds no boards left. The board is emptied, its buttons
    // dimmed and the pane redrawn before the alert opens, so that the alert does not stand over
    // the old board.
    if (challengesPresent_ == 0 && afterChallenge) {
        if (board_) {
            board_->Reset();
        }
        EnableChallengeButtons(false);
        UpdateOpenButton();
        Invalidate(0);
        Update();
        ShowAlert(0, 1, kNoBoardsText);
    }
}

// ---- The idle prompt -------------------------------------------------------------------------

void RebusPane::DisarmIdlePrompt() {
    idleArmed_ = 0;
    Suspend();
}

void RebusPane::RestartIdleTimer() {
    // Once disarmed or fired, the prompt is not armed again by this method, so later clicks and
    // keys have no effect on the timer.
    if (idleArmed_ == 0) {
        return;
    }
    // Moving the last firing to now makes the full waiting time run from this moment, not from
    // before the timer was suspended.
    SetLastFiring(platform::TickCount());
    Resume();
}

void RebusPane::Fire() {
    if (idleArmed_ != 0) {
        // The flag is cleared before the prompt plays, so one arming gives one prompt at most.
        idleArmed_ = 0;
        if (board_) {
            board_->IdlePrompt();
        }
    }
    Suspend();
}

// ---- Commands --------------------------------------------------------------------------------

template <class Op> void RebusPane::WithAmbientPaused(Op op) {
    PauseAmbient();
    if (board_) {
        op(*board_);
    }
    // The operation may have filled or emptied the board, so print, save and new are checked again
    // afterwards.
    UpdateBoardButtons();
    ResumeAmbient();
}

int RebusPane::HandleCommand(int32_t command, XCmdTarget *sender) {
    // Any command shows that the child is active and cancels a waiting prompt, including commands
    // that are passed on to the base class.
    if (idleArmed_ != 0) {
        DisarmIdlePrompt();
    }
    switch (command) {
    case kLeave:
        if (XApplication *app = XApplication::GetApplication()) {
            app->GoToModule(FFarwindApp::kIslandModule);
        }
        return 1;
    case kCheck:
        if (board_) {
            board_->CheckAnswer();
        }
        return 1;
    case kHint:
        if (board_) {
            board_->Hint();
        }
        return 1;
    case kAnswer:
        if (board_) {
            board_->ShowAnswer();
        }
        return 1;
    case kEditMode:
        SetMode(kEdit);
        return 1;
    case kPlayMode:
        SetMode(kPlay);
        return 1;
    case kChallengeMode:
        SetMode(kChallenge);
        return 1;
    case kGrowSlide:
        OpenGrowSlide();
        return 1;
    case kGrowSlideOk:
        // OpenGrowSlide returns with its own image sets loaded and the ambient animations paused;
        // both closing commands must put that right. OK also moves on to the next rebus, while
        // cancel keeps the present one.
        LoadImageSets(mode_);
        if (problemSource_) {
            problemSource_->NextRebus();
        }
        UpdateBoardButtons();
        ResumeAmbient();
        return 1;
    case kGrowSlideCancel:
        LoadImageSets(mode_);
        ResumeAmbient();
        return 1;
    case kHelp:
        // While the help picture is up, another help command is ignored; EndHelp clears the
        // pointer and allows help again.
        if (!helpPicture_) {
            ShowHelp();
        }
        return 1;
    case kPrint:
        PauseAmbient();
        if (board_) {
            try {
                board_->Print();
            } catch (const CException &error) {
                // The board has let go of its page; the activity goes on.
                platform::DebugLog(std::string("Rebus: the board was not printed: ") +
                                   error.what() + "\n");
            }
        }
        ResumeAmbient();
        return 1;
    case kNew:
        WithAmbientPaused([](RebusBoard &board) { board.StartNewBoard(); });
        return 1;
    case kSample:
        WithAmbientPaused([this](RebusBoard &board) { board.StepSample(IsAltKeyDown()); });
        return 1;
    case kSave:
    case kOpen:
        SaveOrOpen(command == kSave);
        return 1;
    case kEasel:
        OpenEasel();
        return 1;
    case kWordList:
        OpenWordList();
        return 1;
    case kWordListOk:
    case kWordListCancel:
        CloseWordList(command == kWordListOk);
        return 1;
    default:
        return FarwindPane::HandleCommand(command, sender);
    }
}

void RebusPane::OpenGrowSlide() {
    // The guard keeps a second slide from opening over the first.
    if (GrossSlide::GetCurrent() != nullptr) {
        return;
    }
    CProblemManager *manager = problemSource_ ? problemSource_->GetManager() : nullptr;
    if (manager == nullptr) {
        return; // the fixed boards of the non-American edition have no levels
    }
    PauseAmbient();
    LoadImageSets(kGrowSlideScreen);
    // The slide lives on the animation layer and deletes itself when it closes.
    new GrossSlide(GrossSlide::kRebusSlide, static_cast<int16_t>(manager->GetLevelCount()), manager,
                   1, 0);
}

void RebusPane::SaveOrOpen(bool save) {
    SetToolTipsEnabled(false);
    PauseAmbient();
    LoadImageSets(kFileDialogScreen);
    if (board_) {
        if (save) {
            board_->Save();
        } else if (OpenPickedBoard()) {
            UpdateBoardButtons();
        }
    }
    LoadImageSets(mode_);
    // A save may have added a file and an open may follow changes on disk, so the folder is
    // checked again. The argument lets an empty folder reset the board and raise the alert in
    // challenge mode alone.
    CheckChallengeFolder(mode_ == kChallenge);
    UpdateOpenButton();
    ResumeAmbient();
    SetToolTipsEnabled(true);
}

// Both callers test board_ first; this method uses it without a test of its own.
bool RebusPane::OpenPickedBoard() {
    // A challenge board comes from its file and the typed words over it, so the snapshot can
    // bring it back; an edit board has no file and keeps what was read.
    std::unique_ptr<RebusBoardState> before;
    if (mode_ == kChallenge) {
        before = board_->TakeSnapshot();
    }
    try {
        return board_->Open(nullptr) != 0;
    } catch (const CException &error) {
        // A board that cannot be read leaves the activity usable; the board has given the
        // buttons back.
        platform::DebugLog(std::string("Rebus: the board was not opened: ") + error.what() + "\n");
    }
    // Reached after a failed read. The earlier challenge board is rebuilt if its file still
    // exists, otherwise the board is emptied, and check, hint and answer then follow whether any
    // boxes remain. In edit mode before is null and the board is left as it is.
    if (before) {
        if (before->hasFile != 0 && XFileSpec::Exists(before->file)) {
            board_->RestoreSnapshot(before.get());
        } else {
            board_->Reset();
        }
        EnableChallengeButtons(board_->HasBoxes());
    }
    return false;
}

void RebusPane::OpenEasel() {
    PauseAmbient();
    LoadImageSets(kEaselScreen);
    if (board_) {
        board_->OpenEasel();
    }
    // The easel stays open after this returns, so the buttons stay dimmed and the animations
    // paused until CloseEasel.
    EnableButtons(false);
}

void RebusPane::AllowAdultSwitch(bool allowed) {
    if (FFarwindApp *app = GetFarwindApp()) {
        app->AllowAdultSwitch(allowed ? 1 : 0);
    }
}

void RebusPane::OpenWordList() {
    // The switch to the adult part is blocked for as long as the word list is open; CloseWordList
    // allows it again whether the list ends with OK or cancel.
    AllowAdultSwitch(false);
    PauseAmbient();
    LoadImageSets(kWordListScreen);
    if (board_) {
        board_->OpenWordList();
    }
}

void RebusPane::CloseWordList(bool ok) {
    if (board_) {
        board_->CloseWordList(ok);
    }
    LoadImageSets(mode_);
    ResumeAmbient();
    AllowAdultSwitch(true);
}

// ---- Help ------------------------------------------------------------------------------------

void RebusPane::ShowHelp() {
    {
        // The inner scope ends the fader before FlushInput below, so that input arriving during
        // the fade is dropped too.
        ScreenFader fader(GetWindow(), kFadeMs);
        helpPicture_ = std::make_unique<XSpriteAnimation>(animationLayer_);
        helpPicture_->SetOrder(kHelpOrder);
        if (mode_ == kEdit) {
            helpPicture_->SetSpriteIDAndMoveTo(kEditHelpPicture, XPoint(0, 0));
            PlaySequence(kHelpOpening, kNoDoneCommand, nullptr);
            // SetMode hides the sequence animation in edit mode, so it is shown for the spoken
            // help and EndHelp hides it again.
            ShowSequenceAnimation(true);
            PlaySequence(kEditHelp, kHelpSpoken, nullptr);
        } else {
            helpPicture_->SetSpriteIDAndMoveTo(kPlayHelpPicture, XPoint(0, 0));
            PlaySequence(kHelpOpening, kNoDoneCommand, nullptr);
            PlaySequence(kPlayHelp, kHelpSpoken, nullptr);
        }
        Invalidate(0);
    }
    FlushInput(0);
}

void RebusPane::EndHelp() {
    if (mode_ == kEdit) {
        ShowSequenceAnimation(false);
    }
    helpPicture_.reset();
    {
        ScreenFader fader(GetWindow(), kFadeMs);
        FlushInput(0);
        Invalidate(0);
    }
}

// ---- Media -----------------------------------------------------------------------------------

void RebusPane::OnMediaDone(int32_t doneCommand) {
    // The commands for solving boxes form a range with both ends included, and the board works out
    // the box from the number itself.
    if (doneCommand >= kSolveBoxFirst && doneCommand <= kSolveBoxLast) {
        if (board_) {
            board_->SolveBoxForCommand(doneCommand);
        }
        return;
    }
    switch (doneCommand) {
    case kFinishCheck:
        if (board_) {
            board_->FinishCheck();
        }
        break;
    case kIntroDone:
        if (board_) {
            // Fades are blocked just while the board is shown and allowed again straight after.
            board_->SetBlockFades(true);
            board_->Show();
            board_->SetBlockFades(false);
        }
        PlaySequence(kBoardShownSequence, kBoardShown, nullptr);
        break;
    case kBoardShown:
        // Input comes back before the prompts, so a click or key can cut them short.
        SetInputEnabled(true);
        PlaySequence(kAfterIntro1, kNoDoneCommand, nullptr);
        PlaySequence(kAfterIntro2, kNoDoneCommand, nullptr);
        PlaySequence(kAfterIntro3, kPromptsDone, nullptr);
        break;
    case kPromptsDone:
        ResumeAmbient();
        RestartIdleTimer();
        break;
    case kSolved:
        // In play the award step is handed kNextBoardDone, the command that leads on to the next
        // board. In the other modes there is no award, and the board is emptied before NextBoard
        // is called.
        if (mode_ == kPlay) {
            MaybeAwardClue(kNextBoardDone, 0);
        } else {
            SetInputEnabled(true);
            if (board_) {
                board_->Reset();
            }
            NextBoard();
        }
        break;
    case kNextBoardDone:
        SetInputEnabled(true);
        NextBoard();
        if (mode_ == kPlay && problemSource_) {
            // Asked after NextBoard, so the letter belongs to the new rebus. A letter other than
            // r, s or f starts no sequence.
            switch (problemSource_->GetMode()) {
            case 'r':
                PlaySequence(kModeR, kModeSequenceDone, nullptr);
                break;
            case 's':
                PlaySequence(kModeS, kModeSequenceDone, nullptr);
                break;
            case 'f':
                PlaySequence(kModeF, kModeSequenceDone, nullptr);
                break;
            default:
                break;
            }
        }
        break;
    case kModeSequenceDone:
        SetInputEnabled(true);
        break;
    case kHelpSpoken:
        PlaySequence(kHelpClosing, kHelpDone, nullptr);
        break;
    case kHelpDone:
        EndHelp();
        break;
    default:
        break;
    }
}

void RebusPane::OnMediaMarker(int32_t marker) {
    if (board_) {
        board_->OnMediaMarker(marker);
    }
}

void RebusPane::OnSequenceAnimClick() {
    if (mode_ == kEdit || !board_) {
        return;
    }
    // In play the prompt depends on whether a complete word is present. In challenge the same
    // question picks between two prompts if the board has boxes; a board without any leads
    // straight to picking one.
    if (mode_ == kPlay) {
        PlaySequence(board_->HasCompleteWord() ? kCompleteWordPrompt : kEmptyPrompt, kNoDoneCommand,
                     nullptr);
    } else if (board_->HasBoxes()) {
        PlaySequence(board_->HasCompleteWord() ? kTypedPrompt : kEmptyPrompt, kNoDoneCommand,
                     nullptr);
    } else {
        NextBoard();
    }
    DisarmIdlePrompt();
}

// ---- Input -----------------------------------------------------------------------------------

int RebusPane::HandleMouseDown(const XEvent &event) {
    RestartIdleTimer();
    StopMedia(1);
    // With a grow slide open the board underneath is left alone.
    if (GrossSlide::GetCurrent() == nullptr && board_) {
        board_->StopActivity();
    }
    // By this point the click has already stopped the media and the board's activity; disabled
    // input means that it goes no further. Returning 1 reports it as handled.
    if (inputEnabled_ == 0) {
        return 1;
    }
    if (toolTips_) {
        toolTips_->OnMouseDown(event.GetWhere());
    }
    return XLayerPane::HandleMouseDown(event);
}

int RebusPane::HandleKeyDown(XEvent *event) {
    RestartIdleTimer();
    StopMedia(1);
    if (GrossSlide::GetCurrent() == nullptr && board_) {
        board_->StopActivity();
    }
    // Keys follow the same rule as clicks: they interrupt what is playing even when input is off,
    // and are then swallowed.
    if (inputEnabled_ == 0) {
        return 1;
    }
    if (event != nullptr && event->wParam == kTabKey && board_) {
        board_->SetBlockFades(true);
    }
    return CTextLayerPane::HandleKeyDown(event);
}

int RebusPane::HandleMouseMoved(const XEvent &event) {
    if (cursorRegions_) {
        cursorRegions_->UpdateCursorAt(event, 0);
    }
    return 0;
}

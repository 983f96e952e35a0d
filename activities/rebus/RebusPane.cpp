#include "activities/rebus/RebusPane.h"

#include "framework/core/CAdultPrefs.h"
#include "framework/core/CUserPrefs.h"
#include "framework/core/FileNames.h"
#include "framework/core/FourCharCode.h"
#include "framework/core/XDirSpec.h"
#include "framework/core/XFileSpec.h"
#include "framework/core/XKidTracker.h"
#include "framework/core/XPrefs.h"
#include "framework/display/CCursorRegionSet.h"
#include "framework/display/XAnimationLayer.h"
#include "framework/display/XSpriteAnimation.h"
#include "framework/media/ResourceChain.h"
#include "framework/media/ResourceTypes.h"
#include "framework/media/XAnimSet.h"
#include "game/FFarwindApp.h"
#include "game/FWRadioButton.h"
#include "game/FWRadioGroup.h"
#include "platform/DebugLog.h"
#include "platform/Exceptions.h"
#include "platform/FileHandle.h"
#include "platform/FileSystem.h"
#include "text/CTextBuffer.h"
#include "text/CToolTipManager.h"
#include "text/ModulePalette.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kCreator = MakeFourCharCode("FrWd");
constexpr uint32_t kBoardFileType = MakeFourCharCode("RebF");
constexpr uint32_t kReserveType = MakeFourCharCode("Cach");
constexpr int32_t kFirstTipColour = 9;
constexpr int32_t kTipColourCount = 247;
constexpr int32_t kReadWrite = 2;

constexpr FWButtonSounds kLeaveSounds{870002, 870003};
constexpr FWButtonSounds kBoardSounds{501500, 501501};
constexpr FWButtonSounds kGrowSlideSounds{870004, 870005};
constexpr FWButtonSounds kModeSounds{870000, 870001};
constexpr FWButtonSounds kEaselSounds{501509, 501510};

// What a mode asks of a button.
enum Presence : uint32_t {
    kInEdit = 1,
    kInPlay = 2,
    kInChallenge = 4,
    kNeedsPrinting = 8,
    kNeedsSaving = 16,
    kNeedsGrowSlides = 32,
    kAmericanOnly = 64,
};

// The mode buttons: edit, play, challenge.
struct ModeButtonSpec {
    int32_t command;
    FWButtonImages images;
    XPoint at;
    int32_t tip;
};
constexpr std::array<ModeButtonSpec, 3> kModeButtons{{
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
    name = name.substr(0, name.find('\0'));
    return IsPlainName(name) ? name : std::string();
}

} // namespace

struct RebusPane::ButtonSpec {
    int32_t command;
    FWButtonImages images;
    const FWButtonSounds *sounds;
    XPoint at; // unused for the bottom row
    int32_t tip;
    uint32_t presence;
};

const RebusPane::ButtonSpec &RebusPane::SpecOf(size_t slot) {
    static const std::array<ButtonSpec, kSlotCount> specs{{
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
    return specs.at(slot);
}

// ---- Construction ----------------------------------------------------------------------------

RebusPane::RebusPane(XPane *parent)
    : FarwindPane(parent, parent->GetLocalBounds()), XTimer(kIdleMs, 1) {
    SetCurrentRebusPane(this);
    OpenCacheFile();
}

RebusPane::~RebusPane() {
    ReleaseImageSets();
    // The tips point at the buttons: the manager goes first, and each field is cleared as it
    // goes, so a part that reaches the pane meanwhile finds nothing to call.
    toolTips_.reset();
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
    DeleteCacheFile();
    cursorRegions_.reset();
    if (CurrentRebusPane() == this) {
        SetCurrentRebusPane(nullptr);
    }
}

void RebusPane::InitLayers(XBackgroundLayer *, XLayer *, XAnimationLayer *animation) {
    animationLayer_ = animation;
    cursorRegions_ = std::make_unique<CCursorRegionSet>(this);
    if (CAdultPrefs().GetEnableToolTips() != 0) {
        const uint8_t black = FindNearestPaletteIndex(0, 0, 0, kFirstTipColour, kTipColourCount);
        const uint8_t yellow =
            FindNearestPaletteIndex(255, 255, 100, kFirstTipColour, kTipColourCount);
        toolTips_ = std::make_unique<CToolTipManager>(kTipFont, black, yellow, black);
        toolTips_->CreateTipBox();
    }
}

// ---- Buttons -------------------------------------------------------------------------------

bool RebusPane::ButtonBelongs(size_t slot, int32_t mode) const {
    if (mode != kEdit && mode != kPlay && mode != kChallenge) {
        return false;
    }
    const uint32_t presence = SpecOf(slot).presence;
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
    if ((presence & kNeedsGrowSlides) != 0 && GetKidTracker() != nullptr &&
        CUserPrefs(&GetUserPrefs()).GetAllowGrowSlides() == 0) {
        return false;
    }
    return true;
}

void RebusPane::MakeButton(size_t slot, const XPoint &at) {
    const ButtonSpec &spec = SpecOf(slot);
    buttons_[slot] = std::make_unique<FWButton>(spec.command, this, animationLayer_, at,
                                                spec.images, spec.sounds);
    AddToolTip(buttons_[slot].get(), spec.tip);
}

void RebusPane::DeleteButton(size_t slot) {
    if (buttons_[slot]) {
        RemoveToolTip(buttons_[slot].get());
        buttons_[slot].reset();
    }
}

void RebusPane::MakeButtons(int32_t mode) {
    for (size_t slot = kLeaveSlot; slot < kPrintSlot; ++slot) {
        if (!ButtonBelongs(slot, mode)) {
            DeleteButton(slot);
        } else if (!buttons_[slot]) {
            MakeButton(slot, SpecOf(slot).at);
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
            if (slot == kOpenSlot && mode == kEdit) {
                // Without saving, an edit board can only come from boards saved earlier.
                UpdateOpenButton();
                if (buttons_[slot]->GetState() == FWButton::kDimmed &&
                    CAdultPrefs().GetAllowSaving() == 0) {
                    DeleteButton(slot);
                    continue;
                }
            }
        } else {
            buttons_[slot]->MoveTo(place);
        }
        place.x += kBottomRowStep;
    }
}

void RebusPane::MakeModeButtons(int32_t mode) {
    if (!modeGroup_) {
        modeGroup_ = std::make_unique<FWRadioGroup>();
        for (size_t i = 0; i < kModeButtons.size(); ++i) {
            const ModeButtonSpec &spec = kModeButtons[i];
            modeButtons_[i] = std::make_unique<FWRadioButton>(modeGroup_.get(), spec.command, this,
                                                              animationLayer_, spec.at, spec.images,
                                                              &kModeSounds);
            modeGroup_->AddAndSelect(modeButtons_[i].get());
            AddToolTip(modeButtons_[i].get(), spec.tip);
        }
    }
    for (auto &button : modeButtons_) {
        EnableToolTip(button.get(), true);
    }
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
    if (mode == kEdit) {
        modeSign_->SetSpriteIDAndMoveTo(kEditSign, kEditSignAt);
    } else {
        modeSign_->SetSpriteIDAndMoveTo(kOtherSign, kOtherSignAt);
    }
}

void RebusPane::SetButtonState(FWButton *button, bool on) {
    if (button == nullptr) {
        return;
    }
    button->SetState(on ? FWButton::kNormal : FWButton::kDimmed, true);
    EnableToolTip(button, on);
}

void RebusPane::EnableButtons(bool enabled) {
    for (size_t slot : {kHelpSlot, kPrintSlot, kSaveSlot, kOpenSlot, kNewSlot, kSampleSlot,
                        kEaselSlot, kWordListSlot, kGrowSlideSlot}) {
        SetButtonState(buttons_[slot].get(), enabled);
    }
    if (modeGroup_) {
        if (enabled) {
            modeGroup_->EnableAll(true);
            if (mode_ >= kEdit && mode_ <= kChallenge) {
                modeGroup_->Select(modeButtons_[static_cast<size_t>(mode_)].get(), true);
            }
        } else {
            modeGroup_->DisableAll(true);
        }
        for (int32_t mode = kEdit; mode <= kChallenge; ++mode) {
            EnableToolTip(modeButtons_[static_cast<size_t>(mode)].get(), enabled && mode_ != mode);
        }
    }
    if (enabled) {
        UpdateOpenButton();
        UpdateBoardButtons();
    }
}

void RebusPane::EnableChallengeButtons(bool enabled) {
    for (size_t slot : {kAnswerSlot, kCheckSlot, kHintSlot}) {
        SetButtonState(buttons_[slot].get(), enabled);
    }
}

void RebusPane::UpdateBoardButtons() {
    // Without a board there is nothing to judge the buttons by.
    if (!HasBoard()) {
        return;
    }
    const bool content = BoardHasContent();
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
    if (mode_ == kEdit) {
        present = HasSavedBoards();
    } else if (mode_ == kChallenge) {
        present = challengesPresent_ != 0;
    }
    SetButtonState(open, present);
}

bool RebusPane::HasSavedBoards() const {
    XDirSpec folder;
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

FWButton *RebusPane::GetButton(int32_t command) const {
    for (size_t slot = 0; slot < kSlotCount; ++slot) {
        if (SpecOf(slot).command == command) {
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

void RebusPane::AddToolTip(XAnimation *animation, int32_t tipId) {
    if (toolTips_ && animation != nullptr) {
        toolTips_->AddTip(animation, tipId, kTipDelay);
    }
}

void RebusPane::RemoveToolTip(XAnimation *animation) {
    if (toolTips_ && animation != nullptr) {
        toolTips_->RemoveTip(animation);
    }
}

void RebusPane::EnableToolTip(XAnimation *animation, bool enabled) {
    if (!toolTips_ || animation == nullptr) {
        return;
    }
    if (enabled) {
        toolTips_->EnableTip(animation);
    } else {
        toolTips_->DisableTip(animation);
    }
}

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

void RebusPane::LoadImageSets(int32_t screen) {
    ReleaseImageSets();
    if (screen < 0 || screen >= static_cast<int32_t>(kImageSets.size())) {
        return;
    }
    const auto &ids = kImageSets[static_cast<size_t>(screen)];
    for (size_t i = 0; i < ids.size() && ids[i] != 0; ++i) {
        imageSets_[i] = PreloadSpriteSet(ids[i]);
        if (imageSets_[i]) {
            imageSetIds_[i] = ids[i];
        }
    }
}

// ---- The reserve file ------------------------------------------------------------------------

bool RebusPane::FindChildFolder(XDirSpec &folder) {
    XKidTracker *tracker = GetKidTracker();
    if (tracker == nullptr) {
        return false;
    }
    folder = tracker->GetCurrentUserFolder();
    return XDirSpec::Exists(folder);
}

XDirSpec RebusPane::RebusFolder() {
    XDirSpec child;
    if (XKidTracker *tracker = GetKidTracker()) {
        child = tracker->GetCurrentUserFolder();
    }
    const std::string name = PlainNameText(kRebusFolderText);
    return XDirSpec(child, XString(name.empty() ? "_" : name.c_str()));
}

void RebusPane::OpenCacheFile() {
    reserveReady_ = 0;
    DeleteCacheFile();
    XDirSpec folder;
    if (!FindChildFolder(folder)) {
        return;
    }
    try {
        const std::string name = PlainNameText(kReserveNameText);
        if (name.empty()) {
            throw CFileException(CFileException::badPath, "", "the reserve file has no name");
        }
        reserveFile_ = std::make_unique<XFile>(folder, XString(name.c_str()));
        MakeReserve();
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
    const std::string path = reserveFile_->NativePath();
    int err = 0;
    const auto handle =
        platform::FileHandle::Open(path, platform::FileHandle::Access::readWrite, false, err);
    if (handle == nullptr || (err = handle->Allocate(kReserveLength)) != 0) {
        reserveFile_->Close();
        throw CFileException(CFileException::CauseFromErrno(err), path);
    }
    reserveFile_->Close();
}

void RebusPane::DeleteCacheFile() {
    if (reserveFile_) {
        reserveFile_->Close();
        const XFileSpec spec = reserveFile_->GetSpec();
        reserveFile_.reset();
        try {
            if (XFileSpec::Exists(spec)) {
                XFileSpec::Delete(spec);
            }
        } catch (const CException &error) {
            platform::DebugLog(std::string("Rebus: the reserve file stays: ") + error.what() +
                               "\n");
        }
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
        if (entry.isDirectory || entry.isLink ||
            entry.name.compare(0, prefix.size(), prefix) != 0 || !platform::IsRegularFile(full)) {
            continue;
        }
        platform::RemoveFile(full);
    }
}

void RebusPane::AdjustCacheReserve(int32_t delta) {
    if (!reserveFile_) {
        return;
    }
    try {
        reserveFile_->Open(kReadWrite);
        const int64_t length = std::max<int64_t>(reserveFile_->GetLength() + delta, 0);
        reserveFile_->SetLength(length);
        if (delta > 0) {
            const std::string path = reserveFile_->NativePath();
            int err = 0;
            const auto handle = platform::FileHandle::Open(
                path, platform::FileHandle::Access::readWrite, false, err);
            if (handle != nullptr) {
                err = handle->Allocate(length);
            }
            if (err != 0) {
                platform::DebugLog("Rebus: the reserve file could not grow: " + path + "\n");
            }
        }
        reserveFile_->Close();
    } catch (const CException &error) {
        reserveFile_->Close();
        platform::DebugLog(std::string("Rebus: the reserve file keeps its length: ") +
                           error.what() + "\n");
    }
}

// ---- MRebusPane ------------------------------------------------------------------------------

void RebusPane::AddMediaPlayer(MediaPlayer *) {}

void RebusPane::PlayPrompt(int32_t sequenceId) {
    PlayMediaSequence(sequenceId, kNoDoneCommand, 0, nullptr, kUsualOrder);
}

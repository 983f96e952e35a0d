// The Stadium pane's commands: the order in which a command is taken, the controls' and the
// module's commands, the mode and kind switches, hints and sample set-ups, saving and opening
// set-ups, and the guide of the machines.

#include "activities/stadium/JStadiumPane.h"

#include "activities/services/CProblemManager.h"
#include "activities/services/FileDialogRunners.h"
#include "activities/services/GrossSlide.h"
#include "activities/stadium/SJudging.h"
#include "activities/stadium/StadiumAutomata.h"
#include "activities/stadium/StadiumProblemActivity.h"
#include "activities/stadium/StadiumProblemGenerator.h"
#include "activities/stadium/StadiumSetUpFile.h"
#include "framework/core/FourCharCode.h"
#include "framework/core/XApplication.h"
#include "framework/core/XInHandleStream.h"
#include "framework/core/XOutFileStream.h"
#include "framework/core/XPostedCallback.h"
#include "framework/core/XPostedCmd.h"
#include "framework/display/XBusyCursor.h"
#include "framework/display/XCursorSaver.h"
#include "framework/display/XSpriteAnimation.h"
#include "framework/display/XWindow.h"
#include "framework/media/ResourceChain.h"
#include "framework/media/ScreenFader.h"
#include "framework/media/XPixelMap.h"
#include "game/FFarwindApp.h"
#include "game/FWButton.h"
#include "game/FWRadioButton.h"
#include "game/FWRadioGroup.h"
#include "platform/DebugLog.h"
#include "platform/Exceptions.h"
#include "platform/Host.h"
#include "platform/Messages.h"
#include "text/CTextBuffer.h"

#include <algorithm>
#include <string>

using namespace stadiumlayout;

namespace {

constexpr int32_t kStartCommand = 18101;
constexpr int32_t kModeFadeMs = 500;
constexpr int32_t kLevelCount = 19;
constexpr int32_t kGuideBackdropOrder = 1000;
constexpr int32_t kGuidePageOrder = 1002;
constexpr uint32_t kSampleType = MakeFourCharCode("SAV ");
constexpr uint32_t kSetUpCreator = MakeFourCharCode("FrWd");
constexpr uint32_t kSetUpType = MakeFourCharCode("StdF");

// The guide's pages: command, picture, where it shows and what reads it aloud.
struct GuidePage {
    int32_t command;
    int32_t picture;
    XPoint position;
    int32_t media;
};

constexpr std::array<GuidePage, 14> kGuidePages = {{
    {16601, 100193, {204, 124}, 120709},
    {17701, 100193, {204, 124}, 120709},
    {17702, 100171, {204, 124}, 120710},
    {17703, 100190, {204, 124}, 120712},
    {17704, 100187, {204, 124}, 120707},
    {17705, 100175, {204, 109}, 120708},
    {17706, 100178, {204, 124}, 120711},
    {16607, 100168, {204, 124}, 120701},
    {17707, 100168, {204, 124}, 120701},
    {17708, 100196, {204, 124}, 120702},
    {17709, 100162, {204, 124}, 120703},
    {17710, 100165, {204, 124}, 120706},
    {17711, 100181, {204, 124}, 120704},
    {17712, 100184, {204, 124}, 120705},
}};

// Each kind's six page radios, its button to the other kind and the picture of its own.
struct GuideKind {
    int32_t firstPage;
    int32_t otherKindButton;
    int32_t picture;
    XPoint picturePosition;
    int32_t firstPageCommand;
};

constexpr GuideKind kGuideKinds[2] = {
    {17701, 17722, 100135, {170, 412}, JStadiumPane::kGuideFirstPage1},
    {17707, 17721, 100138, {560, 412}, JStadiumPane::kGuideFirstPage2},
};

const ControlLayout *GuideLayout(int32_t command) {
    const auto found =
        std::find_if(kGuideControls.begin(), kGuideControls.end(),
                     [command](const ControlLayout &c) { return c.command == command; });
    return found != kGuideControls.end() ? &*found : nullptr;
}

bool IsAltKeyDown() {
    const platform::Host *host = platform::GetHost();
    return host != nullptr && host->IsKeyDown(platform::VK_MENU);
}

} // namespace

// ---- The order of handling ------------------------------------------------------------------

int JStadiumPane::HandleCommand(int32_t command, XCmdTarget *sender) {
    if (command == kRunQueue) {
        commandPosted_ = 0;
        // A media or an animation batch still under way continues the queue when it ends.
        if (leaving_ == 0 && animating_ == 0 && waitingForMedia_ == 0) {
            RunNextAction();
        }
        return 1;
    }
    if (command == kBackToIsland) {
        leaving_ = 1;
        RunPostedCallbacks();
        if (XApplication *app = XApplication::GetApplication()) {
            app->GoToModule(FFarwindApp::kIslandModule);
        }
        return 1;
    }
    if (command == kGuideFirstPage1 || command == kGuideFirstPage2 || command == kGuideKind1 ||
        command == kGuideKind2) {
        commandPosted_ = 0;
        if (leaving_ != 0) {
            return 1;
        }
    }
    if (runMode_ != 0) {
        StopRun();
    }
    const bool busy = commandPosted_ != 0 || animating_ != 0 || waitingForMedia_ != 0;
    if (commandFromQueue_ == 0 && (!actionQueue_.empty() || busy)) {
        QueueCommand(command, 0);
        return 1;
    }
    commandFromQueue_ = 0;
    if (CarryOutCommand(command) || HandleGuideCommand(command)) {
        return 1;
    }
    return FarwindPane::HandleCommand(command, sender);
}

bool JStadiumPane::CarryOutCommand(int32_t command) {
    switch (command) {
    case kStartCommand:
        EnterProblemMode(true);
        return true;
    case 20002:
        EnterFreePlay();
        return true;
    case 20003:
        EnterProblemMode(false);
        return true;
    case kStepControl:
        Step();
        return true;
    case 20005:
        ShowNextSample(IsAltKeyDown());
        return true;
    case kPlayControl:
        Play();
        return true;
    case kStopControl:
        StopRun();
        return true;
    case 20008:
        SetUpProblemAgain();
        return true;
    case 20009:
        SaveSetUp();
        return true;
    case 20010:
        OpenSetUp();
        return true;
    case 20011:
        ShowInstructions();
        return true;
    case 20013:
    case kProblemRewindControl:
        RewindToStart();
        return true;
    case 20014:
        SwitchKind(2);
        return true;
    case 20015:
        SwitchKind(1);
        return true;
    case 20018:
        GiveHint();
        return true;
    case 20019:
        OpenGrowSlide();
        return true;
    case kProblemControl:
        QueueAction(52);
        RunNextAction();
        return true;
    case 20021:
        ClearGrid();
        return true;
    case kOpenGuide:
        OpenGuide();
        return true;
    case 20026:
        StepBack();
        return true;
    case kGrowSlideChanged:
        GrowSlideChosen();
        return true;
    case kGrowSlideUnchanged:
        UpdateControls();
        ResumeAmbient();
        return true;
    default:
        return false;
    }
}

// ---- Modes and kinds ------------------------------------------------------------------------

JStadiumPane::SavedRun &JStadiumPane::KindRun(int32_t kind) {
    if (kind != 1 && kind != 2) {
        throw CException("Stadium: no kept state for kind " + std::to_string(kind));
    }
    return kindRuns_[static_cast<size_t>(kind - 1)];
}

const JStadiumPane::SavedRun &JStadiumPane::GetKindRun(int32_t kind) const {
    return const_cast<JStadiumPane *>(this)->KindRun(kind);
}

void JStadiumPane::KeepRun(SavedRun &run) const {
    run.empty = 0;
    run.stepCount = GetStepCount();
    run.current->CopyFrom(*current_);
    run.start->CopyFrom(*start_);
    run.historyCount = historyCount_;
    run.history1->CopyFrom(*history1_);
    run.history2->CopyFrom(*history2_);
    run.placedCount = placedCount_;
}

void JStadiumPane::TakeRun(const SavedRun &run) {
    if (run.empty != 0) {
        SetStepCount(0);
        current_->ClearAll();
        start_->ClearAll();
        history1_->ClearAll();
        history2_->ClearAll();
        historyCount_ = 0;
        placedCount_ = 0;
        return;
    }
    SetStepCount(run.stepCount);
    current_->CopyFrom(*run.current);
    start_->CopyFrom(*run.start);
    historyCount_ = run.historyCount;
    history1_->CopyFrom(*run.history1);
    history2_->CopyFrom(*run.history2);
    placedCount_ = run.placedCount;
}

void JStadiumPane::EnterFreePlay() {
    editingEnabled_ = 0;
    nextStale_ = 1;
    XBusyCursor busy(kWaitCursor);
    {
        ScreenFader fader(GetWindow(), kModeFadeMs);
        Invalidate(0);
    }
    ShowProblemText(false);
    SetMode(kFreePlay, true);
    KeepRun(problemRun_);
    TakeRun(KindRun(entryKind_));
    kind_ = entryKind_;
    ShowKindBackground();
    RefreshAll();
    editingEnabled_ = 1;
    Invalidate(0);
}

void JStadiumPane::EnterProblemMode(bool fromModule) {
    editingEnabled_ = 0;
    nextStale_ = 1;
    XBusyCursor busy(kWaitCursor);
    if (firstProblemEntry_ == 0) {
        ScreenFader fader(GetWindow(), kModeFadeMs);
        Invalidate(0);
    }
    ShowProblemText(true);
    SetMode(kProblems, true);
    if (fromModule) {
        // Until the introduction is over (action 23); after the controls' update, which would
        // allow it again at once.
        if (FFarwindApp *app = GetFarwindApp()) {
            app->AllowAdultSwitch(0);
        }
    }
    const bool first = firstProblemEntry_ != 0;
    entryKind_ = first ? 1 : kind_;
    KeepRun(KindRun(entryKind_));
    if (problemManager_ == nullptr) {
        problemManager_ = std::make_unique<CProblemManager>(
            kStadiumProblems, std::make_unique<StadiumProblemGenerator>());
    }
    QueueAction(15);
    if (first) {
        for (int32_t code : {41, 40, 35, 42, 43, 27, 23, 1}) {
            QueueAction(code);
        }
    }
    QueueAction(2);
    QueueAction(3);
    if (first) {
        for (int32_t code : {71, 19, 7}) {
            QueueAction(code);
        }
    }
    for (int32_t code : {53, 10, 20, 16}) {
        QueueAction(code);
    }
    RunQueueLater();
}

void JStadiumPane::SwitchKind(int32_t kind) {
    if (kind == kind_) {
        // The kind radios ignore the selected one; keeping the state twice would lose the other.
        return;
    }
    const int32_t other = kind == 1 ? 2 : 1;
    nextStale_ = 1;
    // The placed count goes with its grid, or a kept set-up could not run and an empty one could.
    KeepRun(KindRun(other));
    TakeRun(KindRun(kind));
    kind_ = kind;
    ShowKindBackground();
    RefreshAll();
}

// ---- Run commands ---------------------------------------------------------------------------

void JStadiumPane::StepBack() {
    nextStale_ = 1;
    if (historyCount_ != 1 && historyCount_ != 2) {
        return;
    }
    SetStepCount(GetStepCount() - 1);
    current_->CopyFrom(*history1_);
    RefreshCells();
    std::swap(history1_, history2_);
    --historyCount_;
    RefreshAll();
}

void JStadiumPane::SetUpProblemAgain() {
    StopRun();
    placedCount_ = 0;
    SetStepCount(0);
    historyCount_ = 0;
    if (hasProblem_) {
        SetUpProblem();
        RestoreProblemStart();
    }
    RefreshAll();
    start_->CopyFrom(*current_);
}

void JStadiumPane::ClearGrid() {
    StopRun();
    placedCount_ = 0;
    SetStepCount(0);
    historyCount_ = 0;
    current_->ClearAll();
    RefreshAll();
    start_->CopyFrom(*current_);
}

void JStadiumPane::RewindToStart() {
    StopRun();
    historyCount_ = 0;
    current_->CopyFrom(*start_);
    SetStepCount(0);
    RefreshCells();
    if (InProblemMode() && judging_ != nullptr) {
        judging_->Reset();
    }
    // Step 0 shows other buttons than a run under way.
    UpdateControls();
}

void JStadiumPane::ShowInstructions() {
    QueueAction(26);
    if (InProblemMode()) {
        QueueAction(69);
        QueueAction(32);
    } else {
        for (int32_t code : {21, 70, 32, 22}) {
            QueueAction(code);
        }
    }
    QueueAction(33);
    RunQueueLater();
}

void JStadiumPane::OpenGrowSlide() {
    PauseAmbient();
    if (GrossSlide::GetCurrent() == nullptr) {
        const int32_t levels =
            problemManager_ != nullptr ? problemManager_->GetLevelCount() : kLevelCount;
        // The slide lives on the animation layer and deletes itself when it closes.
        new GrossSlide(GrossSlide::kStadiumSlide, static_cast<int16_t>(levels),
                       problemManager_.get(), 1, 0);
    }
    // The open slide locks the controls.
    UpdateControls();
}

void JStadiumPane::GrowSlideChosen() {
    nextStale_ = 1;
    UpdateControls();
    ResumeAmbient();
    FetchNextProblem();
    RestoreProblemStart();
    RefreshAll();
    QueueAction(52);
    RunNextAction();
}

void JStadiumPane::GiveHint() {
    unaided_ = 0;
    const auto entry = [](const std::vector<int32_t> &table, int32_t cell) {
        return static_cast<size_t>(cell) < table.size() ? table[static_cast<size_t>(cell)] : -1;
    };
    const auto markHints = [&] {
        for (int32_t cell = 0; cell < kCellCount; ++cell) {
            cellMarks_[static_cast<size_t>(cell)] = std::max(0, entry(problem_.hintMarks, cell));
        }
        QueueAction(17);
    };
    if (GetStepCount() >= 1) {
        QueueAction(58);
    } else if (++hintCount_ == 1) {
        markHints();
        QueueAction(57);
    } else {
        int32_t found = -1;
        for (int32_t tried = 0; tried < kCellCount; ++tried) {
            hintCell_ = hintCell_ + 1 < kCellCount ? hintCell_ + 1 : 0;
            if (entry(problem_.hintMachines, hintCell_) != -1) {
                found = hintCell_;
                break;
            }
        }
        markHints();
        if (found != -1) {
            QueueAction(37, found, entry(problem_.hintMachines, found));
            if (problem_.arrangementLetter == 'A') {
                QueueAction(59);
            } else if (problem_.arrangementLetter == 'R') {
                QueueAction(60);
            }
            QueueAction(39);
            QueueAction(18, found);
        }
    }
    RunNextAction();
}

// ---- Set-ups: samples, saving and opening ---------------------------------------------------

int32_t JStadiumPane::ReadSetUp(XInStream &in) {
    const std::optional<StadiumSetUpFile::Machines> machines = StadiumSetUpFile::Read(in);
    if (!machines) {
        ShowTextAlert(2, 1, kBadSetUpText);
        return -1;
    }
    current_->ClearAll();
    for (int32_t cell = 0; cell < kCellCount; ++cell) {
        const int16_t machine = (*machines)[static_cast<size_t>(cell)];
        if (machine > 0) {
            current_->PlaceMachine(machine, cell);
        }
    }
    nextStale_ = 1;
    const int32_t found = StadiumSetUpFile::FoundKind(*machines);
    if (found != 0 && found != kind_) {
        kind_ = found;
        // The stadium of the kind comes with its palette.
        ShowKindBackground();
    }
    return StadiumSetUpFile::Count(*machines);
}

void JStadiumPane::StartReadSetUp(int32_t placed) {
    SetStepCount(0);
    start_->CopyFrom(*current_);
    historyCount_ = 0;
    placedCount_ = placed;
    RefreshAll();
}

void JStadiumPane::ShowNextSample(bool backwards) {
    sampleSetUp_ += backwards ? -1 : 1;
    if (sampleSetUp_ < kFirstSampleSetUp || sampleSetUp_ > kLastSampleSetUp) {
        sampleSetUp_ = backwards ? kLastSampleSetUp : kFirstSampleSetUp;
    }
    if (FindResourceInChain(kSampleType, sampleSetUp_) == 0) {
        return;
    }
    int32_t placed = -1;
    try {
        XInHandleStream in(kSampleType, sampleSetUp_, 0, false);
        placed = ReadSetUp(in);
    } catch (const CException &failure) {
        platform::DebugLog(std::string("Stadium: sample set-up ") + std::to_string(sampleSetUp_) +
                           " unreadable: " + failure.what() + "\n");
    }
    if (placed >= 0) {
        StartReadSetUp(placed);
    }
}

namespace {

// Whatever way a file dialog ends, the controls and the ambient animations come back.
class FileDialogScope {
public:
    explicit FileDialogScope(JStadiumPane &pane) : pane_(pane) {
        pane_.SetFileDialogOpen(1, true);
        pane_.PauseAmbient();
    }
    ~FileDialogScope() {
        try {
            pane_.SetFileDialogOpen(0, true);
            pane_.ResumeAmbient();
        } catch (const std::exception &error) {
            platform::DebugLog(std::string("Stadium: after a file dialog: ") + error.what() + "\n");
        }
    }
    FileDialogScope(const FileDialogScope &) = delete;
    FileDialogScope &operator=(const FileDialogScope &) = delete;

private:
    JStadiumPane &pane_;
};

} // namespace

std::unique_ptr<XOutFileStream>
JStadiumPane::RunSetUpSaveDialog(std::unique_ptr<XPixelMap> thumbnail) {
    const SaveDialogMediaIds media = SaveDialogMediaIds::Standard();
    return RunSaveDialog(setUpFolder_, std::move(thumbnail), kSetUpCreator, kSetUpType,
                         nameText_->ToXString(), extensionText_->ToXString(), kFileDialogText,
                         &media, SaveDialogKind::kPlain, nullptr);
}

std::unique_ptr<XInStream> JStadiumPane::RunSetUpOpenDialog() {
    const SaveDialogMediaIds media = SaveDialogMediaIds::Standard();
    return RunOpenDialog(setUpFolder_, extensionText_->ToXString(), kFileDialogText, &media,
                         nullptr, false);
}

void JStadiumPane::SaveSetUp() {
    FileDialogScope scope(*this);
    auto thumbnail = std::make_unique<XPixelMap>(XSize(kThumbnailSide, kThumbnailSide));
    if (XPixelMap *screen = GetScreenBuffer()) {
        screen->CopyBits(XRect(kCellOrigin, kThumbnailSource), *thumbnail, thumbnail->GetBounds(),
                         nullptr, 0);
    }
    std::unique_ptr<XOutFileStream> out = RunSetUpSaveDialog(std::move(thumbnail));
    if (out == nullptr) {
        return;
    }
    try {
        // The stream goes while a failure unwinds, so it drops its new file and the old stays.
        const std::unique_ptr<XOutFileStream> file = std::move(out);
        StadiumSetUpFile::Write(*file, *current_);
        file->Close();
    } catch (const CException &failure) {
        if (const int32_t text = SaveFailureText(failure); text != 0) {
            ShowTextAlert(2, 1, text);
        }
    }
}

void JStadiumPane::OpenSetUp() {
    FileDialogScope scope(*this);
    std::unique_ptr<XInStream> in = RunSetUpOpenDialog();
    if (in == nullptr) {
        return;
    }
    const int32_t placed = ReadSetUp(*in);
    in.reset();
    if (placed >= 0) {
        StartReadSetUp(placed);
    }
}

// ---- The guide ------------------------------------------------------------------------------

bool JStadiumPane::HandleGuideCommand(int32_t command) {
    switch (command) {
    case kGuideKind1:
    case 17721:
    case kGuideKind2:
    case 17722:
        if (guideOpen_ != 0) {
            ShowGuideKind(command == kGuideKind1 || command == 17721 ? 1 : 2);
        }
        return true;
    case kReadPageAloud:
        if (guideOpen_ != 0 && guidePageMedia_ != 0) {
            PlayMedia(guidePageMedia_, kQueueMediaDone);
        }
        return true;
    case kCloseGuide:
        CloseGuide();
        return true;
    default:
        return ShowGuidePage(command);
    }
}

void JStadiumPane::OpenGuide() {
    SetGuideOpen(1, true);
    PauseAmbient();
    guideBackdrop_ = std::make_unique<XSpriteAnimation>(animationLayer_);
    guideBackdrop_->SetSpriteIDAndMoveTo(kGuideBackdropPicture, kGuideBackdropPosition);
    guideBackdrop_->SetOrder(kGuideBackdropOrder);
    PostCommand(this, kind_ == 2 ? kGuideKind2 : kGuideKind1);
    commandPosted_ = 1;
}

void JStadiumPane::DeleteGuideControls() {
    guideAnimations_.clear();
    guideRadioGroup_.reset();
    guideKindPicture_.reset();
    guidePagePicture_.reset();
}

void JStadiumPane::ShowGuideKind(int32_t kind) {
    XBusyCursor busy(kWaitCursor);
    DeleteGuideControls();
    const GuideKind &shown = kGuideKinds[kind == 2 ? 1 : 0];
    guideRadioGroup_ = std::make_unique<FWRadioGroup>();
    FWRadioButton *firstPage = nullptr;
    for (int32_t page = 0; page < 6; ++page) {
        const ControlLayout *layout = GuideLayout(shown.firstPage + page);
        auto radio = std::make_unique<FWRadioButton>(guideRadioGroup_.get(), layout->command, this,
                                                     animationLayer_, layout->position,
                                                     layout->images, &layout->sounds);
        radio->SetOrder(kGuideRadioOrder);
        guideRadioGroup_->AddAndSelect(radio.get());
        radio->SetState(FWButton::kNormal, false); // only the first page is selected
        if (firstPage == nullptr) {
            firstPage = radio.get();
        }
        guideAnimations_.push_back(std::move(radio));
    }
    const auto addButton = [this](int32_t command, int32_t order) {
        const ControlLayout *layout = GuideLayout(command);
        auto button = std::make_unique<FWButton>(command, this, animationLayer_, layout->position,
                                                 layout->images, &layout->sounds);
        button->SetOrder(order);
        guideAnimations_.push_back(std::move(button));
    };
    addButton(kReadPageAloud, kGuideButtonOrder);
    addButton(shown.otherKindButton, kGuideButtonOrder);
    guideKindPicture_ = std::make_unique<XSpriteAnimation>(animationLayer_);
    guideKindPicture_->SetSpriteIDAndMoveTo(shown.picture, shown.picturePosition);
    guideKindPicture_->SetOrder(kGuideButtonOrder);
    addButton(kCloseGuide, kGuideRadioOrder);
    PostCommand(this, shown.firstPageCommand);
    commandPosted_ = 1;
    guideRadioGroup_->Select(firstPage, false);
}

bool JStadiumPane::ShowGuidePage(int32_t command) {
    const auto page = std::find_if(kGuidePages.begin(), kGuidePages.end(),
                                   [command](const GuidePage &p) { return p.command == command; });
    if (page == kGuidePages.end()) {
        return false;
    }
    if (guideOpen_ == 0) {
        // A page posted before the guide closed.
        return true;
    }
    guidePagePicture_.reset();
    guidePagePicture_ = std::make_unique<XSpriteAnimation>(animationLayer_);
    guidePagePicture_->SetSpriteIDAndMoveTo(page->picture, page->position);
    guidePagePicture_->SetOrder(kGuidePageOrder);
    guidePageMedia_ = page->media;
    return true;
}

void JStadiumPane::CloseGuide() {
    DeleteGuideControls();
    guideBackdrop_.reset();
    SetGuideOpen(0, true);
    ResumeAmbient();
}

FWButton *JStadiumPane::GetGuideControl(int32_t command) const {
    for (const std::unique_ptr<FWButton> &control : guideAnimations_) {
        if (control->GetCommand() == command) {
            return control.get();
        }
    }
    return nullptr;
}

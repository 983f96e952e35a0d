#include "activities/rebus/board/RebusBoard.h"

#include "activities/rebus/board/CursorRegionsOff.h"
#include "activities/rebus/board/RebusBoardCheck.h"
#include "activities/rebus/board/RebusBoardFiles.h"
#include "activities/rebus/board/RestrainedTextBox.h"
#include "activities/rebus/easel/ArtistEasle.h"
#include "activities/rebus/easel/PaintCanvas.h"
#include "activities/rebus/media/MediaBlock.h"
#include "activities/rebus/pane/MRebusPane.h"
#include "activities/rebus/problems/RebusProblem.h"
#include "activities/rebus/stickers/StickerPicker.h"
#include "activities/rebus/words/WordBox.h"
#include "activities/rebus/words/WordBoxTracker.h"
#include "activities/services/files/FileDialogRunners.h"
#include "activities/services/files/SavedWorkHeader.h"
#include "framework/core/CAdultPrefs.h"
#include "framework/core/FourCharCode.h"
#include "framework/core/Random.h"
#include "framework/core/XDirSpec.h"
#include "framework/core/XFileSpec.h"
#include "framework/core/XInFileStream.h"
#include "framework/core/XInHandleStream.h"
#include "framework/core/XKidTracker.h"
#include "framework/core/XOutFileStream.h"
#include "framework/display/CCursorRegionSet.h"
#include "framework/display/XBusyCursor.h"
#include "framework/media/XPixelMap.h"
#include "framework/media/XSprite.h"
#include "game/FFarwindApp.h"
#include "game/FWSharedIds.h"
#include "game/FarwindPane.h"
#include "game/TSequenceAnimation.h"
#include "platform/Exceptions.h"
#include "platform/FileSystem.h"
#include "text/CTextBoxGroup.h"
#include "text/CTextFont.h"
#include "text/CTextLayerPane.h"
#include "text/ModulePalette.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace {

constexpr uint32_t kBoardResourceType = MakeFourCharCode("REB ");

CTextLayerPane *TextPaneOf(MRebusPane *rebusPane) {
    return rebusPane != nullptr ? rebusPane->GetTextPane() : nullptr;
}

void MakeGroupActive(MRebusPane *rebusPane, CTextBoxGroup *group, bool activate) {
    if (group == nullptr) {
        return;
    }
    if (CTextLayerPane *pane = TextPaneOf(rebusPane)) {
        pane->SetActiveGroup(group);
    }
    if (activate) {
        group->Activate();
    }
}

std::unique_ptr<CTextBoxGroup> MakeGroup(MRebusPane *rebusPane) {
    CTextLayerPane *pane = TextPaneOf(rebusPane);
    return std::make_unique<CTextBoxGroup>(
        pane != nullptr ? pane->GetTextAnimationLayer() : nullptr, pane, fw::kDefaultFont);
}

void LayOut(CTextBox &box) {
    box.Reflow(nullptr, false);
}

void SetTextAtEnd(CTextBox &box, const CTextBuffer &text) {
    box.SetText(text);
    LayOut(box);
    box.SetCaretPosition(text.GetLength());
    LayOut(box);
}

} // namespace

// ---- Construction ----

RebusBoard::RebusBoard(XAnimationLayer *layer, int32_t mode, MRebusPane *pane)
    : mode_(mode), layer_(layer), pane_(pane),
      check_(std::make_unique<RebusBoardCheck>(*this, layer, pane)),
      files_(std::make_unique<RebusBoardFiles>(*this, pane)) {
    wordGroup_ = MakeGroup(pane_);
    if (IsEditMode()) {
        stickerPicker_ = std::make_unique<StickerPicker>(layer, this, pane_);
        samples_ = std::make_unique<RebusSamples>();
    }
    answerLine_ = std::make_unique<RestrainedTextBox>(
        kAnswerLineRect, IsEditMode() ? 1 : 0, CTextBuffer(), kAnswerLineFont, 0, XRect(), pane_);
    answerLine_->SetAlignment(65);
    answerLine_->SetTextOffset(-3);
    answerLine_->SetLayer(layer, true);
    answerLine_->SetVisible(true);
    if (!IsEditMode()) {
        answerLine_->SetGroup(nullptr);
        return;
    }
    answerLine_->SetSelectionColor(FindNearestPaletteIndex(0, 204, 255, 9, 247));
    answerGroup_ = MakeGroup(pane_);
    answerLine_->SetGroup(answerGroup_.get());
    answerGroup_->Focus(answerLine_.get());
    if (CCursorRegionSet *regions = GetCursorRegionSet()) {
        regions->AddRegion(WordBox::kTextCursor, kAnswerLineRect, 0, 1);
    }
}

RebusBoard::~RebusBoard() {
    files_.reset();
    easel_.reset();
    wordList_.Close();
    DeleteBoxes();
    stickerPicker_.reset();
    samples_.reset();
    if (CCursorRegionSet *regions = GetCursorRegionSet(); regions != nullptr && IsEditMode()) {
        regions->RemoveRegion(kAnswerLineRect, 0);
    }
    answerLine_.reset();
    answerGroup_.reset();
    wordGroup_.reset();
    check_.reset();
}

void RebusBoard::DeleteBoxes() {
    SetBlockFades(false);
    check_->ForgetNextBox();
    // The last first, so that the group never hands the focus on to a box about to go.
    while (!boxes_.empty()) {
        boxes_.pop_back();
    }
}

void RebusBoard::AppendBox(std::unique_ptr<WordBox> box) {
    JoinWordGroup(*box);
    box->SetActive(false);
    boxes_.push_back(std::move(box));
}

void RebusBoard::JoinWordGroup(WordBox &box) {
    // A box joins the pane's active group when it is made, which is the word group whenever
    // the board makes boxes; without a pane it joins here, so that the group never lists a box
    // that does not know it (and would not leave the list when deleted).
    if (box.GetGroup() != wordGroup_.get()) {
        box.SetGroup(wordGroup_.get());
    }
}

void RebusBoard::SetAnswerText(const XString &text) {
    SetTextAtEnd(*answerLine_, CTextBuffer(text));
}

void RebusBoard::ActivateWordGroup() {
    MakeGroupActive(pane_, wordGroup_.get(), true);
}

void RebusBoard::FocusFirstBoxWithFade() {
    SetBlockFades(true);
    FocusBoxAt(0);
    SetBlockFades(false);
}

// ---- Loading ----

void RebusBoard::StartNewBoard() {
    XBusyCursor busy(fw::kWaitCursor);
    DeleteBoxes();
    MakeGroupActive(pane_, wordGroup_.get(), false);
    for (int32_t slot = 0; slot < kMaxBoxes; ++slot) {
        AppendBox(
            std::make_unique<WordBox>(this, CTextBuffer(), slot, layer_, IsEditMode(), pane_));
    }
    FocusBoxAt(0);
    answerLine_->SetText(CTextBuffer());
    LayOut(*answerLine_);
    MakeGroupActive(pane_, answerGroup_.get(), true);
}

void RebusBoard::LoadProblem(RebusProblem &problem) {
    DeleteBoxes();
    score_ = 1;
    MakeGroupActive(pane_, wordGroup_.get(), false);
    MakeProblemBoxes(problem);
    FocusFirstBoxWithFade();
}

void RebusBoard::MakeProblemBoxes(RebusProblem &problem) {
    for (int32_t i = 0; i < problem.GetWordCount(); ++i) {
        if (RebusWord *word = problem.GetWord(i)) {
            boxes_.push_back(std::make_unique<WordBox>(this, *word, layer_, IsEditMode(), pane_));
        }
    }
    for (size_t i = 0; i < boxes_.size(); ++i) {
        JoinWordGroup(*boxes_[i]);
        boxes_[i]->SetPosition(static_cast<int32_t>(i), true);
        boxes_[i]->AddCursorRegions();
    }
    XString answer = problem.GetFirstText();
    if (!problem.GetFirstText().IsEmpty() && !problem.GetSecondText().IsEmpty()) {
        answer += " ";
    }
    answer += problem.GetSecondText();
    answerLine_->SetText(CTextBuffer(answer));
    LayOut(*answerLine_);
}

void RebusBoard::Reset() {
    DeleteBoxes();
    files_->ForgetFile();
    answerLine_->SetText(CTextBuffer());
    LayOut(*answerLine_);
}

// ---- Boxes and focus ----

WordBox *RebusBoard::GetCurrentBox() const {
    const MTextBoxFocus *current = wordGroup_ != nullptr ? wordGroup_->GetCurrentBox() : nullptr;
    if (current == nullptr) {
        return nullptr;
    }
    for (const auto &box : boxes_) {
        if (static_cast<const MTextBoxFocus *>(box.get()) == current) {
            return box.get();
        }
    }
    return nullptr;
}

bool RebusBoard::IsCurrentBox(const WordBox *box) const {
    return box != nullptr && GetCurrentBox() == box;
}

void RebusBoard::FocusBoxAt(int32_t index) {
    if (WordBox *box = GetBoxAt(index)) {
        FocusBox(box);
    }
}

void RebusBoard::FocusBox(WordBox *box) {
    if (box == nullptr) {
        return;
    }
    if (wordGroup_->GetCurrentBox() == box) {
        // A box is its group's current one from the moment it is made, but made inactive when
        // appended: the group alone would leave it so, its strip closed.
        box->SetActive(true);
    } else {
        wordGroup_->Focus(box);
    }
    ActivateWordGroup();
}

int32_t RebusBoard::SetBlockFades(bool fade) {
    for (const auto &box : boxes_) {
        box->SetBlockFade(fade);
    }
    return GetBoxCount();
}

int32_t RebusBoard::FindBox(const WordBox *box) const {
    for (size_t i = 0; i < boxes_.size(); ++i) {
        if (boxes_[i].get() == box) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

WordBox *RebusBoard::GetBoxAt(int32_t index) const {
    if (index < 0 || index >= GetBoxCount()) {
        return nullptr;
    }
    return boxes_[static_cast<size_t>(index)].get();
}

void RebusBoard::MoveBox(int32_t from, int32_t to) {
    const int32_t count = GetBoxCount();
    if (from < 0 || from >= count || to < 0 || to >= count) {
        return;
    }
    if (from == to) {
        WordBox *box = boxes_[static_cast<size_t>(to)].get();
        box->RemoveCursorRegions();
        box->SetPosition(to, true);
        box->AddCursorRegions();
        return;
    }
    CTextBoxList &list = wordGroup_->GetBoxes();
    const int32_t groupFrom = list.IndexOf(boxes_[static_cast<size_t>(from)].get());
    const int32_t groupTo = list.IndexOf(boxes_[static_cast<size_t>(to)].get());
    if (groupFrom >= 0 && groupTo >= 0) {
        list.Move(groupFrom, groupTo);
    }
    auto moving = std::move(boxes_[static_cast<size_t>(from)]);
    boxes_.erase(boxes_.begin() + from);
    boxes_.insert(boxes_.begin() + to, std::move(moving));
    for (const auto &box : boxes_) {
        box->RemoveCursorRegions();
    }
    for (size_t i = 0; i < boxes_.size(); ++i) {
        boxes_[i]->SetPosition(static_cast<int32_t>(i), true);
        boxes_[i]->AddCursorRegions();
    }
}

void RebusBoard::MoveBox(WordBox *box, int32_t index) {
    MoveBox(FindBox(box), index);
}

void RebusBoard::StartBoxDrag(WordBox *box, const XEvent &press) {
    // The tracker runs itself until the release.
    auto *tracker = new WordBoxTracker(this, box, press);
    tracker->SetLimitRect(WordBox::kDragArea);
}

bool RebusBoard::HasContent() const {
    if (answerLine_->GetText().GetLength() != 0) {
        return true;
    }
    if (WordBox *current = GetCurrentBox(); current != nullptr && current->HasContent()) {
        return true;
    }
    return std::any_of(boxes_.begin(), boxes_.end(),
                       [](const auto &box) { return box->HasContent(); });
}

bool RebusBoard::HasCompleteWord() const {
    return std::any_of(boxes_.begin(), boxes_.end(),
                       [](const auto &box) { return box->IsComplete(); });
}

void RebusBoard::Show() {
    for (const auto &box : boxes_) {
        box->Show();
    }
    answerLine_->SetVisible(true);
}

void RebusBoard::Hide() {
    for (const auto &box : boxes_) {
        box->Hide();
    }
    answerLine_->SetVisible(false);
}

void RebusBoard::StopActivity() {
    if (WordBox *current = GetCurrentBox()) {
        current->StopMedia();
    }
    if (stickerPicker_) {
        stickerPicker_->StopCells();
    }
    if (easel_) {
        easel_->StopCellPlaying();
    }
}

void RebusBoard::AddMediaPlayer(MediaPlayer *player) {
    if (easel_) {
        easel_->DropPlayer(player);
    } else if (WordBox *current = GetCurrentBox()) {
        current->AddMedia(player);
    }
}

// ---- Tools ----

void RebusBoard::OpenEasel() {
    easel_ = std::make_unique<ArtistEasle>(layer_, pane_);
    SetBoxesActive(false);
    if (CCursorRegionSet *regions = GetCursorRegionSet()) {
        regions->EnableRegion(kAnswerLineRect, 0, 0);
    }
}

void RebusBoard::CloseEasel(MediaPlayer *result) {
    if (stickerPicker_) {
        stickerPicker_->AddSticker(result);
    }
    easel_.reset();
    SetBoxesActive(true);
    if (CCursorRegionSet *regions = GetCursorRegionSet()) {
        regions->EnableRegion(kAnswerLineRect, 1, 0);
    }
}

void RebusBoard::SetBoxesActive(bool active) {
    // Active as animations, not as text boxes: WordBox::SetActive also moves the focus and
    // opens or closes the strip, which the easel leaves alone. So: each box's own flag, its
    // strip and the strip's cells, and the box's cursor regions.
    CCursorRegionSet *regions = GetCursorRegionSet();
    for (const auto &box : boxes_) {
        box->XAnimation::SetActive(active);
        box->GetMediaBlock()->SetActive(active);
        if (regions != nullptr) {
            XRect hot;
            if (box->GetHotRect(hot)) {
                regions->EnableRegion(hot, active ? 1 : 0, 0);
            }
            regions->EnableRegion(box->GetBoundsRect(), active ? 1 : 0, 0);
        }
    }
}

void RebusBoard::OpenWordList() {
    XBusyCursor busy(fw::kWaitCursor);
    std::unique_ptr<CTextBoxGroup> group = MakeGroup(pane_);
    MakeGroupActive(pane_, group.get(), true);
    wordList_.Open(std::move(group), layer_, TextPaneOf(pane_));
}

void RebusBoard::CloseWordList(bool ok) {
    if (ok && wordList_.GetBox() != nullptr) {
        CTextBox *chosen = wordList_.GetChosenBox();
        WordBox *current = GetCurrentBox();
        if (chosen != nullptr && current != nullptr && chosen->GetText().GetLength() != 0) {
            current->SetWordText(chosen->GetText());
        }
    }
    wordList_.Close();
    // While the list was open the layer held every box inactive, which closed the current box's
    // strip; putting the threshold back does not reopen it, so the current box is focused again.
    if (WordBox *current = GetCurrentBox()) {
        FocusBox(current);
    } else {
        ActivateWordGroup();
    }
}

void RebusBoard::StepSample(bool backward) {
    if (!samples_) {
        return;
    }
    StartNewBoard();
    if (!samples_->Step(backward)) {
        ActivateWordGroup();
        return;
    }
    SetTextAtEnd(*answerLine_, samples_->GetAnswerText());
    const int32_t words = std::min(samples_->GetWordCount(), GetBoxCount());
    for (int32_t n = 0; n < words; ++n) {
        const CTextBuffer word = samples_->GetWord(n);
        if (word.GetLength() != 0) {
            boxes_[static_cast<size_t>(n)]->SetWordText(word);
        }
    }
    ActivateWordGroup();
}

// ---- The board stream ----

void RebusBoard::Read(XInStream &stream) {
    if (stream.ReadLong() != kBoardMagic) {
        ShowTextAlert(2, 1, kNoBoardText);
        return;
    }
    DeleteBoxes();
    XString answer;
    stream >> answer;
    SetAnswerText(answer);
    MakeGroupActive(pane_, wordGroup_.get(), false);
    const int32_t count = stream.ReadLong();
    for (int32_t i = 0; i < count; ++i) {
        auto box =
            std::make_unique<WordBox>(this, stream, std::min(GetBoxCount(), WordBox::kOffBoardSlot),
                                      layer_, IsEditMode(), pane_);
        // Records past the eighth slot are read and dropped: the board has eight slots.
        const bool keep = GetBoxCount() < kMaxBoxes && (IsEditMode() || box->HasContent());
        if (keep) {
            AppendBox(std::move(box));
        }
    }
    if (IsEditMode()) {
        for (int32_t slot = GetBoxCount(); slot < kMaxBoxes; ++slot) {
            AppendBox(std::make_unique<WordBox>(this, CTextBuffer(), slot, layer_, true, pane_));
        }
    }
    if (HasBoxes()) {
        FocusFirstBoxWithFade();
    }
}

void RebusBoard::Write(XOutStream &stream) {
    stream.WriteLong(kBoardMagic);
    stream << answerLine_->GetText().ToXString();
    stream.WriteLong(GetBoxCount());
    for (const auto &box : boxes_) {
        box->WriteTo(stream);
    }
}

void RebusBoard::LoadPuzzle(int32_t resourceId) {
    CursorRegionsOff regionsOff;
    XBusyCursor busy(fw::kWaitCursor);
    try {
        XInHandleStream stream(kBoardResourceType, resourceId, 0, false);
        ReadThumbnail(stream);
        Read(stream);
        score_ = 1;
    } catch (const CException &) {
        // A damaged resource leaves the board as far as it was read.
    }
}

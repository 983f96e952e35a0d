/*
 * Sets up the puzzle surface, fills it with word boxes and switches between the tools laid over
 * it. StartNewBoard and LoadProblem delete the old boxes, make new ones and then settle the focus,
 * while LoadPuzzle leaves the filling to the stream reader. The boxes and the answer line live in
 * boxes_, which the check and the files share by reference. Focus moves between separate text-box
 * groups for the words, the answer line and the open word list, so closing the list has to hand it
 * back.
 */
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

// The group is returned inactive; callers activate it when they need it. Without a pane it is made
// with a null layer and a null text pane.
std::unique_ptr<CTextBoxGroup> MakeGroup(MRebusPane *rebusPane) {
    CTextLayerPane *pane = rebusPane != nullptr ? rebusPane->GetTextPane() : nullptr;
    return std::make_unique<CTextBoxGroup>(
        pane != nullptr ? pane->GetTextAnimationLayer() : nullptr, pane, fw::kDefaultFont);
}

void LayOut(CTextBox &box) {
    box.Reflow(nullptr, false);
}

} // namespace

// ---- Construction ----

RebusBoard::RebusBoard(XAnimationLayer *layer, int32_t mode, MRebusPane *pane)
    : boxes_(*this, layer, mode, pane), check_(std::make_unique<RebusBoardCheck>(boxes_)),
      files_(std::make_unique<RebusBoardFiles>(boxes_)) {
    // The check and the files already hold boxes_, but its word group and answer line are set only
    // from here on, so their constructors must not rely on either.
    boxes_.SetWordGroup(MakeGroup(pane));
    if (IsEditMode()) {
        stickerPicker_ = std::make_unique<StickerPicker>(layer, this, pane);
        samples_ = std::make_unique<RebusSamples>();
    }
    boxes_.SetAnswerLine(std::make_unique<RestrainedTextBox>(
        kAnswerLineRect, IsEditMode() ? 1 : 0, CTextBuffer(), kAnswerLineFont, 0, XRect(), pane));
    RestrainedTextBox &answerLine = *boxes_.GetAnswerLine();
    answerLine.SetAlignment(65);
    answerLine.SetTextOffset(-3);
    answerLine.SetLayer(layer, true);
    answerLine.SetVisible(true);
    // Outside edit mode the answer line belongs to no group, answerGroup_ stays null and no text
    // cursor region is added.
    if (!IsEditMode()) {
        answerLine.SetGroup(nullptr);
        return;
    }
    answerLine.SetSelectionColor(FindNearestPaletteIndex(0, 204, 255, 9, 247));
    answerGroup_ = MakeGroup(pane);
    answerLine.SetGroup(answerGroup_.get());
    answerGroup_->Focus(&answerLine);
    if (CCursorRegionSet *regions = GetCursorRegionSet()) {
        regions->AddRegion(WordBox::kTextCursor, kAnswerLineRect, 0, 1);
    }
}

RebusBoard::~RebusBoard() {
    files_.reset();
    easel_.reset();
    wordList_.Close();
    boxes_.DeleteBoxes();
    stickerPicker_.reset();
    samples_.reset();
    // The constructor adds this region in edit mode only, so it is removed under the same
    // condition. IsEditMode reads boxes_, which is still alive here.
    if (CCursorRegionSet *regions = GetCursorRegionSet(); regions != nullptr && IsEditMode()) {
        regions->RemoveRegion(kAnswerLineRect, 0);
    }
    // The answer line goes before answerGroup_, and the word boxes went before their group. Left
    // to member order, boxes_ would be destroyed last, being declared first, and the answer line
    // would outlive the group it was put in.
    boxes_.SetAnswerLine(nullptr);
    answerGroup_.reset();
    boxes_.SetWordGroup(nullptr);
    check_.reset();
}

// ---- Loading ----

void RebusBoard::StartNewBoard() {
    XBusyCursor busy(fw::kWaitCursor);
    boxes_.DeleteBoxes();
    boxes_.ActivateGroup(boxes_.GetWordGroup(), false);
    for (int32_t slot = 0; slot < kMaxBoxes; ++slot) {
        boxes_.AppendEmptyBox(slot);
    }
    // The first box becomes the word group's focus, then the answer group is activated last so
    // that the caret starts in the answer line. StepSample relies on this order being finished
    // before it activates the word group again.
    FocusBoxAt(0);
    RestrainedTextBox &answerLine = *boxes_.GetAnswerLine();
    answerLine.SetText(CTextBuffer());
    LayOut(answerLine);
    boxes_.ActivateGroup(answerGroup_.get(), true);
}

void RebusBoard::LoadProblem(RebusProblem &problem) {
    boxes_.DeleteBoxes();
    // The score starts at 1, so GetResultFlag reports success unless a later check lowers it.
    boxes_.SetScore(1);
    boxes_.ActivateGroup(boxes_.GetWordGroup(), false);
    MakeProblemBoxes(problem);
    boxes_.FocusBoxWithFade(GetBoxAt(0));
}

void RebusBoard::MakeProblemBoxes(RebusProblem &problem) {
    std::vector<std::unique_ptr<WordBox>> made;
    for (int32_t i = 0; i < problem.GetWordCount(); ++i) {
        // Null words are skipped and leave no gap: if word 1 of three is null, word 2 becomes box
        // 1. Box indexes therefore need not equal word indexes.
        if (RebusWord *word = problem.GetWord(i)) {
            made.push_back(std::make_unique<WordBox>(this, *word, boxes_.GetLayer(), IsEditMode(),
                                                     boxes_.GetPane()));
        }
    }
    boxes_.PlaceBoxes(std::move(made));
    XString answer = problem.GetFirstText();
    // The space goes in only between two non-empty halves, so an answer with one half empty gets
    // no stray space at its start or end.
    if (!problem.GetFirstText().IsEmpty() && !problem.GetSecondText().IsEmpty()) {
        answer += " ";
    }
    answer += problem.GetSecondText();
    RestrainedTextBox &answerLine = *boxes_.GetAnswerLine();
    answerLine.SetText(CTextBuffer(answer));
    LayOut(answerLine);
}

// Unlike StartNewBoard this makes no boxes in place of the old ones and leaves the active group
// alone.
void RebusBoard::Reset() {
    boxes_.DeleteBoxes();
    files_->ForgetFile();
    RestrainedTextBox &answerLine = *boxes_.GetAnswerLine();
    answerLine.SetText(CTextBuffer());
    LayOut(answerLine);
}

// ---- Boxes and focus ----

bool RebusBoard::IsCurrentBox(const WordBox *box) const {
    // Without the null test, a null box would count as current whenever the board has no current
    // box.
    return box != nullptr && GetCurrentBox() == box;
}

void RebusBoard::MoveBox(WordBox *box, int32_t index) {
    MoveBox(FindBox(box), index);
}

void RebusBoard::StartBoxDrag(WordBox *box, const XEvent &press) {
    // The tracker runs itself until the release.
    auto *tracker = new WordBoxTracker(this, box, press);
    tracker->SetLimitRect(WordBox::kDragArea);
}

void RebusBoard::Show() {
    for (int32_t i = 0; i < GetBoxCount(); ++i) {
        GetBoxAt(i)->Show();
    }
    boxes_.GetAnswerLine()->SetVisible(true);
}

void RebusBoard::Hide() {
    for (int32_t i = 0; i < GetBoxCount(); ++i) {
        GetBoxAt(i)->Hide();
    }
    boxes_.GetAnswerLine()->SetVisible(false);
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

// With no easel open and no current box nothing takes the player; it stays with the caller in
// every case.
void RebusBoard::AddMediaPlayer(MediaPlayer *player) {
    if (easel_) {
        easel_->DropPlayer(player);
    } else if (WordBox *current = GetCurrentBox()) {
        current->AddMedia(player);
    }
}

// ---- Tools ----

void RebusBoard::OpenEasel() {
    easel_ = std::make_unique<ArtistEasle>(boxes_.GetLayer(), boxes_.GetPane());
    SetBoxesActive(false);
    if (CCursorRegionSet *regions = GetCursorRegionSet()) {
        regions->EnableRegion(kAnswerLineRect, 0, 0);
    }
}

void RebusBoard::CloseEasel(MediaPlayer *result) {
    // The picture is handed over before the easel is deleted, so the pointer is still good even if
    // the easel owns it.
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
    // As animations, not as text boxes: the focus and the open strip stay as they are.
    for (int32_t i = 0; i < GetBoxCount(); ++i) {
        GetBoxAt(i)->SetAnimationActive(active);
    }
}

void RebusBoard::OpenWordList() {
    XBusyCursor busy(fw::kWaitCursor);
    std::unique_ptr<CTextBoxGroup> group = MakeGroup(boxes_.GetPane());
    // Activated before the move, because BoardWordList::Open expects an active group and the local
    // pointer is null afterwards.
    boxes_.ActivateGroup(group.get(), true);
    wordList_.Open(std::move(group), boxes_.GetLayer(),
                   boxes_.GetPane() != nullptr ? boxes_.GetPane()->GetTextPane() : nullptr);
}

void RebusBoard::CloseWordList(bool ok) {
    if (ok && wordList_.GetBox() != nullptr) {
        CTextBox *chosen = wordList_.GetChosenBox();
        WordBox *current = GetCurrentBox();
        // An empty choice leaves the current word as it was instead of wiping it.
        if (chosen != nullptr && current != nullptr && chosen->GetText().GetLength() != 0) {
            current->SetWordText(chosen->GetText());
        }
    }
    // Closed only after the text has been taken, since the chosen box goes with the list.
    wordList_.Close();
    // The list had the focus in a group of its own: the current box takes it back.
    if (WordBox *current = GetCurrentBox()) {
        FocusBox(current);
    } else {
        boxes_.ActivateWordGroup();
    }
}

void RebusBoard::StepSample(bool backward) {
    if (!samples_) {
        return;
    }
    // The board is blanked before the step, so when Step finds no row the user is left with eight
    // empty boxes and the word group active.
    StartNewBoard();
    if (!samples_->Step(backward)) {
        boxes_.ActivateWordGroup();
        return;
    }
    boxes_.SetAnswerText(samples_->GetAnswerText());
    // Extra words are dropped and spare boxes stay empty: with eight boxes, ten words fill all
    // eight and five words leave boxes 5 to 7 blank.
    const int32_t words = std::min(samples_->GetWordCount(), GetBoxCount());
    for (int32_t n = 0; n < words; ++n) {
        const CTextBuffer word = samples_->GetWord(n);
        // An empty word keeps its place as a blank box, unlike in MakeProblemBoxes, where missing
        // words close up.
        if (word.GetLength() != 0) {
            GetBoxAt(n)->SetWordText(word);
        }
    }
    boxes_.ActivateWordGroup();
}

// ---- Loading from a resource ----

void RebusBoard::LoadPuzzle(int32_t resourceId) {
    // Declared before the busy cursor, so it is destroyed after it: the regions come back on last,
    // also when the read throws.
    CursorRegionsOff regionsOff;
    XBusyCursor busy(fw::kWaitCursor);
    try {
        XInHandleStream stream(kBoardResourceType, resourceId, 0, false);
        // The thumbnail precedes the board body in the stream, so it has to be read first to bring
        // the stream to where Read starts.
        ReadThumbnail(stream);
        Read(stream);
        // Reached only after a complete read; when one throws, this reset is skipped.
        boxes_.SetScore(1);
    } catch (const CException &) {
        // A damaged resource leaves the board as far as it was read.
    }
}

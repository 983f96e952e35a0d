/*
 * Keeps the word list and its text-box group alive together while the list is open, so both
 * pointers are null before Open and after Close.
 */
#include "activities/rebus/board/BoardWordList.h"

#include "activities/rebus/words/WordListBox.h"
#include "game/FWSharedIds.h"
#include "text/CTextBoxGroup.h"
#include "text/CTextLayerPane.h"

BoardWordList::BoardWordList() = default;

BoardWordList::~BoardWordList() {
    Close();
}

void BoardWordList::Open(std::unique_ptr<CTextBoxGroup> group, XAnimationLayer *layer,
                         CTextLayerPane *pane) {
    group_ = std::move(group);
    box_ = std::make_unique<WordListBox>(layer, kPoint, pane,
                                         pane != nullptr ? pane->GetFontList() : nullptr,
                                         kFirstLetter, kRows, fw::kDefaultFont);
    box_->Open();
}

void BoardWordList::Close() {
    box_.reset();
    group_.reset();
}

CTextBox *BoardWordList::GetChosenBox() const {
    // Null once Close has run, which is why RebusBoard::CloseWordList reads the choice before
    // closing.
    return box_ != nullptr ? box_->GetChosenBox() : nullptr;
}

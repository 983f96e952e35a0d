#pragma once
// BoardWordList: the word list the board opens over the word boxes, with the text-box group it
// is the active group of while it is open. The board picks what happens to the chosen word.

#include "framework/core/XRect.h"

#include <cstdint>
#include <memory>

class CTextBox;
class CTextBoxGroup;
class CTextLayerPane;
class WordListBox;
class XAnimationLayer;

class BoardWordList {
public:
    // Its place, first letter and rows per column.
    static constexpr XPoint kPoint{134, 212};
    static constexpr char kFirstLetter = 'A';
    static constexpr int32_t kRows = 13;

    BoardWordList();
    ~BoardWordList();
    BoardWordList(const BoardWordList &) = delete;
    BoardWordList &operator=(const BoardWordList &) = delete;

    // The list in its group (already made active) on the layer, opened; it sends its commands
    // to the text pane (may be null) and lights words in the pane's fonts.
    void Open(std::unique_ptr<CTextBoxGroup> group, XAnimationLayer *layer, CTextLayerPane *pane);
    // Deletes the list, then its group.
    void Close();
    // The word box pressed last; null when none or closed.
    CTextBox *GetChosenBox() const;
    WordListBox *GetBox() const { return box_.get(); }
    CTextBoxGroup *GetGroup() const { return group_.get(); }

private:
    std::unique_ptr<CTextBoxGroup> group_;
    std::unique_ptr<WordListBox> box_;
};

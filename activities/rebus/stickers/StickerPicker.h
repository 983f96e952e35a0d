/*
 * Declares the picker and the state that its pages are worked out from. A category index runs from
 * 0 to GetCategoryCount(), and that last value, one past the table's categories, stands for the
 * child's own stickers. An item index counts within the current category, and pageStart_ plus a
 * cell's place gives the item shown there. The picker owns its cells, buttons and popup, while the
 * layer, board and pane are borrowed.
 */
#pragma once
// StickerPicker: the column of four sticker cells at the left of an edit-mode rebus board. The
// stickers come in categories of the sticker table (a pop-up chooses one, two buttons turn its
// pages of four); one more category holds the child's own stickers, pictures finished on the
// art easel, kept as sticker files in a folder of the child's own (StickerFiles).

#include "activities/rebus/stickers/MStickerShelf.h"
#include "activities/rebus/stickers/StickerFiles.h"
#include "framework/core/XCmdTarget.h"
#include "framework/core/XDirSpec.h"
#include "framework/core/XFileSpec.h"
#include "framework/core/XRect.h"
#include "framework/core/XString.h"
#include "text/CTextBuffer.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CStickerPopup;
class CTextBox;
class FWButton;
class LookupTable;
class MRebusPane;
class MWordBoxBoard;
class MediaPlayer;
class StickerCategory;
class StickerCell;
class XAnimation;
class XAnimationLayer;
class XInStream;
class XSpriteAnimation;

class StickerPicker : public XCmdTarget, public MStickerShelf {
public:
    static constexpr int32_t kPageCells = 4;
    static constexpr int32_t kStickerTable = 503000;
    static constexpr int32_t kPopupTable = 503020;
    static constexpr int32_t kMaxPopupRows = 30;
    // The number of the first sticker file. Later files count down from it.
    static constexpr int32_t kFirstNumber = 99999999;
    static constexpr int32_t kOwnLabelText = 580005;
    static constexpr int32_t kNoNumberText = 580104;
    static constexpr int32_t kScanFailedText = 580106;
    static constexpr int32_t kCategoryCommand = 500104;
    static constexpr int32_t kNextPageCommand = 500109;
    static constexpr int32_t kPreviousPageCommand = 500110;
    static constexpr int32_t kPopupCommand = 500219;
    // The first of four commands, one for each page cell. The animation commands follow directly,
    // so kPageCells can't grow without moving them.
    static constexpr int32_t kSoundCommand = 570101;
    static constexpr int32_t kAnimationCommand = 570105;
    static constexpr int32_t kTrashSprite = 500136;
    static constexpr XPoint kTrashPlace{11, 304};
    static constexpr XSize kCellSize{66, 56};
    static constexpr int16_t kCellCursor = 3;

    StickerPicker(XAnimationLayer *layer, MWordBoxBoard *board, MRebusPane *pane);
    ~StickerPicker() override;
    StickerPicker(const StickerPicker &) = delete;
    StickerPicker &operator=(const StickerPicker &) = delete;

    int HandleCommand(int32_t command, XCmdTarget *sender) override;

    // The easel closed with the finished picture's player (or null).
    void AddSticker(MediaPlayer *player);
    // MStickerShelf
    void RemoveSticker(StickerCell *cell) override;
    void StopCells();
    XSpriteAnimation *GetDropTarget() const override;

    void SelectCategory(int32_t value);
    void TurnPage(int32_t step);

    int32_t GetCategoryCount() const { return static_cast<int32_t>(categories_.size()); }
    // This and the other indexed getters use at(), so a bad index throws std::out_of_range instead
    // of reading past the end.
    const StickerCategory &GetCategory(int32_t i) const { return *categories_.at(i); }
    int32_t GetCurrentCategory() const { return current_; }
    int32_t GetPageStart() const { return pageStart_; }
    // Counts the listed files, not what is in the folder. The two can differ after a delete that
    // failed.
    int32_t GetFileCount() const { return static_cast<int32_t>(ownStickers_.Files().size()); }
    const XFileSpec &GetFile(int32_t i) const {
        return ownStickers_.Files().at(static_cast<size_t>(i));
    }
    StickerCell *GetPageCell(int32_t i) const { return pageCells_.at(i).get(); }
    StickerCell *GetRecentCell(int32_t i) const { return recentCells_.at(i).get(); }
    FWButton *GetNextButton() const { return nextButton_.get(); }
    FWButton *GetPreviousButton() const { return previousButton_.get(); }
    FWButton *GetCategoryButton() const { return categoryButton_.get(); }
    FWButton *GetSoundButton(int32_t i) const { return soundButtons_.at(i).get(); }
    FWButton *GetAnimationButton(int32_t i) const { return animationButtons_.at(i).get(); }
    XSpriteAnimation *GetTrash() const { return trash_.get(); }
    CTextBox *GetLabel() const { return label_.get(); }
    CStickerPopup *GetPopup() const { return popup_.get(); }
    const std::vector<XRect> &GetPopupRows() const { return popupRows_; }

private:
    // The category button and the page buttons, with their tips.
    void MakeBrowseButtons(MRebusPane *pane);
    // The child's sticker files, from the cache or a scan of the folder; the cache rewritten.
    void LoadStickerList();
    void WriteStickerCache() { ownStickers_.WriteStickerCache(); }
    // Returns false and leaves the cell unchanged when the file can't be read.
    bool LoadStickerFile(int32_t index, MediaPlayer &cell);
    void ReadPopupRows();
    void ReadCategories();
    // The number of items in the current category, on all of its pages.
    int32_t ItemCount() const;
    // With 12 table categories, indices 0 to 11 are theirs and 12 is the child's own. categories_
    // must not be indexed with current_ while this is true.
    bool IsOwnStickers() const { return current_ == GetCategoryCount(); }
    void FillCell(int32_t item, int32_t i);
    void EmptyCell(int32_t i);
    void UpdatePageButtons();
    void UpdateCellButtons();
    void SetTip(XAnimation *animation, int32_t tip, bool enabled);
    XRect CellRect(int32_t i) const;

    XAnimationLayer *layer_;
    // In order from the top of the column. RemoveSticker reorders the pointers, so a cell's index
    // can change during its life.
    std::array<std::unique_ptr<StickerCell>, kPageCells> pageCells_;
    // Borrowed, and may be null, in which case the easel counts as closed.
    MWordBoxBoard *board_;
    // Borrowed, and may be null, in which case there are no tips and ambient sound isn't touched.
    // It must outlive the picker, whose destructor removes the tips.
    MRebusPane *pane_;
    std::unique_ptr<LookupTable> table_;
    // Holds the table's categories only, in table order.
    std::vector<std::unique_ptr<StickerCategory>> categories_;
    int32_t current_ = 0;
    // The item in the first cell. It is a multiple of four after SelectCategory and TurnPage, but
    // RemoveSticker can lower it by one.
    int32_t pageStart_ = 0;
    std::unique_ptr<CTextBox> label_;
    std::unique_ptr<XSpriteAnimation> trash_;
    std::unique_ptr<FWButton> categoryButton_;
    std::unique_ptr<FWButton> nextButton_;
    std::unique_ptr<FWButton> previousButton_;
    // Its file list is ordered newest first, which AddSticker relies on to pick the next number.
    StickerFiles ownStickers_;
    CTextBuffer ownLabel_;
    // Copies of files 0 to 3 of the list, in the same order. Each change to the front of the list
    // must be made here too.
    std::array<std::unique_ptr<StickerCell>, kPageCells> recentCells_;
    // Null unless the category popup is open.
    std::unique_ptr<CStickerPopup> popup_;
    std::vector<XRect> popupRows_;
    std::array<std::unique_ptr<FWButton>, kPageCells> animationButtons_;
    std::array<std::unique_ptr<FWButton>, kPageCells> soundButtons_;
};

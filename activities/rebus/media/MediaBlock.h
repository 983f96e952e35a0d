#pragma once
// MediaBlock: the picture strip of a word box: up to six MediaCells in a row, a frame behind each
// filled cell, under it a button that plays its animation and one that plays its sound, and an
// operator sign ('+' or '-') between neighbouring filled cells. Only the current box's strip is
// shown; opened with the fade flag, the strip first fades in as one picture over 750 ms (the
// block is that fader) before the real cells appear. In edit mode cells can be dragged (their
// press is a MediaTracker drag) and the signs flipped.
//
// The media block record: int32 cell count, then each cell's media-cell record. Cells past the
// sixth are read and dropped. A snapshot keeps one value per cell: 1 when its caption is shown.
//
// A block is made with its layer; it and everything it made must be deleted before the layer.

#include "activities/rebus/media/MMediaStrip.h"
#include "framework/core/XCmdTarget.h"
#include "game/TPixMapFaderAnim.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class FWSingleStateButton;
class MRebusPane;
class MediaCell;
class MediaPlayer;
class RebusElement;
class RebusWord;
class XInStream;
class XOutStream;
class XSpriteAnimation;

class MediaBlock : public XCmdTarget, public TPixMapFaderAnim, public MMediaStrip {
public:
    static constexpr int32_t kPlaces = 6;
    static constexpr XPoint kFaderRest{641, 481};
    static constexpr XPoint kFadeOrigin{118, 122};
    static constexpr XSize kFadeSize{522, 103};
    static constexpr int32_t kFadeMs = 750;
    static constexpr int32_t kFrameSprite = 500118;
    static constexpr int32_t kFrameOrder = -2147483647;
    static constexpr int16_t kFrameCursor = 3;
    static constexpr int32_t kAnimationCommand = 570214;
    static constexpr int32_t kSoundCommand = 570220;
    static constexpr int32_t kSignCommand = 500248;
    static constexpr int32_t kAnimationImage = 500214;
    static constexpr int32_t kSoundImage = 500213;
    static constexpr int32_t kPlusImage = 500248;
    static constexpr int32_t kMinusImage = 500218;
    static constexpr int32_t kAnimationTip = 591000;
    static constexpr int32_t kSoundTip = 591029;
    static constexpr int32_t kBothTip = 591030;
    static constexpr int32_t kSignHintSprite = 595500;
    static constexpr int32_t kCellHintSprite = 595502;

    // The screen places of index i (0-5).
    static XPoint CellPlace(int32_t i);
    static XPoint AnimationButtonPlace(int32_t i);
    static XPoint SoundButtonPlace(int32_t i);
    static XPoint SignPlace(int32_t i);

    MediaBlock(XAnimationLayer *layer, bool editMode, MRebusPane *pane);
    ~MediaBlock() override;

    void WriteTo(XOutStream &stream);
    void ReadFrom(XInStream &stream);
    void SaveState(std::vector<int32_t> &list) const;
    // Reads the block's values from the front of the list and takes them off.
    void RestoreState(std::vector<int32_t> &list);
    void SetFromWord(const RebusWord &word);
    void AddElementCell(RebusElement &element);
    void AddEmptyCells();
    void AddEmptyCell();
    void Open();
    void Close();
    void ShowCells();
    void Arrange() override;
    void StopAll();
    bool HasItems() const;
    // 1 when some cell without a caption box showed its caption.
    int32_t ShowNextCaption();
    // The first and the last cell's frame rectangles together; empty without cells.
    XRect GetDropRect() const override;
    // A player dropped on the board while this block's box is current.
    void AddMedia(MediaPlayer *player);
    // For printing (full layout) and a saved board's thumbnail.
    void DrawInto(XPixelMap &map, const XRect &rect, bool fullLayout);
    void ShowSignHints();
    void RemoveSignHints();
    void ShowCellHints();
    void RemoveCellHints();

    int HandleCommand(int32_t command, XCmdTarget *sender) override;
    void Notify(int32_t code) override;
    void SetActive(bool active) override;

    void SetFadeOnOpen(bool fade) { fadeOnOpen_ = fade ? 1 : 0; }
    bool GetFadeOnOpen() const { return fadeOnOpen_ != 0; }
    bool IsEditMode() const { return editMode_ != 0; }
    int32_t GetCellCount() const { return static_cast<int32_t>(cells_.size()); }
    MediaCell *GetCell(int32_t i) const;
    XSpriteAnimation *GetFrame(int32_t i) const { return frames_.at(i).get(); }
    FWSingleStateButton *GetAnimationButton(int32_t i) const {
        return animationButtons_.at(i).get();
    }
    FWSingleStateButton *GetSoundButton(int32_t i) const { return soundButtons_.at(i).get(); }
    FWSingleStateButton *GetSignButton(int32_t i) const { return signButtons_.at(i).get(); }
    XSpriteAnimation *GetSignHint(int32_t i) const { return signHints_.at(i).get(); }
    XSpriteAnimation *GetCellHint(int32_t i) const { return cellHints_.at(i).get(); }

private:
    void SetCellsActive(bool active);
    void SetFrameRegion(int32_t i, bool enabled);
    void ShowButton(FWSingleStateButton &button, bool shown);
    void HideButton(FWSingleStateButton &button);
    void HidePlace(int32_t i);
    // The fade picture of the strip as it will show.
    void PaintFadePicture(XPixelMap &picture);

    std::vector<std::unique_ptr<MediaCell>> cells_;
    int32_t editMode_;
    XAnimationLayer *cellLayer_;
    MRebusPane *pane_;
    int32_t fadeOnOpen_ = 0;
    std::array<std::unique_ptr<XSpriteAnimation>, kPlaces> frames_;
    std::array<std::unique_ptr<FWSingleStateButton>, kPlaces> animationButtons_;
    std::array<std::unique_ptr<FWSingleStateButton>, kPlaces> soundButtons_;
    std::array<std::unique_ptr<FWSingleStateButton>, kPlaces> signButtons_;
    std::array<std::unique_ptr<XSpriteAnimation>, kPlaces> signHints_;
    std::array<std::unique_ptr<XSpriteAnimation>, kPlaces> cellHints_;
};

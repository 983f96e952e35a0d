#pragma once
// ArtistEasle: the Rebus activity's painting screen. The child picks a tool, a colour and a
// brush size, paints up to four pictures (ArtistEasleCell), may record a sound for them
// (SoundRecordDialog), and keeps the result or cancels. The easel owns its palette, brush, cell,
// face, the seven buttons and nine tool buttons (one radio group), the brush-size list and an
// empty focus group of its own, so keys no longer reach the board's word boxes while it is open.
//
// Cancel and done ask the Rebus pane to close the easel; the pane's board deletes it during that
// call, so nothing of the easel is touched after it. Done hands the pane the finished player.

#include "activities/rebus/dialogs/MSoundRecordOwner.h"
#include "activities/rebus/dialogs/SoundRecordDialog.h"
#include "activities/rebus/easel/BrushSizeList.h"
#include "activities/rebus/easel/MArtistEasle.h"
#include "framework/core/XCmdTarget.h"
#include "framework/core/XRect.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class ArtistEasleCell;
class CStickerPopup;
class CTextBoxGroup;
class FWButton;
class FWRadioButton;
class FWRadioGroup;
class MRebusPane;
class MediaPlayer;
class PaintBrush;
class PaletteSelector;
class XAnimationLayer;
class XMemorySound;
class XSpriteAnimation;

class ArtistEasle : public XCmdTarget, public MArtistEasle, public MSoundRecordOwner {
public:
    static constexpr XPoint kOrigin{187, 132};
    static constexpr XRect kCanvasRect{233, 173, 365, 285};
    static constexpr int32_t kFaceSprite = 500141;
    static constexpr int32_t kPaletteImage = 500139;
    static constexpr int32_t kButtonOrder = 2147473648;
    static constexpr int32_t kFaceOrder = 2147473647;
    static constexpr int32_t kPopupOrder = 2147482647;
    static constexpr int32_t kRecordLimit = 1000;
    // Buttons and commands.
    static constexpr int32_t kCancel = 500154;
    static constexpr int32_t kDone = 500155;
    static constexpr int32_t kUndo = 500157;
    static constexpr int32_t kRecord = 500158;
    static constexpr int32_t kCopy = 500224;
    static constexpr int32_t kPaste = 500227;
    static constexpr int32_t kBrushSize = 500235;
    static constexpr int32_t kSizeChosen = 500236;
    static constexpr int32_t kTextTool = 500159;
    static constexpr int32_t kPencilTool = 500160;
    static constexpr int32_t kBrushTool = 500161;
    static constexpr int32_t kFillTool = 500162;
    static constexpr int32_t kRectangleTool = 500163;
    static constexpr int32_t kEraserTool = 500164;
    static constexpr int32_t kLineTool = 500229;
    static constexpr int32_t kOvalTool = 500231;
    static constexpr int32_t kDragTool = 500341;
    static constexpr int32_t kSizeListImage = 500242;
    static constexpr int32_t kSizeHighlightImage = 500243;

    ArtistEasle(XAnimationLayer *layer, MRebusPane *pane);
    ~ArtistEasle() override;

    int HandleCommand(int32_t command, XCmdTarget *sender) override;

    int16_t GetTool() const override { return tool_; }
    uint8_t GetColor() const override;
    int16_t GetBrushSize() const override { return brushSize_; }
    int16_t GetEraserWidth() const override { return static_cast<int16_t>(brushSize_ * 2); }
    PaintBrush *GetBrush() const override { return brush_.get(); }
    void EnableDone() override;
    void DisableDone() override;
    void EnablePaste() override;
    void ShowUndo() override;
    void ToggleUndoRedo() override;

    // MSoundRecordOwner
    bool HasSound() const override;
    bool IsRecordingAllowed() const override { return recordingAllowed_ != 0; }
    // A sticker dropped wholly inside the easel's face loads into the pictures: 1; else 0.
    int32_t DropPlayer(MediaPlayer *player);
    void StopCellPlaying();
    void OnRecordDone(std::unique_ptr<XMemorySound> take, bool cancelled, bool deleted) override;

    ArtistEasleCell *GetCell() const { return cell_.get(); }
    PaletteSelector *GetPalette() const { return palette_.get(); }
    XSpriteAnimation *GetFace() const { return face_.get(); }
    CStickerPopup *GetSizePopup() const { return sizeList_.GetPopup(); }
    // The buttons in the order cancel, done, undo, record, copy, paste, brush size.
    FWButton *GetButton(int32_t command) const;
    FWRadioButton *GetToolButton(int32_t command) const;
    CTextBoxGroup *GetOwnGroup() const { return ownGroup_.get(); }
    SoundRecordDialog *GetSoundDialog() const { return dialog_.get(); }
    // The cursor index a tool shows over the canvas; -1 for none.
    int16_t ToolCursor(int16_t tool) const;

private:
    void AddButtons(XAnimationLayer *layer);
    void AddToolButtons(XAnimationLayer *layer);
    void SelectTool(int16_t tool);
    void SizeChosen();
    void StartRecording();
    // The record button as the sound and the permission allow.
    void UpdateRecordButton();
    void SetButtonState(FWButton *button, int32_t state, bool tipEnabled);
    void SetCanvasCursor(int16_t cursor);
    void SetCursorRegionsActive(bool active);

    XAnimationLayer *layer_;
    MRebusPane *pane_;
    std::unique_ptr<ArtistEasleCell> cell_;
    std::unique_ptr<XSpriteAnimation> face_;
    std::unique_ptr<PaletteSelector> palette_;
    std::unique_ptr<PaintBrush> brush_;
    std::array<std::unique_ptr<FWButton>, 7> buttons_;
    std::unique_ptr<FWRadioGroup> toolGroup_;
    std::array<std::unique_ptr<FWRadioButton>, 9> toolButtons_;
    int16_t brushSize_ = 1;
    int16_t tool_ = 1;
    int32_t recordingAllowed_ = 0;
    BrushSizeList sizeList_{layer_, this, kSizeListImage, kSizeHighlightImage, kSizeChosen,
                            kPopupOrder};
    CTextBoxGroup *savedGroup_ = nullptr;
    std::unique_ptr<CTextBoxGroup> ownGroup_;
    // The sound dialog from the record press until the command the easel posts itself when the
    // dialog closes (a dialog cannot go during its own closing), or until the easel goes.
    std::unique_ptr<SoundRecordDialog> dialog_;
};

#pragma once
// AFlightLog: the dialog in which the child writes a show: a column of rows, each a command
// (up to six plane tiles and one action tile), filled by dragging tiles from the palette below
// it. The fly button turns the rows, in order, into the engine's queue and has the engine fly
// them; meanwhile a pointer marks the row being flown and each flown row gets its command's
// mark. Two forms exist: AQAFlightLog (a problem's log, with a hint button) and
// AExploreFlightLog (free play, with a close button that applies the rows at once).
//
// Rows, tiles, buttons and sprites stand on the pane's layer, in front of the log, and are the
// log's own; a layer that goes first deletes them itself. The log keeps at most 15 rows.

#include "activities/airshow/dialogs/ADragDropDialog.h"
#include "activities/airshow/engine/AirGameFlightLog.h"
#include "activities/airshow/log/ALogControls.h"
#include "activities/airshow/log/ALogShared.h"
#include "activities/airshow/log/MFlightLog.h"

#include <array>
#include <cstdint>
#include <memory>

class AGameCommandList;
class ALogRow;
class ALogTile;
class ALogTray;
class AirGame;
class AirShowDialogHost;
class FWButton;
class FWLatchButton;
class XSpriteAnimation;

class AFlightLog : public ADragDropDialog, public AirGameFlightLog, public MFlightLog {
public:
    static constexpr int32_t kFace = 600200;
    static constexpr int32_t kOrder = 5000;
    static constexpr int32_t kStep = 30;
    static constexpr int32_t kWidth = 239;
    static constexpr int32_t kMaxRows = 15;
    static constexpr int32_t kControlOrder = 5001;
    static constexpr int32_t kHeader = 600201;
    static constexpr int32_t kPointerEditing = 600153;
    static constexpr int32_t kPointerFlying = 600152;
    static constexpr int32_t kPointerOffset = 219;
    static constexpr int32_t kTileDroppedSound = 600179;
    static constexpr int32_t kTileDiscardedSound = 600180;
    enum Command : int32_t {
        kHint = 20100,
        kFly = 20101,
        kPause = 20102,
        kClose = 20512,
        kStop = 21212,
        kLogClosed = 23003,
    };
    enum Tip : int32_t {
        kCloseTip = 691503,
        kHintTip = 691510,
        kPauseTip = 691516,
        kFlyingTip = 691517,
        kFlyTip = 691518,
        kPausedTip = 691524,
    };
    static constexpr XPoint FlyButtonAt(int32_t left) { return {left + 151, 455}; }
    static constexpr XPoint SideButtonAt(int32_t left) { return {left + 71, 455}; }

    // Row counts above 15 open 15 rows.
    AFlightLog(FarwindPane *pane, AirGame *engine, int32_t rowCount, int32_t left);
    ~AFlightLog() override;

    bool HandleMouseDown(const XEvent &event) override;
    void SetLayer(XAnimationLayer *layer, bool attached) override;
    void OnOpen() override;
    void OnClose() override;
    void ShowContents(bool show) override;
    int HandleCommand(int32_t command, XCmdTarget *sender) override;

    using ADragDropDialog::Drop;
    using ADragDropDialog::PickUp;
    // A row drag: the top of the slot the row is over (negative below the last slot).
    void PickUp(int32_t top) override;
    void Drop(int32_t top) override;
    void MoveDraggedRow(int32_t top) override;

    virtual void EnableEditing();
    virtual void BeginFlying();
    void LockEditing() override;
    virtual void UnlockEditing();
    virtual void DimButtons();

    // AirGameFlightLog.
    void SetPointerRow(int32_t row) override;
    void ResetPointer() override;
    void SetCurrentRowMarker(int32_t mark) override;

    void FillFromCommands(AGameCommandList &commands);
    void ResetButtons();
    void StopFlying();
    // Queues one command per row (rows without a plane or an action are left out when
    // skipping) and has the engine play them.
    void Fly(bool skipEmptyRows);

    // The tile of the code leaves a row at `at` and follows the press.
    void TakeTileFromRow(const XEvent &event, int32_t code, const XPoint &at) override;
    void DropTile(const XEvent &event, int32_t code) override;
    void ClearMarksFrom(int32_t row);

    void SetHost(AirShowDialogHost *host) {
        host_ = host;
        tips_.SetHost(host);
    }
    int32_t GetLeft() const override { return left_; }
    int32_t GetRowCount() const { return rowCount_; }
    int32_t GetPointerRow() const { return pointerRow_; }
    bool IsLocked() const { return locked_ != 0; }
    int32_t GetSourceRow() const { return sourceRow_; }
    // The row at array place i (top first), null outside the open rows.
    ALogRow *GetRow(int32_t i) const;
    ALogTile *GetTile(int32_t code) const;
    FWLatchButton *GetFlyButton() const { return flyButton_.get(); }
    FWLatchButton *GetPauseButton() const { return pauseButton_.get(); }
    XSpriteAnimation *GetPointer() const { return pointer_.get(); }
    XSpriteAnimation *GetHeader() const { return header_.get(); }
    AirGame *GetEngine() const { return engine_; }

    // MFlightLog.
    XAnimationLayer *GetLogLayer() const override { return GetLayer(); }
    ALogShared &GetShared() override { return shared_; }
    void PlaySoundIfSet(int32_t id) override { ADragDropDialog::PlaySoundIfSet(id); }
    void SetDragCursor() override { ADragDropDialog::SetDragCursor(); }

protected:
    // The form's own button (hint or close), made before the log's own controls.
    virtual void MakeFormButton() {}
    virtual bool SkipsEmptyRows() const { return false; }
    // A button made for the log: its own, drawn in front of the face, with its tool tip.
    void SetUpButton(FWButton &button, int32_t tip);

    AirGame *engine_;
    AirShowDialogHost *host_ = nullptr;
    ALogTips tips_;

private:
    void BuildControls();
    ALogRow *FindRowAt(const XEvent &event);
    int32_t IndexOfRowAt(const XEvent &event);

    std::unique_ptr<XSpriteAnimation> header_;
    std::unique_ptr<FWLatchButton> flyButton_;
    std::unique_ptr<FWLatchButton> pauseButton_;
    std::unique_ptr<XSpriteAnimation> pointer_;
    uint16_t pointerRow_ = 0;
    uint16_t rowCount_;
    uint16_t left_;
    // Declared before the rows, whose trays forget themselves here as they go.
    ALogShared shared_;
    std::array<std::unique_ptr<ALogRow>, kMaxRows> rows_;
    ALogRow *draggedRow_ = nullptr;
    int32_t locked_ = 0;
    std::array<std::unique_ptr<ALogTile>, 20> tiles_;
    int16_t sourceRow_ = -1;
};

#pragma once
// CBaseFileDialog: what the save and open dialogs share. A modal animation dialog at the top of
// its layer, whose controls are made when it opens (SetUp): the table of the folder's saved works,
// the two scroll arrows, the trash can when asked for, and the OK and Cancel buttons. Sprites
// are numbered from the base id B the activity gives: B the open dialog's face, B + 1 and B + 2
// the arrows, B + 3 Cancel, B + 4 OK, B + 5 the save dialog's face, B + 6 the trash can, B + 7
// the Rebus check box.
//
// The runner owns the dialog (it is not deleted on close). From its construction to its
// destruction the adult options cannot be entered, and the command target that was current
// before is current again afterwards.
//
// RunModal opens it and runs the program's messages, timers and idle work until it closes, so
// animations and sounds go on; a quit that arrives meanwhile closes it as Cancel (the quit stays
// queued for the main loop).

#include "activities/services/files/SaveDialogMediaIds.h"
#include "framework/core/XDirSpec.h"
#include "framework/core/XString.h"
#include "framework/display/XAnimDialog.h"
#include "framework/sound/XChannelSound.h"
#include "game/FWSharedIds.h"

#include <cstdint>
#include <memory>

struct SFileInfo;
class CScrollerArrow;
class CThumbnailTable;
class CTrashCan;
class XADButton;

// The command of the challenge check box, which only keeps its value.
inline constexpr int32_t kChallengeCommand = static_cast<int32_t>(MakeFourCharCode("Chlg"));

class CBaseFileDialog : public XAnimDialog {
public:
    static constexpr XPoint kTablePosition{11, 85};
    static constexpr XPoint kUpArrowPosition{305, 86};
    static constexpr XPoint kDownArrowPosition{306, 283};
    static constexpr XPoint kCancelPosition{131, 373};
    static constexpr XPoint kOKPosition{221, 373};
    static constexpr XPoint kTrashPosition{5, 346};
    static constexpr int32_t kTrashOrder = 0x7FFFFC18;
    static constexpr uint32_t kArrowCursor = 0x7F00;
    static constexpr uint32_t kIBeamCursor = 32513;
    static constexpr uint32_t kWaitCursor = fw::kWaitCursor;
    static constexpr uint32_t kCursorCheckMs = 20;

    // `media` (may be null) must outlive the dialog.
    CBaseFileDialog(XAnimationLayer *layer, int32_t faceSpriteId, const XDirSpec &folder,
                    const XString &extension, int32_t baseId, const SaveDialogMediaIds *media);
    ~CBaseFileDialog() override;

    // 'OK  ' or 'CNCL'. An exception of the framework's family closes the dialog and goes on.
    int32_t RunModal();

    bool HandleMouseDown(const XEvent &event) override;
    void OnOpen() override;
    int HandleCommand(int32_t command, XCmdTarget *sender) override;
    int CanBeTarget() override { return 1; }
    using XAnimDialog::SendCommand;
    // 'OK  ' (only while the OK button is active) and 'CNCL' show their button pressed for a
    // moment and go on; every other command does nothing.
    int SendCommand(int32_t command) override;

    void SetHasTrashCan(bool hasTrashCan) { hasTrashCan_ = hasTrashCan; }
    CThumbnailTable *GetTable() const { return table_; }
    CTrashCan *GetTrashCan() const { return trashCan_; }
    XADButton *GetOKButton() const { return okButton_; }
    XADButton *GetCancelButton() const { return cancelButton_; }
    const XDirSpec &GetFolder() const { return folder_; }
    const XString &GetExtension() const { return extension_; }
    int32_t GetBaseId() const { return baseId_; }
    bool IsOKActive() const;

protected:
    // Makes the controls; runs when the dialog opens.
    virtual void SetUp();
    virtual void UpdateOKButton() = 0;
    // Writes the rows the works moved to and deletes the trashed works' files; `work` (may be
    // null) is the dialog's own work, which neither is touched here.
    void Commit(const SFileInfo *work);
    void SetOKActive(bool active);
    void PlaySound(SaveDialogMediaIds::Sound sound);
    // 0 without media ids.
    int32_t MediaId(SaveDialogMediaIds::Sound sound) const;

private:
    XDirSpec folder_;
    XString extension_;
    int32_t baseId_;
    const SaveDialogMediaIds *media_;
    bool hasTrashCan_ = false;
    bool dragEnabled_ = true;
    CThumbnailTable *table_ = nullptr;
    // Controls of the dialog like the others, but the dialog's own: they must leave before the
    // table (which the base deletes with the other controls) goes.
    std::unique_ptr<CScrollerArrow> upArrow_;
    std::unique_ptr<CScrollerArrow> downArrow_;
    CTrashCan *trashCan_ = nullptr;
    XADButton *okButton_ = nullptr;
    XADButton *cancelButton_ = nullptr;
    XCmdTarget *previousTarget_;
    XChannelSound sound_;
};

#pragma once
// CSaveDialog: the save dialog. The child drags the work's thumbnail into a free cell of the
// table (or into the trash can), names it in the name box and presses OK. OK is active while
// the work lies in the trash can, or while it lies in a cell and its name holds something other
// than white space. A table without a free cell gains an empty first row when the dialog opens.
//
// On OK the other works' files record the rows they moved to and the trashed works' files are
// deleted; the runner then writes the work itself (GetFileInfo), unless it was thrown away.

#include "activities/services/files/CBaseFileDialog.h"
#include "activities/services/files/SFileInfo.h"

class CSaveThumbnail;
class XTextBoxAnimation;

class CSaveDialog : public CBaseFileDialog {
public:
    static constexpr XPoint kNameBoxPosition{137, 346};
    static constexpr XSize kNameBoxSize{160, 25};
    static constexpr int32_t kNameMaxLength = 64;
    static constexpr XPoint kThumbnailPosition{139, 16};
    // The longest file name a work is saved under.
    static constexpr int32_t kFileNameLimit = 31;

    // `work` is the caller's entry; the dialog keeps a copy (which keeps the thumbnail alive) and
    // writes the typed title into the caller's.
    CSaveDialog(XAnimationLayer *layer, const XDirSpec &folder, SFileInfo *work,
                const XString &extension, int32_t baseId, const SaveDialogMediaIds *media);
    ~CSaveDialog() override;

    void Open() override;
    int HandleCommand(int32_t command, XCmdTarget *sender) override;

    bool IsWorkInTrash() const;
    // The entry to save: the work's cell and entry, the typed title, and a legal file name that
    // no file of the folder bears yet.
    SFileInfo GetFileInfo() const;
    // (-1, -1) when the work is not in the table.
    XPoint GetWorkCell() const;
    // Whether the child also asked for a copy in the challenge folder; the plain dialog offers
    // none.
    virtual bool WantsChallengeCopy() const { return false; }
    XTextBoxAnimation *GetNameBox() const { return nameBox_; }
    CSaveThumbnail *GetSaveThumbnail() const { return thumbnail_; }

protected:
    void SetUp() override;
    void UpdateOKButton() override;

private:
    // Gives the entry in the work's cell the title, when it differs.
    void RetitleWorkCell(const XString &title);

    SFileInfo work_;
    SFileInfo *callerWork_;
    XTextBoxAnimation *nameBox_ = nullptr;
    CSaveThumbnail *thumbnail_ = nullptr;
};

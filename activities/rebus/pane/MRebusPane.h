#pragma once
// MRebusPane: what the media cells and blocks ask of the live Rebus pane: the reserve file that
// keeps the disk space of the cells' cache files level, the board's buttons, the tool tips of the
// strip buttons (kept in the pane's tool-tip manager), the ambient animations that pause while a
// strip fades in, and the board that takes a dropped player; and what the rebus board asks of it:
// input and buttons off and on around a check's feedback and the file dialogs, the media sequences
// of the check, and the two file dialogs. Each piece is handed the pane when it is made (the
// board hands on its own); a piece made without one (null) skips these calls.

#include "activities/services/files/SaveDialogMediaIds.h"

#include <cstdint>
#include <memory>

class CTextLayerPane;
class CToolTipManager;
class MediaPlayer;
class XAnimation;
class XDirSpec;
class XInFileStream;
class XOutFileStream;
class XPixelMap;
class XString;

class XAnimationLayer;

class MRebusPane {
public:
    virtual ~MRebusPane() = default;

    // Grows (delta > 0) or shrinks the reserve file by the bytes a cache file gave back or took.
    virtual void AdjustCacheReserve(int32_t delta) = 0;
    virtual void UpdateBoardButtons() = 0;

    // ---- Tool tips: nothing without a manager ----
    // The pane's tool-tip manager; null when the adult options turn tips off.
    virtual CToolTipManager *GetToolTips() const { return nullptr; }
    // Registers the animation's tip. A tip the animation has already is replaced: controls
    // register again each time they are laid out, and one record must carry the latest text.
    void AddToolTip(XAnimation *animation, int32_t tipId);
    // Forgets every tip record of the animation; its owner calls this before deleting it.
    void RemoveToolTip(XAnimation *animation);
    void EnableToolTip(XAnimation *animation, bool enabled);

    // A player dropped on the board: the open easel or the current word box takes it.
    virtual void AddMediaPlayer(MediaPlayer *player) = 0;
    virtual void PauseAmbient() = 0;
    virtual void ResumeAmbient() = 0;
    // Plays a spoken prompt (a media sequence) with no done command.
    virtual void PlayPrompt(int32_t sequenceId) = 0;

    // The art easel's requests; a pane that opens no easel ignores them.
    // Closes the open easel, deleting it during the call; the board takes what it keeps of the
    // finished player (null: cancelled), which stays the caller's.
    virtual void CloseEasel(MediaPlayer *) {}
    // Switches the preloaded picture sets (6 while the sound dialog is open, 7 after it).
    virtual void LoadImageSets(int32_t) {}

    // ---- The rebus board's requests ----
    // Off while a full solution's feedback plays: the pane takes no presses or keys.
    virtual void SetInputEnabled(bool enabled) = 0;
    // Plays the media sequence after those already waiting (argument 0, drawing order 10000 for
    // its animations). Its done command (kNoDoneCommand for none) comes back through the pane:
    // 550001-550008 to RebusBoardCheck::SolveBoxForCommand, 550010 to its FinishCheck.
    // `animation` (may be null) is the animation the sequence drives.
    virtual void PlayBoardSequence(int32_t sequenceId, int32_t doneCommand,
                                   XAnimation *animation) = 0;
    // Every button of the pane off (false), or back as the mode shows them (true).
    virtual void EnableButtons(bool enabled) = 0;
    // The challenge mode's buttons that need a board.
    virtual void EnableChallengeButtons(bool enabled) = 0;
    // The save and open dialogs the board runs; the same arguments and results as RunSaveDialog
    // and RunOpenDialog, which these run unless a pane has other ones.
    virtual std::unique_ptr<XOutFileStream>
    RunBoardSaveDialog(const XDirSpec &folder, std::unique_ptr<XPixelMap> thumbnail,
                       uint32_t creator, uint32_t fileType, const XString &baseName,
                       const XString &extension, int32_t baseId, const SaveDialogMediaIds *media,
                       std::unique_ptr<XOutFileStream> *challengeCopy);
    virtual std::unique_ptr<XInFileStream>
    RunBoardOpenDialog(const XDirSpec &folder, const XString &extension, int32_t baseId,
                       const SaveDialogMediaIds *media, XString *path, bool withTrashCan);
    // The layer those dialogs draw on: the pane's animation layer (none: no dialog opens).
    virtual XAnimationLayer *GetDialogLayer() const { return nullptr; }
    // The text pane whose active group the board's and the easel's text-box groups take turns
    // as, and whose fonts the word list lights in (none: the groups stand alone).
    virtual CTextLayerPane *GetTextPane() { return nullptr; }
};

/*
 * Passes the pane's tool-tip and file dialog requests on to shared helpers. The manager and the
 * layer come from virtual getters, asked afresh on each call, so a derived pane decides where tips
 * are kept and dialogs appear. Both getters return null by default.
 */
#include "activities/rebus/pane/MRebusPane.h"

#include "activities/rebus/dialogs/CRebusSaveDialog.h"
#include "activities/services/files/FileDialogRunners.h"
#include "framework/media/XPixelMap.h"
#include "game/FWToolTips.h"

void MRebusPane::AddToolTip(XAnimation *animation, int32_t tipId) {
    FWToolTips::AddToolTip(GetToolTips(), animation, tipId);
}

void MRebusPane::RemoveToolTip(XAnimation *animation) {
    FWToolTips::RemoveToolTip(GetToolTips(), animation);
}

void MRebusPane::EnableToolTip(XAnimation *animation, bool enabled) {
    FWToolTips::EnableToolTip(GetToolTips(), animation, enabled);
}

std::unique_ptr<XOutFileStream> MRebusPane::RunBoardSaveDialog(
    const XDirSpec &folder, std::unique_ptr<XPixelMap> thumbnail, uint32_t creator,
    uint32_t fileType, const XString &baseName, const XString &extension, int32_t baseId,
    const SaveDialogMediaIds *media, std::unique_ptr<XOutFileStream> *challengeCopy) {
    // The thumbnail is moved on, so the caller no longer holds it afterwards. The maker argument
    // has the shared runner build the Rebus save dialog; opening needs no such argument.
    return RunSaveDialog(GetDialogLayer(), folder, std::move(thumbnail), creator, fileType,
                         baseName, extension, baseId, media, MakerOf<CRebusSaveDialog>(),
                         challengeCopy);
}

std::unique_ptr<XInFileStream>
MRebusPane::RunBoardOpenDialog(const XDirSpec &folder, const XString &extension, int32_t baseId,
                               const SaveDialogMediaIds *media, XString *path, bool withTrashCan) {
    return RunOpenDialog(GetDialogLayer(), folder, extension, baseId, media, path, withTrashCan);
}

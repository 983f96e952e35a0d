#pragma once
// The two entry points through which the activities save and open the child's works.
//
// RunSaveDialog runs the save dialog on the current module's animation layer and, when the
// child saved, answers a stream on the new file that already holds the 'FIHd' header; the caller
// writes its body and then closes the stream (Close reports a failure; see SaveFailureText) or
// lets it go, which keeps the file. The file appears only then: the stream writes atomically. The
// caller hands the maker of its dialog (none: the plain CSaveDialog); with `challengeCopy` given, a
// dialog that wants a challenge copy gets a second stream, on the same file name in the adult
// options' challenge folder, which the runner stores at `challengeCopy`. Without it the runner
// shows the plain dialog, as nobody would write the copy.
// Nothing (null) when the child cancelled, threw the work into the trash can or saving failed;
// a failure shows its text and leaves no new file behind.
//
// RunOpenDialog runs the open dialog and answers a stream on the chosen work, standing at the
// first byte of its body; null when nothing was chosen or opening failed (text 880105).
//
// A quit that arrives while either dialog runs closes it as Cancel; the quit goes on afterwards.

#include "activities/services/files/SaveDialogMediaIds.h"
#include "framework/core/XDirSpec.h"
#include "framework/core/XInFileStream.h"
#include "framework/core/XOutFileStream.h"
#include "framework/core/XString.h"

#include <cstdint>
#include <functional>
#include <memory>

class CException;
class CSaveDialog;
struct SFileInfo;
class XAnimationLayer;
class XPixelMap;

inline constexpr int32_t kSaveFailedText = 880100;
inline constexpr int32_t kDiskFullText = 880101;
inline constexpr int32_t kFileLockedText = 880103;
inline constexpr int32_t kSaveFileErrorText = 880104;
inline constexpr int32_t kOpenFailedText = 880105;

// Makes the save dialog the runner shows, from the runner's own arguments: an activity whose
// dialog adds to the plain one hands its own maker.
using SaveDialogMaker = std::function<std::unique_ptr<CSaveDialog>(
    XAnimationLayer *layer, const XDirSpec &folder, SFileInfo *work, const XString &extension,
    int32_t baseId, const SaveDialogMediaIds *media)>;

// The maker of a dialog class that takes CSaveDialog's arguments.
template <class Dialog> SaveDialogMaker MakerOf() {
    return [](XAnimationLayer *layer, const XDirSpec &folder, SFileInfo *work,
              const XString &extension, int32_t baseId,
              const SaveDialogMediaIds *media) -> std::unique_ptr<CSaveDialog> {
        return std::make_unique<Dialog>(layer, folder, work, extension, baseId, media);
    };
}

std::unique_ptr<XOutFileStream>
RunSaveDialog(XAnimationLayer *layer, const XDirSpec &folder, std::unique_ptr<XPixelMap> thumbnail,
              uint32_t creator, uint32_t fileType, const XString &baseName,
              const XString &extension, int32_t baseId, const SaveDialogMediaIds *media,
              const SaveDialogMaker &makeDialog, std::unique_ptr<XOutFileStream> *challengeCopy);

// `path` (may be null) receives the chosen file's full path.
std::unique_ptr<XInFileStream> RunOpenDialog(XAnimationLayer *layer, const XDirSpec &folder,
                                             const XString &extension, int32_t baseId,
                                             const SaveDialogMediaIds *media, XString *path,
                                             bool withTrashCan);

// The text a failure to save shows: by the file error's cause 880103 (locked), 880101 (disk or
// folder full) or 880104; 880100 for any other failure; 0 (nothing shown) for a cancelled action.
int32_t SaveFailureText(const CException &failure);

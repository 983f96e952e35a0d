#pragma once
// StadiumSetUps: the Stadium's set-ups in free play: the twelve sample set-ups of the archive in
// turn, and the child's own saved in and opened from a folder of the child's. A set-up read
// becomes the grid and the run's start; one the reader refuses changes nothing and says so.

#include "framework/core/XDirSpec.h"

#include <cstdint>
#include <memory>

class CTextBuffer;
class FarwindPane;
class MStadiumSetUpPane;
class StadiumModel;
class XInStream;
class XOutFileStream;
class XPixelMap;

class StadiumSetUps {
public:
    StadiumSetUps(FarwindPane &pane, StadiumModel &model, MStadiumSetUpPane &owner);
    ~StadiumSetUps();
    StadiumSetUps(const StadiumSetUps &) = delete;
    StadiumSetUps &operator=(const StadiumSetUps &) = delete;

    // The folder inside the child's, and the file name and extension the dialogs offer.
    void MakeFolder();
    void Delete();

    void ShowNextSample(bool backwards);
    void SaveSetUp();
    void OpenSetUp();
    // Reads a saved set-up into `current`: the machines placed, or -1 when the payload is
    // refused (text 180110 shown; grid and kind unchanged). The kind follows the first machine.
    int32_t ReadSetUp(XInStream &in);
    // The dialogs themselves, over the folder with the texts' name and extension.
    std::unique_ptr<XOutFileStream> RunSaveDialog(std::unique_ptr<XPixelMap> thumbnail) const;
    std::unique_ptr<XInStream> RunOpenDialog() const;

    // The folder holds a set-up the open dialog would offer.
    bool HasSavedSetUp() const;
    const XDirSpec &GetFolder() const { return folder_; }
    const CTextBuffer *GetNameText() const { return nameText_.get(); }
    const CTextBuffer *GetExtensionText() const { return extensionText_.get(); }

private:
    // A set-up just read (file or sample): it is the run's start.
    void StartReadSetUp(int32_t placed);

    FarwindPane &pane_;
    StadiumModel &model_;
    MStadiumSetUpPane &owner_;
    XDirSpec folder_;
    std::unique_ptr<CTextBuffer> nameText_;
    std::unique_ptr<CTextBuffer> extensionText_;
};

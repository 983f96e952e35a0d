#pragma once
// AirShowFiles: explore's shows on disk and in the archives: the folder and extension of the
// child's saved shows, saving and opening a show, the sample shows, and the open and save
// buttons that show whether there is anything to open or save.

#include "framework/core/XDirSpec.h"
#include "framework/core/XInFileStream.h"
#include "framework/core/XOutFileStream.h"
#include "framework/core/XString.h"

#include <cstdint>
#include <memory>

class AirFleet;
class AirSceneButtons;
class MAirShowPane;
class MShowFilesPane;
class XPixelMap;

class AirShowFiles {
public:
    AirShowFiles(MAirShowPane &owner, MShowFilesPane &seams, AirSceneButtons &buttons,
                 AirFleet &fleet);

    void SaveShow();
    // A show that cannot be read says so once and leaves the scene as it was.
    void OpenShow();
    // Loads the next sample show (the one before with Alt) and opens the flight log on it.
    void StepSample();
    void UpdateSaveButton();
    void UpdateOpenButton();

    // The standard dialogs on the show folder.
    std::unique_ptr<XOutFileStream> RunSaveDialog(std::unique_ptr<XPixelMap> thumbnail);
    std::unique_ptr<XInFileStream> RunOpenDialog();

    const XDirSpec &GetFolder() const { return folder_; }
    const XString &GetExtension() const { return extension_; }

private:
    // The names come from the archives, once.
    void MakeNames();
    static bool SavingAllowed();

    MAirShowPane &owner_;
    MShowFilesPane &seams_;
    AirSceneButtons &buttons_;
    AirFleet &fleet_;
    XDirSpec folder_;
    XString baseName_;
    XString extension_;
};

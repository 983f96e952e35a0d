/*
 * Brings set-ups into the model from samples and files, and saves the current grid. Both sources
 * share one path: ReadSetUp checks the payload and fills the grid, and unless it returns -1 the
 * caller goes on to StartReadSetUp, which restarts the model from that grid and refreshes the
 * pane. MakeFolder must run before the file dialogs, which use its folder and texts. While a file
 * dialog is up, a scope object keeps the ambient animations paused.
 */
#include "activities/stadium/dialogs/StadiumSetUps.h"

#include "activities/services/files/FileDialogRunners.h"
#include "activities/stadium/StadiumPaneIds.h"
#include "activities/stadium/dialogs/MStadiumSetUpPane.h"
#include "activities/stadium/dialogs/StadiumSetUpFile.h"
#include "activities/stadium/machines/StadiumAutomata.h"
#include "activities/stadium/model/StadiumModel.h"
#include "framework/core/FileNames.h"
#include "framework/core/FourCharCode.h"
#include "framework/core/XInHandleStream.h"
#include "framework/core/XKidTracker.h"
#include "framework/core/XOutFileStream.h"
#include "framework/media/ResourceChain.h"
#include "framework/media/XPixelMap.h"
#include "game/FarwindPane.h"
#include "game/ShowAlert.h"
#include "platform/DebugLog.h"
#include "platform/Exceptions.h"
#include "text/CTextAnimationLayer.h"
#include "text/CTextBuffer.h"

#include <algorithm>
#include <string>

using namespace stadiumids;
using namespace stadiumlayout;

namespace {

constexpr uint32_t kSampleType = MakeFourCharCode("SAV ");
constexpr uint32_t kSetUpCreator = MakeFourCharCode("FrWd");
constexpr uint32_t kSetUpType = MakeFourCharCode("StdF");

// The folder name comes from the archives; it may only name a folder inside the child's own.
XString FolderNameOnly(const XString &text) {
    // The result is a single path component: "a/b" becomes "a_b", and an empty name, "." or ".."
    // becomes "_", so it cannot lead out of the parent folder.
    std::string name = text.CStr();
    std::replace_if(
        name.begin(), name.end(), [](char c) { return c == '/' || c == '\\'; }, '_');
    if (name.empty() || name == "." || name == "..") {
        name = "_";
    }
    return XString(name.c_str());
}

} // namespace

StadiumSetUps::StadiumSetUps(FarwindPane &pane, StadiumModel &model, MStadiumSetUpPane &owner)
    : pane_(pane), model_(model), owner_(owner) {}

StadiumSetUps::~StadiumSetUps() = default;

void StadiumSetUps::MakeFolder() {
    const XString name = FolderNameOnly(CTextBuffer(kSetUpFolderText).ToXString());
    XDirSpec childFolder;
    // Without a tracker the parent stays a default XDirSpec, and the folder is formed from that.
    if (XKidTracker *tracker = GetKidTracker()) {
        childFolder = tracker->GetCurrentUserFolder();
    }
    folder_ = XDirSpec(childFolder, name);
    nameText_ = std::make_unique<CTextBuffer>(kNameText);
    extensionText_ = std::make_unique<CTextBuffer>(kExtensionText);
}

void StadiumSetUps::Delete() {
    folder_ = XDirSpec();
    nameText_.reset();
    extensionText_.reset();
}

bool StadiumSetUps::HasSavedSetUp() const {
    // The text exists only between MakeFolder and Delete, so this test also tells whether folder_
    // has been set.
    return extensionText_ != nullptr &&
           FolderHasFileWithExtension(folder_, kSetUpCreator, kSetUpType,
                                      extensionText_->ToXString()) != 0;
}

// Returns the number of machines in the set-up, or -1 after telling the child that the payload was
// refused. 0 is a valid result, an empty stadium, so callers must test for negative values and not
// for zero.
int32_t StadiumSetUps::ReadSetUp(XInStream &in) {
    const std::optional<StadiumSetUpFile::Machines> machines = StadiumSetUpFile::Read(in);
    if (!machines) {
        ShowTextAlert(2, 1, kBadSetUpText);
        return -1;
    }
    // Clearing waits until the whole payload has been accepted; a refused one leaves the grid as
    // it was.
    model_.GetCurrent()->ClearAll();
    for (int32_t cell = 0; cell < kCellCount; ++cell) {
        const int16_t machine = (*machines)[static_cast<size_t>(cell)];
        if (machine > 0) {
            model_.GetCurrent()->PlaceMachine(machine, cell);
        }
    }
    // The grid has just been replaced, so a next generation worked out earlier no longer belongs
    // to it.
    model_.Flags().SetNextStale(1);
    const int32_t found = StadiumSetUpFile::FoundKind(*machines);
    // An empty set-up has kind 0 and keeps the stadium on show. Otherwise the kind is set first,
    // so that the owner finds the new one in the model when it draws the background.
    if (found != 0 && found != model_.GetKind()) {
        model_.SetKind(found);
        // The stadium of the kind comes with its palette.
        owner_.ShowKindBackground();
    }
    return StadiumSetUpFile::Count(*machines);
}

void StadiumSetUps::StartReadSetUp(int32_t placed) {
    // The model restarts first, because the odometer shows the model's step count.
    model_.StartFromCurrent(placed);
    owner_.ShowStepCount();
    owner_.RefreshAll();
}

void StadiumSetUps::ShowNextSample(bool backwards) {
    const int32_t sample = model_.Visit().NextSample(backwards);
    // The visit has already moved on to this sample; when its resource is missing, the grid and
    // the pane stay as they are.
    if (FindResourceInChain(kSampleType, sample) == 0) {
        return;
    }
    // Stays -1 when the stream throws, so a failed read ends like a refused one, without
    // StartReadSetUp. The throw is only logged, whereas a refusal has shown its alert.
    int32_t placed = -1;
    try {
        XInHandleStream in(kSampleType, sample, 0, false);
        placed = ReadSetUp(in);
    } catch (const CException &failure) {
        platform::DebugLog(std::string("Stadium: sample set-up ") + std::to_string(sample) +
                           " unreadable: " + failure.what() + "\n");
    }
    if (placed >= 0) {
        StartReadSetUp(placed);
    }
}

namespace {

// Whatever way a file dialog ends, the controls and the ambient animations come back.
class FileDialogScope {
public:
    FileDialogScope(FarwindPane &pane, StadiumModel &model, MStadiumSetUpPane &owner)
        : pane_(pane), model_(model), owner_(owner) {
        model_.Visit().SetFileDialogOpen(1);
        owner_.UpdateControls();
        pane_.PauseAmbient();
    }
    ~FileDialogScope() {
        // A destructor that lets an exception out ends the program, so a failure here is logged
        // and goes no further.
        try {
            model_.Visit().SetFileDialogOpen(0);
            owner_.UpdateControls();
            pane_.ResumeAmbient();
        } catch (const std::exception &error) {
            platform::DebugLog(std::string("Stadium: after a file dialog: ") + error.what() + "\n");
        }
    }
    FileDialogScope(const FileDialogScope &) = delete;
    FileDialogScope &operator=(const FileDialogScope &) = delete;

private:
    FarwindPane &pane_;
    StadiumModel &model_;
    MStadiumSetUpPane &owner_;
};

} // namespace

std::unique_ptr<XOutFileStream>
StadiumSetUps::RunSaveDialog(std::unique_ptr<XPixelMap> thumbnail) const {
    const SaveDialogMediaIds media = SaveDialogMediaIds::Standard();
    // The leading :: picks the free function; without it the name would find this method first.
    return ::RunSaveDialog(pane_.GetTextAnimationLayer(), folder_, std::move(thumbnail),
                           kSetUpCreator, kSetUpType, nameText_->ToXString(),
                           extensionText_->ToXString(), kFileDialogText, &media, nullptr, nullptr);
}

std::unique_ptr<XInStream> StadiumSetUps::RunOpenDialog() const {
    const SaveDialogMediaIds media = SaveDialogMediaIds::Standard();
    return ::RunOpenDialog(pane_.GetTextAnimationLayer(), folder_, extensionText_->ToXString(),
                           kFileDialogText, &media, nullptr, false);
}

void StadiumSetUps::SaveSetUp() {
    // Lives until the method returns, so the controls come back after the writing and after an
    // alert about its failure.
    FileDialogScope scope(pane_, model_, owner_);
    auto thumbnail = std::make_unique<XPixelMap>(XSize(kThumbnailSide, kThumbnailSide));
    // Copied before the dialog opens, so the dialog is not in the picture. Without a screen buffer
    // the save goes on with the thumbnail as constructed.
    if (XPixelMap *screen = pane_.GetScreenBuffer()) {
        screen->CopyBits(XRect(kCellOrigin, kThumbnailSource), *thumbnail, thumbnail->GetBounds(),
                         nullptr, 0);
    }
    std::unique_ptr<XOutFileStream> out = owner_.RunSetUpSaveDialog(std::move(thumbnail));
    if (out == nullptr) {
        return;
    }
    try {
        // The stream goes while a failure unwinds, so it drops its new file and the old stays.
        const std::unique_ptr<XOutFileStream> file = std::move(out);
        StadiumSetUpFile::Write(*file, *model_.GetCurrent());
        // Closed inside the try, so that a failure on closing is reported like one on writing.
        file->Close();
    } catch (const CException &failure) {
        // A text of 0 means there is nothing to tell the child, and the save ends without an
        // alert.
        if (const int32_t text = SaveFailureText(failure); text != 0) {
            ShowTextAlert(2, 1, text);
        }
    }
}

void StadiumSetUps::OpenSetUp() {
    FileDialogScope scope(pane_, model_, owner_);
    std::unique_ptr<XInStream> in = owner_.RunSetUpOpenDialog();
    if (in == nullptr) {
        return;
    }
    const int32_t placed = ReadSetUp(*in);
    // The stream is released before the model restarts and the pane redraws, as nothing after
    // ReadSetUp needs it.
    in.reset();
    if (placed >= 0) {
        StartReadSetUp(placed);
    }
}

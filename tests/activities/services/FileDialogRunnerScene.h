/*
 * Lets a test queue the child's actions with Step before it calls Save or Open, because those
 * calls return only once their dialog has closed; the steps run in between, while Dialog can find
 * it. The caller owns the stream it gets back, or gets null when there is nothing to write or
 * read. Afterwards PathOf and HeaderOf reach the files, and Boxes tells which messages were shown.
 */
#pragma once
// The scene the save and open runners' tests run in: the dialogs' sprites and the runners' texts
// under base id kBase, a works folder and a challenge folder, a save and an open with the test's
// arguments, and helpers that script the child's drags and read back what was saved.

#include "activities/services/files/CSaveDialog.h"
#include "activities/services/files/FileDialogRunners.h"
#include "activities/services/files/SavedWorkHeader.h"
#include "framework/core/XInFileStream.h"
#include "framework/core/XOutFileStream.h"
#include "framework/media/XPixelMap.h"
#include "tests/activities/services/RunnerScene.h"
#include "tests/support/CurrentLayer.h"

#include <filesystem>
#include <string>
#include <vector>

namespace runnertest {

inline constexpr int32_t kBase = 504040;
inline constexpr uint32_t kCreator = MakeFourCharCode("FrWd");
inline constexpr uint32_t kRebusType = MakeFourCharCode("RebF");
inline constexpr uint32_t kAirType = MakeFourCharCode("AirF");

// These points need no offset: the face made in SetUp is as large as the screen, so a place on the
// face is the same place on the screen.
inline const XPoint kOK(231, 383);
inline const XPoint kCancel(141, 383);
inline const XPoint kTrash(25, 366);
inline const XPoint kWorkThumbnail(171, 48);

// Cells lie 73 pixels apart across and 85 down, the first at (11, 85). Cell (1, 0) gives (11 + 73
// + 36, 85 + 36) = (120, 121).
inline XPoint CellCentre(XPoint cell) {
    return {11 + 73 * cell.x + 36, 85 + 85 * cell.y + 36};
}

inline std::string S(const XString &s) {
    return std::string(s.GetData(), s.GetLength());
}

class FileDialogRunnerScene : public RunnerScene {
protected:
    void SetUp() override {
        RunnerScene::SetUp();
        PutStrip(kBase, 1, kScreenWidth, kScreenHeight, kFaceColour);
        PutStrip(kBase + 5, 1, kScreenWidth, kScreenHeight, kFaceColour + 1);
        PutStrip(kBase + 1, 3, 20, 16, 60);
        PutStrip(kBase + 2, 3, 20, 16, 60);
        PutStrip(kBase + 3, 3, 20, 20, 80);
        PutStrip(kBase + 4, 3, 20, 20, 84);
        PutStrip(kBase + 6, 4, 40, 40, 70);
        PutStrip(kBase + 7, 3, 20, 20, 88);
        for (int32_t id : {kSaveFailedText, kDiskFullText, kFileLockedText, kSaveFileErrorText,
                           kOpenFailedText}) {
            // Each text contains its own id, so a message box shows which text the runner chose.
            PutText(id, "text " + std::to_string(id));
        }
        folder_ = Folder("works");
        CAdultPrefs().SetChallengeFolder(Folder("challenges"));
    }

    static std::unique_ptr<XPixelMap> Thumbnail(uint8_t colour = 95) {
        return pixeltest::FilledMap(64, 64, colour);
    }
    std::unique_ptr<XOutFileStream> Save(const char *baseName = "abc",
                                         std::unique_ptr<XOutFileStream> *copy = nullptr,
                                         const SaveDialogMaker &maker = nullptr) {
        // Type and maker go together here; a test that has to mix them calls RunSaveDialog itself.
        const uint32_t type = maker ? kRebusType : kAirType;
        return RunSaveDialog(testsupport::CurrentLayer(), folder_, Thumbnail(), kCreator, type,
                             XString(baseName), XString("reb"), kBase, nullptr, maker, copy);
    }
    std::unique_ptr<XInFileStream> Open(bool withTrash = false, XString *path = nullptr) {
        return RunOpenDialog(testsupport::CurrentLayer(), folder_, XString("reb"), kBase, nullptr,
                             path, withTrash);
    }

    // Finds the first animation that is a D or derived from it, so asking for CSaveDialog also
    // finds an activity's own save dialog. Null when no such dialog is up; the layer keeps the
    // ownership.
    template <class D> D *Dialog() {
        for (int32_t i = 0; i < layers_.animation->GetAnimationCount(); ++i) {
            if (auto *d = dynamic_cast<D *>(layers_.animation->GetAnimationByIndex(i))) {
                return d;
            }
        }
        return nullptr;
    }
    // Call it only from a step, while a dialog is up.
    bool OKActive() { return Dialog<CBaseFileDialog>()->IsOKActive(); }
    // Drags the work's thumbnail into the cell, names it and presses OK.
    void SaveInto(XPoint cell, const std::string &name = {}) {
        // The steps run after this method has returned, so they capture the cell and the name by
        // value.
        Step([=, this] { Drag(kWorkThumbnail, CellCentre(cell)); });
        // With no name given, the box keeps the base name passed to Save.
        if (!name.empty()) {
            Step([=, this] { Type(name); });
        }
        Step([=, this] { Click(kOK); });
    }

    std::filesystem::path PathOf(const std::string &name) const {
        return dir_.Path() / "works" / name;
    }
    SFileInfo HeaderOf(const std::filesystem::path &path, std::string *body = nullptr) {
        XInFileStream in(XFileSpec(XString(path.c_str())), false);
        // Reading the header leaves the stream at the first byte after it, so the rest of the file
        // is the body.
        SFileInfo info = ReadThumbnail(in);
        if (body != nullptr) {
            body->clear();
            while (!in.AtEnd()) {
                uint8_t c = 0;
                in.Read(&c, 1);
                body->push_back(static_cast<char>(c));
            }
        }
        return info;
    }
    // The message boxes shown since the last call.
    std::vector<std::string> Boxes() {
        const auto &all = host_.GetMessageBoxes();
        std::vector<std::string> fresh(all.begin() + static_cast<ptrdiff_t>(boxesSeen_), all.end());
        // The host's list keeps growing, so the count marks where the next call starts: after two
        // boxes, it begins at index 2.
        boxesSeen_ = all.size();
        return fresh;
    }
    size_t boxesSeen_ = 0;

    XDirSpec folder_;
};

} // namespace runnertest

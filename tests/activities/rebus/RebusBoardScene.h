#pragma once
// The scene of the rebus board tests: the sticker scene (a child "Kim" whose folder lies in a
// temporary folder, the word boxes' font and frames) with the answer line's font, the strip's
// pictures, the board's texts, a sample table of three rows, a cursor region set, and a Rebus
// pane that records the sequences the board plays and the buttons it switches, and whose file
// dialogs save into and open from the folders the board names.

#include "activities/rebus/board/RebusBoard.h"
#include "activities/rebus/board/RebusBoardCheck.h"
#include "activities/rebus/board/RebusBoardFiles.h"
#include "activities/rebus/board/RebusBoardPrinter.h"
#include "activities/rebus/board/RebusBoardState.h"
#include "activities/rebus/board/RestrainedTextBox.h"
#include "activities/rebus/media/MediaBlock.h"
#include "activities/rebus/media/MediaCell.h"
#include "activities/services/files/FileDialogRunners.h"
#include "activities/services/files/SavedWorkHeader.h"
#include "framework/core/CAdultPrefs.h"
#include "framework/core/XInHandleStream.h"
#include "framework/core/XOutHandleStream.h"
#include "framework/display/CCursorRegionSet.h"
#include "framework/media/XPixelMap.h"
#include "game/FarwindPane.h"
#include "platform/Exceptions.h"
#include "tests/activities/rebus/StickerScene.h"
#include "text/CTextBoxGroup.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rebusboardtest {

namespace fs = std::filesystem;

using wordboxtest::kPicture;

// One sequence the board asked the pane to play: its id, its done command and whether it
// drives an animation (the check's pointer animation).
struct Played {
    int32_t id = 0;
    int32_t done = kNoDoneCommand;
    bool pointer = false;
    bool operator==(const Played &) const = default;
};

inline std::ostream &operator<<(std::ostream &out, const Played &p) {
    out << "{" << p.id << ", ";
    if (p.done == kNoDoneCommand) {
        out << "none";
    } else {
        out << p.done;
    }
    return out << (p.pointer ? ", pointer}" : "}");
}

// An output file stream whose body writes fail as on a full disk, once the header is written.
class FullDiskStream : public XOutFileStream {
public:
    using XOutFileStream::XOutFileStream;
    int32_t allowed = 0; // bytes that still go through

protected:
    void WriteBytes(const void *buffer, int32_t count) override {
        if (count > allowed) {
            throw CFileException(CFileException::diskFull, "board", "The disk is full.");
        }
        allowed -= count;
        XOutFileStream::WriteBytes(buffer, count);
    }
};

// The word-box tests' pane, which also plays the board's sequences and runs its dialogs here.
class BoardPane : public wordboxtest::PromptPane {
public:
    void SetInputEnabled(bool enabled) override { inputEnabled = enabled; }
    void PlayBoardSequence(int32_t id, int32_t done, XAnimation *animation) override {
        played.push_back({id, done, animation != nullptr});
        animations.push_back(animation);
    }
    void EnableButtons(bool enabled) override { buttons.push_back(enabled); }
    void EnableChallengeButtons(bool enabled) override { challengeButtons.push_back(enabled); }

    // Saves as `saveName` in the folder asked for (nothing when it is empty); with `wantCopy`,
    // and when the board offers one, a challenge copy of the same name in the challenge folder.
    std::unique_ptr<XOutFileStream>
    RunBoardSaveDialog(const XDirSpec &folder, std::unique_ptr<XPixelMap> thumbnail,
                       uint32_t creator, uint32_t fileType, const XString &baseName,
                       const XString &extension, int32_t baseId, const SaveDialogMediaIds *,
                       std::unique_ptr<XOutFileStream> *challengeCopy) override {
        saveFolder = folder;
        saveArgs = {creator, fileType, static_cast<uint32_t>(baseId)};
        saveNames = std::string(baseName.CStr()) + "." + extension.CStr();
        copyOffered = challengeCopy != nullptr;
        buttonsDuringDialog = buttons;
        saveThumbnail = std::shared_ptr<XPixelMap>(std::move(thumbnail));
        if (saveName.empty()) {
            return nullptr;
        }
        SFileInfo info;
        info.thumbnail = saveThumbnail;
        info.title = baseName;
        info.fileName = XString(saveName.c_str());
        XDirSpec::Create(folder);
        std::unique_ptr<XOutFileStream> out;
        if (failBody) {
            auto failing =
                std::make_unique<FullDiskStream>(folder, info.fileName, fileType, creator, false);
            failing->allowed = 1 << 20;
            WriteFileInfo(*failing, info);
            failing->allowed = 0;
            out = std::move(failing);
        } else {
            out = std::make_unique<XOutFileStream>(folder, info.fileName, fileType, creator, false);
            WriteFileInfo(*out, info);
        }
        if (challengeCopy != nullptr && wantCopy) {
            const XDirSpec challenge = CAdultPrefs().GetChallengeFolder();
            XDirSpec::Create(challenge);
            *challengeCopy = std::make_unique<XOutFileStream>(challenge, info.fileName, fileType,
                                                              creator, false);
            WriteFileInfo(**challengeCopy, info);
        }
        return out;
    }

    // Opens `openPath` (nothing when it is empty), past its header.
    std::unique_ptr<XInFileStream> RunBoardOpenDialog(const XDirSpec &folder, const XString &,
                                                      int32_t, const SaveDialogMediaIds *,
                                                      XString *path, bool withTrashCan) override {
        openFolder = folder;
        openReceiver = path != nullptr;
        openTrash = withTrashCan;
        if (openPath.empty()) {
            return nullptr;
        }
        auto in = std::make_unique<XInFileStream>(XFileSpec(XString(openPath.c_str())), false);
        ReadThumbnail(*in);
        if (path != nullptr) {
            *path = XString(openPath.c_str());
        }
        return in;
    }

    // Hands the done commands of the sequences played so far to the board, in order, as the
    // pane does when each ends.
    void Deliver(RebusBoard &board) {
        const std::vector<Played> done = played;
        for (const Played &p : done) {
            if (p.done >= RebusBoardCheck::kPointerBoxBase &&
                p.done < RebusBoardCheck::kPointerEndSequence) {
                board.GetCheck().SolveBoxForCommand(p.done);
            } else if (p.done == RebusBoardCheck::kFinishCheckDone) {
                board.GetCheck().FinishCheck();
            }
        }
    }

    std::vector<Played> played;
    std::vector<XAnimation *> animations;
    std::vector<bool> buttons;
    std::vector<bool> buttonsDuringDialog;
    std::vector<bool> challengeButtons;
    bool inputEnabled = true;

    std::string saveName; // the name the child gives; empty: cancelled
    bool wantCopy = false;
    bool failBody = false;
    XDirSpec saveFolder;
    std::vector<uint32_t> saveArgs;
    std::string saveNames;
    bool copyOffered = false;
    std::shared_ptr<XPixelMap> saveThumbnail;

    std::string openPath;
    XDirSpec openFolder;
    bool openReceiver = false;
    bool openTrash = false;
};

// A word of a board record: the word, and whether its strip holds the test picture.
struct Word {
    std::string text;
    bool picture = true;
};

class RebusBoardScene : public stickertest::StickerScene {
protected:
    static constexpr const char *kRebusFolder = "Rebus";
    static constexpr const char *kExtension = "reb";

    void SetUp() override {
        StickerScene::SetUp();
        orb::OrbArchiveWriter writer;
        writer.Add(kTextType, RebusBoard::kAnswerLineFont,
                   std::string_view(layouttest::Description(10, false)));
        writer.Add(kPcxImageType, RebusBoard::kAnswerLineFont,
                   imagewriter::WritePcx(layouttest::Sheet(8, 2), fonttest::GreyPalette()));
        AddResourceFetcher(MakeOrbFetcher(
            XFileSpec(XString(dir_.Write("AnswerFont.ORB", writer.Build()).c_str()))));
        Put(MediaBlock::kFrameSprite, 76, 70, 62);
        Put(MediaBlock::kAnimationImage, 20, 14, 63);
        Put(MediaBlock::kSoundImage, 20, 14, 64);
        Put(MediaBlock::kPlusImage, 14, 14, 65);
        Put(MediaBlock::kMinusImage, 14, 14, 66);
        Put(MediaBlock::kSignHintSprite, 20, 20, 67);
        Put(MediaBlock::kCellHintSprite, 20, 20, 68);
        fetcher_->Put(kTextType, RebusBoardFiles::kRebusFolderText, kRebusFolder);
        fetcher_->Put(kTextType, RebusBoardFiles::kBaseNameText, "Rebus");
        fetcher_->Put(kTextType, RebusBoardFiles::kExtensionText, kExtension);
        fetcher_->Put(kTextType, RebusBoard::kNoBoardText, "That is not a rebus.");
        fetcher_->Put(kTextType, kDiskFullText, "The disk is full.");
        // The last column is never copied into a box.
        fetcher_->Put(kTextType, RebusSamples::kSampleTable,
                      "a bee sees\ta\tbee\tsees\tnote\r\n"
                      "one sun\tone\tsun\t\tnote\r\n"
                      "hat\that\t\t\tnote\r\n");
        regions_ = std::make_unique<CCursorRegionSet>(Pane());
    }
    void OpenScreen() override {
        pane_ = OpenStandIn<BoardPane>(&layer_);
        rebus_ = pane_;
    }
    void TearDown() override {
        board_.reset();
        regions_.reset();
        StickerScene::TearDown();
    }

    RebusBoard &Make(int32_t mode) {
        board_.reset();
        board_ = std::make_unique<RebusBoard>(layer_, mode, pane_);
        return *board_;
    }

    // A board stream (after the stream header) of the answer and the words: each record's word
    // is the word, and its strip holds the test picture when asked. Made before the board that
    // reads it: the boxes written here join no board.
    XMemHandle Stream(const std::string &answer, const std::vector<Word> &words,
                      int32_t magic = RebusBoard::kBoardMagic, bool withFileInfo = false) {
        XOutHandleStream out;
        if (withFileInfo) {
            SFileInfo info;
            info.thumbnail = std::make_shared<XPixelMap>(XSize(64, 64));
            info.title = XString("Board");
            WriteFileInfo(out, info);
        }
        out.WriteLong(magic);
        out << XString(answer.c_str());
        out.WriteLong(static_cast<int32_t>(words.size()));
        wordboxtest::ListBoard none;
        for (size_t i = 0; i < words.size(); ++i) {
            WordBox box(&none, CTextBuffer(), std::min<int32_t>(static_cast<int32_t>(i), 8), layer_,
                        true, pane_);
            box.SetWordText(CTextBuffer(words[i].text.c_str()));
            if (words[i].picture) {
                box.GetMediaBlock()->GetCell(0)->SetItem(kPicture, nullptr, true);
            }
            box.WriteTo(out);
        }
        return out.GetHandle();
    }

    // Reads the stream into the board; what Read threw, as text ("" when nothing).
    std::string ReadInto(RebusBoard &board, const XMemHandle &stream) {
        XInHandleStream in(stream);
        try {
            board.Read(in);
        } catch (const CException &failure) {
            return failure.what();
        }
        return "";
    }

    // A play (or challenge) board of the words, each with a picture.
    RebusBoard &Board(int32_t mode, const std::vector<std::string> &answers,
                      const std::string &answer = "a rebus") {
        std::vector<Word> words;
        for (const std::string &a : answers) {
            words.push_back({a, true});
        }
        const XMemHandle stream = Stream(answer, words);
        RebusBoard &board = Make(mode);
        EXPECT_EQ(ReadInto(board, stream), "");
        return board;
    }

    static std::string Text(const CTextBox &box) { return wordboxtest::Text(box); }
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (int32_t i = 0; i < board_->GetBoxCount(); ++i) {
            texts.push_back(Text(*board_->GetBoxAt(i)));
        }
        return texts;
    }
    std::vector<std::string> Answers() const {
        std::vector<std::string> answers;
        for (int32_t i = 0; i < board_->GetBoxCount(); ++i) {
            const CTextBuffer &a = board_->GetBoxAt(i)->GetAnswer();
            answers.emplace_back(a.GetChars(), static_cast<size_t>(a.GetLength()));
        }
        return answers;
    }

    fs::path RebusFolder() { return Folder().parent_path() / kRebusFolder; }
    fs::path ChallengeFolder() {
        return fs::path(CAdultPrefs().GetChallengeFolder().GetPath().CStr());
    }
    static std::vector<std::string> FilesIn(const fs::path &folder) {
        std::vector<std::string> names;
        if (fs::exists(folder)) {
            for (const auto &entry : fs::directory_iterator(folder)) {
                names.push_back(entry.path().filename().string());
            }
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    BoardPane *pane_ = nullptr;
    std::unique_ptr<CCursorRegionSet> regions_;
    std::unique_ptr<RebusBoard> board_;
};

} // namespace rebusboardtest

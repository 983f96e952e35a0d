#pragma once
// The scene of the sticker-picker tests: the word-box scene with a child ("Kim") whose folder
// lies in a temporary folder, the picker's texts and button pictures, and a sticker table of
// two categories: nine animals (the name's case varies, which does not start a category) and
// four birds, each row one picture; the first bird has a sound.

#include "activities/rebus/media/MediaPlayer.h"
#include "activities/rebus/stickers/StickerPicker.h"
#include "framework/core/XInFileStream.h"
#include "framework/core/XKidTracker.h"
#include "framework/core/XOutFileStream.h"
#include "framework/core/XPrefs.h"
#include "platform/UserFolders.h"
#include "tests/activities/rebus/WordBoxScene.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace stickertest {

namespace fs = std::filesystem;

class StickerScene : public wordboxtest::WordBoxScene {
protected:
    void SetUp() override {
        WordBoxScene::SetUp();
        platform::SetUserFoldersRootForTesting(dir_.Path() / "user");
        XPrefs::SetRegistryKey("Tovane");
        XPrefs::SetAppTitle("Harrowmere");
        CreateKidTracker(1);
        GetKidTracker()->SetCurrentUser("Kim");
        fetcher_->Put(kTextType, StickerPicker::kOwnLabelText, "Mine");
        fetcher_->Put(kTextType, StickerFiles::kCacheNameText, "Stickers.cache");
        fetcher_->Put(kTextType, StickerFiles::kFolderNameText, "Stickers");
        fetcher_->Put(kTextType, StickerFiles::kSuffixText, ".stk");
        fetcher_->Put(kTextType, StickerPicker::kNoNumberText, "No room");
        fetcher_->Put(kTextType, StickerPicker::kScanFailedText, "Scan failed");
        std::string table;
        for (int i = 0; i < 9; ++i) {
            table += i == 4 ? "ANIMALS" : "Animals";
            table += "\tp\t530001\t0\t\t\r\n";
        }
        for (int i = 0; i < 4; ++i) {
            table += i == 0 ? "Birds\tp\t530001\t7\t\t\r\n" : "Birds\tp\t530001\t0\t\t\r\n";
        }
        fetcher_->Put(kTextType, StickerPicker::kStickerTable, table);
        fetcher_->Put(kImaSoundType, 7, "sound");
        fetcher_->Put(kTextType, StickerPicker::kPopupTable, "0\t0\t60\t14\r\n0\t14\t60\t28\r\n");
        for (int32_t id : {500100, 500101, 500103, 500104, 500107, 500108, 500109, 500110}) {
            Put(id, 16, 12, 50);
        }
        Put(StickerPicker::kTrashSprite, 30, 30, 51);
        Put(500115, 40, 40, 52); // the sound icon
    }
    void TearDown() override {
        picker_.reset();
        DeleteKidTracker();
        platform::SetUserFoldersRootForTesting({});
        WordBoxScene::TearDown();
    }

    fs::path Folder() {
        return fs::path(GetKidTracker()->GetCurrentUserFolder().GetPath().CStr()) / "Stickers";
    }
    StickerPicker &Open() {
        picker_ = std::make_unique<StickerPicker>(layer_, &board_, rebus_);
        return *picker_;
    }
    // A player holding the test picture.
    std::unique_ptr<MediaPlayer> Picture() {
        auto player = std::make_unique<MediaPlayer>(layer_, 641, 481, false, rebus_);
        player->SetItem(wordboxtest::kPicture, nullptr, false);
        return player;
    }
    // A file in the sticker folder starting with the mark (a sticker when it is 500030).
    void WriteFile(const std::string &name, int32_t mark) {
        fs::create_directories(Folder());
        XOutFileStream out(XDirSpec(XString(Folder().c_str())), XString(name.c_str()), 0, 0, false);
        out << mark;
        if (mark == StickerFiles::kStickerMark) {
            Picture()->WriteTo(out);
        }
        out.Close();
    }
    void WriteCache(const std::vector<std::string> &names, int32_t count) {
        fs::create_directories(Folder());
        XOutFileStream out(XDirSpec(XString(Folder().c_str())), XString("Stickers.cache"), 0, 0,
                           false);
        out << count;
        for (const std::string &name : names) {
            out << XString(name.c_str());
        }
        out.Close();
    }
    // The cache's names; "tail" added when bytes follow them.
    std::vector<std::string> CacheNames() {
        XInFileStream in(XDirSpec(XString(Folder().c_str())), XString("Stickers.cache"), false);
        int32_t count = 0;
        in >> count;
        std::vector<std::string> names;
        for (int32_t i = 0; i < count; ++i) {
            XString name;
            in >> name;
            names.emplace_back(name.CStr());
        }
        if (!in.AtEnd()) {
            names.emplace_back("tail");
        }
        return names;
    }
    std::vector<std::string> Listed() {
        std::vector<std::string> names;
        for (int32_t i = 0; i < picker_->GetFileCount(); ++i) {
            names.emplace_back(picker_->GetFile(i).GetName().CStr());
        }
        return names;
    }

    std::unique_ptr<StickerPicker> picker_;
};

} // namespace stickertest

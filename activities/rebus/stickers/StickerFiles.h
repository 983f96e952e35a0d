#pragma once
// StickerFiles: the child's own stickers on disk: the sticker folder in the child's folder, the
// list of its sticker files (newest first) and the cache file that keeps that list.
//
// A sticker file: the framework stream header, int32 500030, then the player record. The list
// cache: the stream header, int32 n, then n file names as XStrings in list order (newest first).
// Names from the cache are taken only when they are plain names in the folder ending with the
// suffix and the file is a sticker; a cache that cannot be read is rebuilt by scanning the folder.

#include "framework/core/XDirSpec.h"
#include "framework/core/XFileSpec.h"
#include "framework/core/XString.h"

#include <cstdint>
#include <vector>

class MediaPlayer;
class XInStream;

class StickerFiles {
public:
    static constexpr int32_t kStickerMark = 500030;
    static constexpr int32_t kMaxScannedFiles = 200;
    static constexpr int32_t kCacheNameText = 580006;
    static constexpr int32_t kFolderNameText = 580007;
    static constexpr int32_t kSuffixText = 580015;

    StickerFiles();

    // The sticker folder in the current child's folder; false without a child.
    static bool GetStickerFolder(XDirSpec &folder);
    // The suffix and the sticker mark; whatever goes wrong reading it, false.
    static bool IsStickerFile(const XFileSpec &file, const XString &suffix);
    // Reads a sticker stream's mark and player record into the player; false for another mark.
    static bool ReadSticker(XInStream &stream, MediaPlayer &player);
    // Write the whole file in one step (the old one stays when a write fails); throw on failure.
    static void WriteStickerFile(const XFileSpec &file, MediaPlayer &player);
    static void WriteCacheFile(const XFileSpec &file, const std::vector<XFileSpec> &files);
    // Reads the cache's names: those that are plain names ending with the suffix. Throws when
    // the stream fails.
    static std::vector<XString> ReadCacheNames(XInStream &stream, const XString &suffix);

    // Lists the folder's stickers from the cache, or by scanning the folder when the cache
    // cannot be read. Without a child or a folder the list stays empty and nothing is written;
    // a failed scan leaves it empty too.
    enum Listing : int32_t { kNoFolder, kListed, kScanFailed };
    Listing LoadStickerList();
    // Best effort: a cache that cannot be written only costs the next list a scan.
    void WriteStickerCache() const;

    const XString &GetSuffix() const { return suffix_; }
    std::vector<XFileSpec> &Files() { return files_; }
    const std::vector<XFileSpec> &Files() const { return files_; }

private:
    std::vector<XFileSpec> files_;
    XString suffix_;
};

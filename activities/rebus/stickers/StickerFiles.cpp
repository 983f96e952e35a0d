/*
 * Reads and writes the child's sticker files and the list of them. LoadStickerList fills files_
 * from the cache file if it can be read and otherwise by scanning the folder, checking each
 * candidate with IsStickerFile; WriteStickerCache saves files_ for the next time. The readers and
 * writers here mirror each other, so a change to the order of fields on one side needs the same
 * change on the other.
 */
#include "activities/rebus/stickers/StickerFiles.h"

#include "activities/rebus/media/MediaPlayer.h"
#include "framework/core/FourCharCode.h"
#include "framework/core/XFileIterator.h"
#include "framework/core/XInFileStream.h"
#include "framework/core/XKidTracker.h"
#include "framework/core/XOutFileStream.h"
#include "text/CTextBuffer.h"

#include <exception>
#include <string>

namespace {

constexpr uint32_t kCreator = MakeFourCharCode("FrWd");
constexpr uint32_t kStickerType = MakeFourCharCode("Stik");
constexpr uint32_t kCacheType = MakeFourCharCode("Cach");

XString TextOf(int32_t id) {
    return CTextBuffer(id).ToXString();
}

bool EndsWith(const XString &name, const XString &suffix) {
    const std::string n(name.GetData(), name.GetLength());
    const std::string s(suffix.GetData(), suffix.GetLength());
    // The name must be longer than the suffix, so a bare suffix is no match. The size test also
    // guards the subtraction: for a name one character shorter it would wrap to npos, equal to a
    // failed rfind.
    return !s.empty() && n.size() > s.size() && n.rfind(s) == n.size() - s.size();
}

// A name the cache may give: a file of the sticker folder itself, nothing that leads elsewhere.
bool IsPlainName(const XString &name) {
    const std::string n(name.GetData(), name.GetLength());
    if (n.empty() || n == "." || n.find("..") != std::string::npos) {
        return false;
    }
    // The bytes are taken as unsigned so that characters above 127 do not turn negative and get
    // rejected as control characters.
    for (unsigned char c : n) {
        if (c < 32 || c == 127 || c == '/' || c == '\\' || c == ':') {
            return false;
        }
    }
    return true;
}

} // namespace

StickerFiles::StickerFiles() : suffix_(TextOf(kSuffixText)) {}

// Only builds the path; the folder may not exist yet, so callers check for it or create it.
bool StickerFiles::GetStickerFolder(XDirSpec &folder) {
    XKidTracker *tracker = GetKidTracker();
    if (tracker == nullptr) {
        return false;
    }
    folder = XDirSpec(tracker->GetCurrentUserFolder(), TextOf(kFolderNameText));
    return true;
}

bool StickerFiles::IsStickerFile(const XFileSpec &file, const XString &suffix) {
    // The name is tested first, so files with another suffix are never opened.
    if (!EndsWith(file.GetName(), suffix)) {
        return false;
    }
    try {
        XInFileStream stream(file, false);
        int32_t mark = 0;
        stream >> mark;
        return mark == kStickerMark;
    } catch (const std::exception &) {
        return false;
    }
}

void StickerFiles::WriteStickerFile(const XFileSpec &file, MediaPlayer &player) {
    XOutFileStream stream(file, kStickerType, kCreator, false);
    // The mark goes first because IsStickerFile and ReadSticker both check it before anything
    // else.
    stream << kStickerMark;
    player.WriteTo(stream);
    stream.Close();
}

void StickerFiles::WriteCacheFile(const XFileSpec &file, const std::vector<XFileSpec> &files) {
    XOutFileStream stream(file, kCacheType, kCreator, false);
    stream << static_cast<int32_t>(files.size());
    for (const XFileSpec &sticker : files) {
        // Only names are stored; the folder is added again when the cache is read.
        stream << sticker.GetName();
    }
    stream.Close();
}

bool StickerFiles::ReadSticker(XInStream &stream, MediaPlayer &player) {
    int32_t mark = 0;
    stream >> mark;
    if (mark != kStickerMark) {
        return false;
    }
    // The player is touched only after the mark has matched, so another kind of file leaves it
    // unchanged.
    player.ReadFrom(stream);
    return true;
}

std::vector<XString> StickerFiles::ReadCacheNames(XInStream &stream, const XString &suffix) {
    int32_t count = 0;
    stream >> count;
    std::vector<XString> names;
    for (int32_t i = 0; i < count; ++i) {
        XString name;
        stream >> name;
        // A rejected name has still been read from the stream, so the names after it stay in step.
        if (IsPlainName(name) && EndsWith(name, suffix)) {
            names.push_back(name);
        }
    }
    return names;
}

StickerFiles::Listing StickerFiles::LoadStickerList() {
    files_.clear();
    XDirSpec folder;
    if (!GetStickerFolder(folder) || !XDirSpec::Exists(folder)) {
        return kNoFolder;
    }
    try {
        XInFileStream cache(folder, TextOf(kCacheNameText), false);
        for (const XString &name : ReadCacheNames(cache, suffix_)) {
            XFileSpec file(folder, name);
            // The cache may be out of date: names whose file is gone or is not a sticker are left
            // out without failing the whole list.
            if (XFileSpec::Exists(file) && IsStickerFile(file, suffix_)) {
                files_.push_back(file);
            }
        }
        // A readable cache is final even when it yields no stickers; the folder is scanned only
        // after an exception.
        return kListed;
    } catch (const std::exception &) {
        // Drops what was taken before the failure, so the scan below cannot list a file twice.
        files_.clear();
    }
    try {
        for (XFileIterator it(folder);
             it.More() && static_cast<int32_t>(files_.size()) < kMaxScannedFiles; it.Step(1)) {
            const XFileSpec file = it.GetFileSpec();
            if (IsStickerFile(file, suffix_)) {
                files_.push_back(file);
            }
        }
    } catch (const std::exception &) {
        files_.clear();
        return kScanFailed;
    }
    return kListed;
}

void StickerFiles::WriteStickerCache() const {
    XDirSpec folder;
    if (!GetStickerFolder(folder)) {
        return;
    }
    try {
        // The child may not have a sticker folder yet, so it is created before the cache is
        // written into it.
        if (!XDirSpec::Exists(folder)) {
            XDirSpec::Create(folder);
        }
        WriteCacheFile(XFileSpec(folder, TextOf(kCacheNameText)), files_);
    } catch (const std::exception &) {
        // The cache is only a shortcut: the next list scans the folder instead.
    }
}

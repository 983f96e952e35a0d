#pragma once
// RebusReserve: the reserve file that keeps disk space for the Rebus picture cells' cache files.
// It is made 1091952 bytes long in the child's folder, and the cells take from it what their
// files take from the disk and give it back when they delete them, so the space the activity
// uses stays level. Its blocks are really taken on the disk, not merely promised by a length.
// Deleting it with none open removes the leftovers of an earlier run (the child's own regular
// files with the reserve's name).

#include "framework/core/XFile.h"

#include <cstdint>
#include <memory>
#include <string>

class XDirSpec;

class RebusReserve {
public:
    RebusReserve();
    ~RebusReserve();
    RebusReserve(const RebusReserve &) = delete;
    RebusReserve &operator=(const RebusReserve &) = delete;

    // Makes the file afresh; IsReady tells whether that worked.
    void Open();
    void Delete();
    // Grows (delta > 0) or shrinks the file by the bytes a cache file gave back or took.
    void Adjust(int32_t delta);

    bool IsReady() const { return ready_ != 0; }
    const XFile *GetFile() const { return file_.get(); }

    // The child's folder on the disk; false without a signed-in child or without the folder.
    static bool FindChildFolder(XDirSpec &folder);
    // A text resource as a plain name inside the child's folder: up to its first zero byte,
    // empty when it is no plain name.
    static std::string PlainNameText(int32_t textId);

private:
    void MakeReserve();
    // Takes the blocks of the open reserve's first `length` bytes on the disk; throws
    // CFileException (cause 13 when the disk is full) and leaves the file open.
    void AllocateReserve(int64_t length);

    std::unique_ptr<XFile> file_;
    int32_t ready_ = 0;
};

#pragma once
// An input stream over a file: over a file it opens and owns, over an open XFile that someone
// else owns (sharing that file's position), or over a positioned reader with a position of its
// own (what a reader thread reads through, so it never moves the main thread's position).
//
// A read that reaches the end of the file early fails with CFileException cause 14, and so
// does a string whose count is above what the file still holds, before anything is allocated.

#include "framework/core/XFile.h"
#include "framework/core/XInStream.h"

#include <memory>
#include <optional>

class XInFileStream : public XInStream {
public:
    // Opens the file for reading (mode 0); the stream owns it and closes it at its end.
    XInFileStream(const XDirSpec &folder, const XString &name, bool raw);
    XInFileStream(const XFileSpec &fileSpec, bool raw);
    // Reads the open `file` at its position; the file is neither closed nor deleted here.
    XInFileStream(XFile &file, bool raw);
    // A raw stream reading through `reader` from `start`, with a position of its own.
    XInFileStream(XFileReader reader, int64_t start);
    ~XInFileStream() override;

    bool AtEnd() override;
    int32_t GetPosition() override;
    // Seeks from the start of the file.
    void SetPosition(int32_t position) override;

protected:
    void ReadBytes(void *buffer, int32_t count) override;
    bool CheckAvailable(uint32_t count) override;

private:
    int64_t Position();
    int64_t Length();

    std::unique_ptr<XFile> owned_;
    XFile *file_ = nullptr;
    std::optional<XFileReader> reader_;
    int64_t cursor_ = 0;
};

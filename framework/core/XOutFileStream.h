#pragma once
// An output stream into a file, written so that nothing already stored is lost: the bytes go
// to a platform::AtomicFile, which replaces the target in one step (keeping its permission
// bits) when the stream is closed (or ends normally). A stream that fails part-way, or ends
// while an exception is on its way out, removes its new file and leaves the old one as it was.

#include "framework/core/XFileSpec.h"
#include "framework/core/XOutStream.h"

#include <memory>
#include <string>

namespace platform {
class AtomicFile;
}

class XOutFileStream : public XOutStream {
public:
    // The type and the creator are four-character codes this platform does not store.
    XOutFileStream(const XDirSpec &folder, const XString &name, uint32_t type, uint32_t creator,
                   bool raw);
    XOutFileStream(const XFileSpec &fileSpec, uint32_t type, uint32_t creator, bool raw);
    // Finishes as Close does, unless an exception is leaving the scope or a write failed, in
    // which case the old file is kept. Errors here are dropped; call Close to see them.
    ~XOutFileStream() override;

    // Writes the new file through and puts it in the target's place. Throws CFileException
    // when that fails (the old file is then kept). Nothing more may be written afterwards.
    void Close();

protected:
    void WriteBytes(const void *buffer, int32_t count) override;

private:
    std::string target_;
    std::unique_ptr<platform::AtomicFile> file_;
    int uncaught_;
    bool failed_ = false;
};

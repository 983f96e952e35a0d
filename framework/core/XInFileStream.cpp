/*
 * Feeds XInStream from one of two sources: reader_ with its own cursor_, or file_ with the
 * position kept in the XFile. Each constructor sets up just one, so the methods test reader_ to
 * choose, and Position and Length give AtEnd and CheckAvailable one view of both.
 */
#include "framework/core/XInFileStream.h"

XInFileStream::XInFileStream(const XDirSpec &folder, const XString &name, bool raw)
    : XInFileStream(XFileSpec(folder, name), raw) {}

XInFileStream::XInFileStream(const XFileSpec &fileSpec, bool raw)
    : XInStream(raw), owned_(std::make_unique<XFile>(fileSpec)), file_(owned_.get()) {
    owned_->Open(XFile::kRead);
}

XInFileStream::XInFileStream(XFile &file, bool raw) : XInStream(raw), file_(&file) {}

XInFileStream::XInFileStream(XFileReader reader, int64_t start)
    : XInStream(true), reader_(std::move(reader)), cursor_(start) {}

XInFileStream::~XInFileStream() = default;

int64_t XInFileStream::Position() {
    return reader_ ? cursor_ : file_->GetPosition();
}

int64_t XInFileStream::Length() {
    return reader_ ? reader_->GetLength() : file_->GetLength();
}

bool XInFileStream::AtEnd() {
    return Position() >= Length();
}

int32_t XInFileStream::GetPosition() {
    return static_cast<int32_t>(Position());
}

void XInFileStream::SetPosition(int32_t position) {
    if (reader_) {
        cursor_ = position;
    } else {
        file_->Seek(XFile::kFromStart, position);
    }
}

void XInFileStream::ReadBytes(void *buffer, int32_t count) {
    if (!reader_) {
        file_->Read(buffer, count);
        return;
    }
    // The cursor moves by what actually arrived, even when the short read then throws, so a caught
    // failure leaves it after the partial data.
    const int32_t got = reader_->ReadSomeAt(cursor_, buffer, count);
    cursor_ += got;
    if (got != std::max(count, 0)) {
        throw CFileException(CFileException::endOfFile, reader_->GetPath());
    }
}

bool XInFileStream::CheckAvailable(uint32_t count) {
    // Compared on 64 bits so a huge count stays positive: with length 100 and position 96, a count
    // of 5 exceeds the 4 left and throws.
    if (static_cast<int64_t>(count) > Length() - Position()) {
        throw CFileException(CFileException::endOfFile,
                             reader_ ? reader_->GetPath() : file_->NativePath());
    }
    return true;
}

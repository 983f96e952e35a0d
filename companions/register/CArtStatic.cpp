/*
 * Looks up the picture's name in register.dat, decodes the file into a CDIB during construction
 * and draws that copy at each paint. The flag loaded_ joins the two halves: it is set only after
 * both the file read and the decoding succeed, and painting does nothing without it.
 */
#include "companions/register/CArtStatic.h"

#include "companions/register/RegisterFolders.h"
#include "platform/FileSystem.h"
#include "platform/ProfileFile.h"
#include "platform/WholeFile.h"

#include <QPainter>

#include <span>
#include <string>

namespace {

constexpr size_t kMaxPathChars = 260;

} // namespace

CArtStatic::CArtStatic(const RegisterFolders &folders, QWidget *parent) : QWidget(parent) {
    const std::filesystem::path folder = folders.RegisterFolder();
    const std::string name = platform::ProfileFile(folders.RegisterDatPath())
                                 .GetString("Tovane Info", "ArtFileName", "", kMaxPathChars);
    artPath_ = folder.string() + "/" + name;

    // Read directly rather than through CDIB::Load, which reports a bad file: here a bad file
    // only leaves the strip blank.
    std::string bytes;
    // The name is tested, not artPath_, which is never empty because the slash is always added.
    if (!name.empty() &&
        platform::ReadWholeFile(platform::ResolvePath(artPath_.string()), CDIB::kMaxFileBytes,
                                bytes) == platform::ReadStatus::ok) {
        // A view into bytes; CDIB copies what it keeps, so the buffer may go afterwards.
        const std::span<const uint8_t> file(reinterpret_cast<const uint8_t *>(bytes.data()),
                                            bytes.size());
        loaded_ = dib_.Read(file, 0) != 0;
    }
}

void CArtStatic::paintEvent(QPaintEvent *) {
    if (!loaded_) {
        return;
    }
    QPainter painter(this);
    dib_.Paint(&painter, 0, 0);
}

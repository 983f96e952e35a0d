/*
 * Chooses a player from the file name's extension and forwards playing, placing and size queries
 * to it. Both constructors end in OpenFile, the numbered one after building its name from the
 * movie folder. That folder is shared by all movies, so it must be set before a numbered movie is
 * made.
 */
#include "framework/movie/XMovie.h"

#include "framework/core/XFileSpec.h"
#include "framework/movie/CMciAvi.h"
#include "framework/movie/WQTMovie.h"
#include "platform/Exceptions.h"

#include <cctype>
#include <string>

namespace {

XDirSpec gMovieFolder;

} // namespace

XMovie::XMovie(const XString &fileSpec, XWindow *window, const XPoint &position, const XSize &size,
               uint32_t style)
    : style_(style) {
    OpenFile(fileSpec, window, position, size);
}

XMovie::XMovie(int32_t number, XWindow *window, const XPoint &position, const XSize &size,
               uint32_t style)
    : style_(style) {
    OpenFile(NumberedFileName(number), window, position, size);
}

// Defined here, where WMovieBase is a complete type, because unique_ptr needs that to delete the
// player.
XMovie::~XMovie() = default;

void XMovie::OpenFile(const XString &fileSpec, XWindow *window, const XPoint &position,
                      const XSize &size) {
    const std::string name(fileSpec.CStr());
    switch (PlayerKindFor(fileSpec)) {
    case 1:
        // The last argument turns auto-delete off, since player_ owns the player. Until the
        // player's constructor returns, player_ is still null, so a call made on this movie in the
        // meantime finds no player.
        player_ = std::make_unique<CMciAvi>(name, window, position, size, style_, this, false);
        break;
    case 2:
        player_ = std::make_unique<WQTMovie>(name, window, position, size, style_, this, false);
        break;
    default:
        throw CFileException(CFileException::generic, name,
                             "A movie must be an .avi or a .mov file: " + name);
    }
}

int32_t XMovie::PlayerKindFor(const XString &fileSpec) {
    std::string name(fileSpec.CStr());
    const size_t dot = name.find_last_of('.');
    const size_t slash = name.find_last_of("/\\");
    // A dot before the last slash belongs to a folder: "clips.avi/intro" has no extension and
    // gives 0.
    if (dot == std::string::npos || (slash != std::string::npos && slash > dot)) {
        return 0;
    }
    std::string extension = name.substr(dot);
    for (char &c : extension) {
        // toupper is undefined for negative values, which a plain char above 127 may be, hence the
        // cast to unsigned char.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    if (extension == ".AVI") {
        return 1;
    }
    if (extension == ".MOV") {
        return 2;
    }
    return 0;
}

int32_t XMovie::Play() {
    // 0 also comes back when there is no player or it is already playing, so it does not prove
    // that a new play began.
    if (!player_ || player_->IsPlaying() != 0) {
        return 0;
    }
    return player_->Play();
}

void XMovie::Stop() {
    if (player_ && player_->IsPlaying() != 0) {
        player_->Stop();
    }
}

int32_t XMovie::IsPlaying() {
    return player_ ? player_->IsPlaying() : 0;
}

void XMovie::Rewind() {
    if (player_) {
        player_->Rewind();
    }
}

XRect XMovie::GetBounds() const {
    return player_ ? player_->GetBounds() : XRect{};
}

XSize XMovie::GetSize() const {
    return player_ ? player_->GetSize() : XSize{};
}

void XMovie::SetPosition(const XPoint &point) {
    if (player_) {
        player_->SetPosition(point.x, point.y);
    }
}

void XMovie::SetMovieFolder(const XDirSpec &folder) {
    gMovieFolder = folder;
}

const XDirSpec &XMovie::GetMovieFolder() {
    return gMovieFolder;
}

XString XMovie::NumberedFileName(int32_t number) {
    const XString name((std::to_string(number) + ".avi").c_str());
    // With no folder set the bare name is used, so 7 gives "7.avi".
    if (gMovieFolder.GetPath().GetLength() == 0) {
        return name;
    }
    return XFileSpec(gMovieFolder, name).GetPath();
}

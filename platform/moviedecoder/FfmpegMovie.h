#pragma once
// One clip decoded by FFmpeg, in the movie decoder process: the frames one after another,
// converted to palettised or RGB pixels as platform/Movie.h describes them, and the whole sound
// track as PCM.

#include "platform/Movie.h"

#include <memory>
#include <string>

namespace platform {

struct FfmpegCalls;

// Null with `error` filled when the file is no video the library can decode. The calls must
// outlive the clip.
std::unique_ptr<MovieFile> OpenFfmpegMovie(const FfmpegCalls &calls, const std::string &path,
                                           std::string *error);

} // namespace platform

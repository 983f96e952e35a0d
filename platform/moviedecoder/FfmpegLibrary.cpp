#include "platform/moviedecoder/FfmpegLibrary.h"

#include <dlfcn.h>

namespace platform {

namespace {

// The libraries by the names of the major versions the code was built against, so that another
// version's different interface is never bound.
#define HARROW_SONAME(lib, major) "lib" #lib ".so." AV_STRINGIFY(major)
enum Library { kUtil, kCodec, kFormat, kScale, kResample, kLibraryCount };
constexpr const char *kLibraryNames[kLibraryCount] = {
    HARROW_SONAME(avutil, LIBAVUTIL_VERSION_MAJOR),
    HARROW_SONAME(avcodec, LIBAVCODEC_VERSION_MAJOR),
    HARROW_SONAME(avformat, LIBAVFORMAT_VERSION_MAJOR),
    HARROW_SONAME(swscale, LIBSWSCALE_VERSION_MAJOR),
    HARROW_SONAME(swresample, LIBSWRESAMPLE_VERSION_MAJOR)};
#undef HARROW_SONAME

} // namespace

FfmpegLibrary::FfmpegLibrary(const std::string &folder) {
    // Never closed: they serve the process until it ends.
    void *handles[kLibraryCount] = {};
    for (int i = 0; i < kLibraryCount; ++i) {
        const std::string name =
            folder.empty() ? kLibraryNames[i] : folder + "/" + kLibraryNames[i];
        handles[i] = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handles[i] == nullptr) {
            error_ = name + " is missing";
            return;
        }
    }
#define HARROW_BIND(library, name)                                                                 \
    calls_.name = reinterpret_cast<decltype(&::name)>(dlsym(handles[library], #name));             \
    if (calls_.name == nullptr) {                                                                  \
        error_ = std::string(kLibraryNames[library]) + " lacks " #name;                            \
        return;                                                                                    \
    }
    HARROW_FFMPEG_CALLS(HARROW_BIND)
#undef HARROW_BIND
    calls_.av_log_set_level(AV_LOG_QUIET);
    loaded_ = true;
}

} // namespace platform

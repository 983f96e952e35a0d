/*
 * Turns one macro list of FFmpeg functions into a table of function pointers and the code that
 * fills it. The list is expanded twice: here to declare a pointer for each entry, and in the
 * constructor to look each name up with dlsym in the library given beside it. The constructor
 * opens all the libraries before it binds the first name, and stops at the first failure with a
 * message. A caller builds the object, tests whether it loaded, and only then calls FFmpeg through
 * the table.
 */
#pragma once
// FFmpeg's libraries, loaded at run time by the movie decoder process (not linked, so that a
// machine without them still runs the program, without movies): every entry point the decoder
// calls, bound by name, or why they could not be.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libavutil/samplefmt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <string>

namespace platform {

// Every entry point the decoder calls, with the library that holds it.
#define HARROW_FFMPEG_CALLS(X)                                                                     \
    X(kUtil, av_frame_free)                                                                        \
    X(kUtil, av_strerror)                                                                          \
    X(kUtil, av_rescale_q)                                                                         \
    X(kUtil, av_frame_alloc)                                                                       \
    X(kUtil, av_frame_unref)                                                                       \
    X(kUtil, av_channel_layout_default)                                                            \
    X(kUtil, av_channel_layout_copy)                                                               \
    X(kUtil, av_channel_layout_uninit)                                                             \
    X(kUtil, av_log_set_level)                                                                     \
    X(kUtil, av_get_bytes_per_sample)                                                              \
    X(kUtil, av_sample_fmt_is_planar)                                                              \
    X(kCodec, avcodec_free_context)                                                                \
    X(kCodec, av_packet_free)                                                                      \
    X(kCodec, avcodec_alloc_context3)                                                              \
    X(kCodec, avcodec_parameters_to_context)                                                       \
    X(kCodec, avcodec_open2)                                                                       \
    X(kCodec, av_packet_alloc)                                                                     \
    X(kCodec, avcodec_receive_frame)                                                               \
    X(kCodec, av_packet_unref)                                                                     \
    X(kCodec, avcodec_send_packet)                                                                 \
    X(kCodec, avcodec_version)                                                                     \
    X(kFormat, avformat_close_input)                                                               \
    X(kFormat, avformat_open_input)                                                                \
    X(kFormat, avformat_find_stream_info)                                                          \
    X(kFormat, av_find_best_stream)                                                                \
    X(kFormat, av_read_frame)                                                                      \
    X(kFormat, avformat_version)                                                                   \
    X(kScale, sws_freeContext)                                                                     \
    X(kScale, sws_getCachedContext)                                                                \
    X(kScale, sws_scale)                                                                           \
    X(kResample, swr_free)                                                                         \
    X(kResample, swr_alloc_set_opts2)                                                              \
    X(kResample, swr_init)                                                                         \
    X(kResample, swr_get_out_samples)                                                              \
    X(kResample, swr_convert)

// A function added to the list gets its pointer and its lookup together. Its first argument must
// be one of the Library enumerators in FfmpegLibrary.cpp, and its name must be declared by the
// FFmpeg headers included above, because the pointer's type is taken from that declaration.
struct FfmpegCalls {
// For av_frame_free this yields a member av_frame_free of type pointer to that function, null
// until bound. The leading :: picks the global function, not the member of the same name, and
// decltype doesn't evaluate its operand, so no link to the library is needed.
#define HARROW_DECLARE(library, name) decltype(&::name) name = nullptr;
    HARROW_FFMPEG_CALLS(HARROW_DECLARE)
#undef HARROW_DECLARE
};

// One load of the libraries, for the decoder process's whole life.
class FfmpegLibrary {
public:
    // Loads them from `folder` (empty: the system's search path).
    explicit FfmpegLibrary(const std::string &folder);
    // With the copy operations deleted there is no implicit move either, so the references that
    // Calls and Error give stay valid as long as the object lives.
    FfmpegLibrary(const FfmpegLibrary &) = delete;
    FfmpegLibrary &operator=(const FfmpegLibrary &) = delete;

    // Every call bound; else `Error` says what is missing.
    bool IsLoaded() const { return loaded_; }
    // Holds the first failure only: a library that did not open as "... is missing", a function
    // not found as "... lacks ...". Empty after a full load.
    const std::string &Error() const { return error_; }
    // After a failed bind the earlier pointers stay set and the later ones null, so a single
    // non-null pointer does not prove that the load succeeded.
    const FfmpegCalls &Calls() const { return calls_; }

private:
    FfmpegCalls calls_;
    // Set in the constructor's last step, once every pointer was found non-null and FFmpeg's
    // logging was silenced; each early return leaves it false.
    bool loaded_ = false;
    std::string error_;
};

} // namespace platform

/*
 * Decodes one clip: its video frame by frame into palettised or RGB pixels, and its sound, on
 * request, into PCM pieces. Opening fills the size, timing and sound figures the getters report.
 * After that, each frame read asks the decoder for output and feeds it packets from the container
 * until it gives some. Sound goes through a second demuxer and decoder opened on the same path, so
 * reading it does not move the video's place. A clip must have been initialised successfully
 * before any getter or read, because those use the decoder without checking it.
 */
#include "platform/moviedecoder/FfmpegMovie.h"

#include "platform/moviedecoder/FfmpegLibrary.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

// Frees FFmpeg's objects through the calls of the load that made them.
struct FormatCloser {
    // Null only in the closer of a pointer that is still empty, which unique_ptr does not call.
    // Move assignment brings the closer along with the object.
    const FfmpegCalls *ff = nullptr;
    void operator()(AVFormatContext *context) const { ff->avformat_close_input(&context); }
};
struct CodecCloser {
    const FfmpegCalls *ff = nullptr;
    void operator()(AVCodecContext *context) const { ff->avcodec_free_context(&context); }
};
struct FrameCloser {
    const FfmpegCalls *ff = nullptr;
    void operator()(AVFrame *frame) const { ff->av_frame_free(&frame); }
};
struct PacketCloser {
    const FfmpegCalls *ff = nullptr;
    void operator()(AVPacket *packet) const { ff->av_packet_free(&packet); }
};
struct ScaleCloser {
    const FfmpegCalls *ff = nullptr;
    void operator()(SwsContext *context) const { ff->sws_freeContext(context); }
};
struct ResampleCloser {
    const FfmpegCalls *ff = nullptr;
    void operator()(SwrContext *context) const { ff->swr_free(&context); }
};

using FormatPtr = std::unique_ptr<AVFormatContext, FormatCloser>;
using CodecPtr = std::unique_ptr<AVCodecContext, CodecCloser>;
using FramePtr = std::unique_ptr<AVFrame, FrameCloser>;
using PacketPtr = std::unique_ptr<AVPacket, PacketCloser>;

std::string ErrorText(const FfmpegCalls &ff, int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    ff.av_strerror(code, text, sizeof text);
    return text;
}

// Opens the container and the decoder of its best stream of `type`; false with a message.
bool OpenStream(const FfmpegCalls &ff, const std::string &path, AVMediaType type, FormatPtr &format,
                CodecPtr &codec, int &streamIndex, std::string *error) {
    // Stays a plain pointer until the open succeeds: avformat_open_input frees the context itself
    // when it fails, so the first return has nothing to release.
    AVFormatContext *raw = nullptr;
    if (const int code = ff.avformat_open_input(&raw, path.c_str(), nullptr, nullptr); code < 0) {
        *error = path + ": " + ErrorText(ff, code);
        return false;
    }
    format = FormatPtr(raw, FormatCloser{&ff});
    // Some containers state codec details only in their packets. This reads ahead to fill them in,
    // and the packets it used are still delivered by av_read_frame afterwards.
    if (const int code = ff.avformat_find_stream_info(raw, nullptr); code < 0) {
        *error = path + ": " + ErrorText(ff, code);
        return false;
    }
    const AVCodec *decoder = nullptr;
    // The two -1 values express no wish for a particular or a related stream. Because a decoder is
    // asked for too, streams without one are passed over.
    streamIndex = ff.av_find_best_stream(raw, type, -1, -1, &decoder, 0);
    if (streamIndex < 0 || decoder == nullptr) {
        *error = path + (type == AVMEDIA_TYPE_VIDEO ? ": no video the library can decode"
                                                    : ": no sound track");
        return false;
    }
    // The order matters: the stream's parameters, such as size and codec setup data, have to be in
    // the context before avcodec_open2 starts the decoder.
    codec = CodecPtr(ff.avcodec_alloc_context3(decoder), CodecCloser{&ff});
    if (!codec ||
        ff.avcodec_parameters_to_context(codec.get(), raw->streams[streamIndex]->codecpar) < 0 ||
        ff.avcodec_open2(codec.get(), decoder, nullptr) < 0) {
        *error = path + ": the decoder would not open";
        return false;
    }
    return true;
}

class FfmpegMovie final : public MovieFile {
public:
    explicit FfmpegMovie(const FfmpegCalls &calls) : ff_(&calls) {}

    bool Init(const std::string &path, std::string *error) {
        path_ = path;
        if (!OpenStream(*ff_, path, AVMEDIA_TYPE_VIDEO, format_, codec_, stream_, error)) {
            return false;
        }
        // Bounds the buffers that Convert makes: the largest RGB frame is 4096 * 4096 * 3 =
        // 50,331,648 bytes. Convert checks each frame again, since a stream can change size
        // midway.
        if (codec_->width <= 0 || codec_->height <= 0 || codec_->width > 4096 ||
            codec_->height > 4096) {
            *error = path + ": the video has no usable size";
            return false;
        }
        const AVStream *stream = format_->streams[stream_];
        AVRational rate = stream->avg_frame_rate;
        if (rate.num <= 0 || rate.den <= 0) {
            rate = stream->r_frame_rate;
        }
        // Whole milliseconds per frame, rounded down: 15/1 gives 66 and 30000/1001 gives 33. The
        // lower bound of 1 covers rates above 1000, where the division gives 0. With no usable
        // rate, 66 is assumed.
        frameMs_ = rate.num > 0 && rate.den > 0 ? static_cast<int32_t>(std::clamp<int64_t>(
                                                      1000LL * rate.den / rate.num, 1, INT32_MAX))
                                                : 66;
        // Zero when the container states no count, so callers cannot take 0 to mean an empty clip.
        frameCount_ = static_cast<int32_t>(std::clamp<int64_t>(stream->nb_frames, 0, INT32_MAX));
        // A damaged header may state any count or duration: keep the figures in range.
        const auto clampMs = [](int64_t ms) {
            return static_cast<int32_t>(std::clamp<int64_t>(ms, 0, INT32_MAX));
        };
        // Multiplied in 64 bits, where even two factors of INT32_MAX fit, and brought back into
        // range by clampMs.
        const int64_t framesMs = int64_t{frameCount_} * frameMs_;
        if (stream->duration > 0) {
            durationMs_ = clampMs(
                ff_->av_rescale_q(stream->duration, stream->time_base, AVRational{1, 1000}));
        } else if (format_->duration > 0) {
            // The container's duration is in units of 1/AV_TIME_BASE, that is microseconds, so
            // dividing by 1000 gives milliseconds.
            durationMs_ = clampMs(format_->duration / (AV_TIME_BASE / 1000));
        } else {
            durationMs_ = clampMs(framesMs);
        }
        // The frames may outlast the stated duration, and the longer figure wins: 100 frames of 66
        // ms make 6600, which replaces a stated 6000.
        if (frameCount_ > 0) {
            durationMs_ = std::max(durationMs_, clampMs(framesMs));
        }
        // Tells only that a sound stream exists. Whether it can be decoded comes out in
        // StartAudio.
        for (unsigned i = 0; i < format_->nb_streams; ++i) {
            if (format_->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO) {
                hasAudio_ = true;
            }
        }
        frame_ = FramePtr(ff_->av_frame_alloc(), FrameCloser{ff_});
        packet_ = PacketPtr(ff_->av_packet_alloc(), PacketCloser{ff_});
        return frame_ && packet_;
    }

    int32_t GetWidth() const override { return codec_->width; }
    int32_t GetHeight() const override { return codec_->height; }
    int32_t GetDurationMs() const override { return durationMs_; }
    int32_t GetFrameCount() const override { return frameCount_; }
    int32_t GetFrameMs() const override { return frameMs_; }
    bool HasAudio() const override { return hasAudio_; }
    std::string GetCodecName() const override { return codec_->codec->name; }

    // Takes a finished frame from the decoder if there is one, and otherwise feeds it one packet
    // and asks again. One packet may give no frame or several, so packets and frames are not
    // paired. Once ended_ is set, further calls return false until Rewind clears it.
    bool ReadFrame(MovieFrame &out) override {
        while (!ended_) {
            const int got = ff_->avcodec_receive_frame(codec_.get(), frame_.get());
            if (got == 0) {
                const bool ok = Convert(out);
                ff_->av_frame_unref(frame_.get());
                if (ok) {
                    return true;
                }
                // A frame that could not be converted is dropped and the next one tried, so one
                // bad picture does not end the clip.
                continue;
            }
            if (got != AVERROR(EAGAIN)) {
                // The end of the stream, or a decoder that gave up.
                ended_ = true;
                break;
            }
            // The decoder wants more: the next packet of the video stream, or the drain.
            if (draining_) {
                // With the drain begun there is nothing left to feed, so a decoder that still asks
                // for input would keep this loop turning for ever.
                ended_ = true;
                break;
            }
            int read = 0;
            while ((read = ff_->av_read_frame(format_.get(), packet_.get())) >= 0 &&
                   packet_->stream_index != stream_) {
                // Packets of other streams hold references to their data, which must be dropped
                // before the packet object is filled again.
                ff_->av_packet_unref(packet_.get());
            }
            // A read error counts as the end of the file. The null packet tells the decoder that
            // no more input comes, so that it hands out the frames it was still holding back.
            if (read < 0) {
                draining_ = true;
                ff_->avcodec_send_packet(codec_.get(), nullptr);
                continue;
            }
            const int sent = ff_->avcodec_send_packet(codec_.get(), packet_.get());
            ff_->av_packet_unref(packet_.get());
            if (sent < 0 && sent != AVERROR(EAGAIN)) {
                // A damaged packet: skip it, as a player would.
                continue;
            }
        }
        return false;
    }

    bool Rewind() override {
        // Opened afresh rather than sought: some demuxers hand a palettised codec its colours
        // only with the first packet, and a decoder flushed by a seek forgets them.
        std::string error;
        FfmpegMovie fresh(*ff_);
        // The new clip is opened completely before anything is replaced, so a failure leaves this
        // one at its old place. The sound track is not touched and keeps its own position.
        if (!fresh.Init(path_, &error)) {
            return false;
        }
        format_ = std::move(fresh.format_);
        codec_ = std::move(fresh.codec_);
        frame_ = std::move(fresh.frame_);
        packet_ = std::move(fresh.packet_);
        stream_ = fresh.stream_;
        ended_ = draining_ = false;
        index_ = 0;
        return true;
    }

    bool StartAudio(int32_t rate, int32_t channels, int32_t bits) override {
        // The old track goes first, so after any failure below ReadAudioPiece finds no track and
        // returns false. A successful call starts again from the beginning of the sound.
        audio_.reset();
        if (!hasAudio_ || !IsMovieAudioFormat(rate, channels, bits)) {
            return false;
        }
        auto audio = std::make_unique<AudioTrack>(*ff_);
        std::string error;
        if (!OpenStream(*ff_, path_, AVMEDIA_TYPE_AUDIO, audio->format, audio->codec, audio->stream,
                        &error)) {
            return false;
        }
        const AVCodecContext &codec = *audio->codec;
        audio->inChannels = codec.ch_layout.nb_channels > 0 ? codec.ch_layout.nb_channels : 1;
        // The limit of 64 channels matches the array of plane pointers in ReadAudioPiece, so the
        // two must change together.
        if (codec.sample_rate <= 0 || audio->inChannels > 64 ||
            ff_->av_get_bytes_per_sample(codec.sample_fmt) <= 0) {
            return false;
        }
        AVChannelLayout outLayout;
        ff_->av_channel_layout_default(&outLayout, channels);
        AVChannelLayout inLayout;
        if (codec.ch_layout.nb_channels > 0) {
            ff_->av_channel_layout_copy(&inLayout, &codec.ch_layout);
        } else {
            ff_->av_channel_layout_default(&inLayout, 1);
        }
        SwrContext *rawSwr = nullptr;
        // Eight-bit PCM is unsigned with its silence at 128, while sixteen-bit is signed. Both
        // formats are interleaved.
        const AVSampleFormat outFormat = bits == 8 ? AV_SAMPLE_FMT_U8 : AV_SAMPLE_FMT_S16;
        const int made = ff_->swr_alloc_set_opts2(&rawSwr, &outLayout, outFormat, rate, &inLayout,
                                                  codec.sample_fmt, codec.sample_rate, 0, nullptr);
        ff_->av_channel_layout_uninit(&inLayout);
        ff_->av_channel_layout_uninit(&outLayout);
        // Handed over before the checks, so that a context which was made but would not initialise
        // is freed on the way out.
        audio->swr.reset(rawSwr);
        if (made < 0 || ff_->swr_init(rawSwr) < 0) {
            return false;
        }
        audio->frame = FramePtr(ff_->av_frame_alloc(), FrameCloser{ff_});
        audio->packet = PacketPtr(ff_->av_packet_alloc(), PacketCloser{ff_});
        if (!audio->frame || !audio->packet) {
            return false;
        }
        audio->inFormat = codec.sample_fmt;
        audio->outRate = rate;
        // One sample for every channel: stereo at 16 bits is 2 * 2 = 4 bytes.
        audio->outFrameBytes = channels * (bits / 8);
        // Input fed in slices small enough that each gives a bounded piece of output, however
        // slow the track's own rate and however long its packets.
        audio->sliceSamples = static_cast<int>(std::clamp<int64_t>(
            int64_t{kSliceOutFrames} * codec.sample_rate / rate, 1, kSliceOutFrames));
        audio_ = std::move(audio);
        return true;
    }

    // Gathers slices until the piece has kPieceFrames or the track ends. A piece may stop in the
    // middle of a decoded frame, so the frame and the offset into it stay in the track for the
    // next call. The last piece may be short; after it the result is false.
    bool ReadAudioPiece(std::vector<uint8_t> &out) override {
        out.clear();
        if (!audio_) {
            return false;
        }
        AudioTrack &a = *audio_;
        size_t frames = 0;
        // Converts up to `count` input samples (null: the resampler's tail) onto the piece.
        const auto convert = [&](const uint8_t **in, int count) {
            // An upper bound that includes samples the resampler holds from earlier slices. The
            // buffer grows to this size and is then cut to what was really written, so a failed
            // conversion adds nothing.
            const int room = ff_->swr_get_out_samples(a.swr.get(), count);
            if (room <= 0) {
                return;
            }
            const size_t at = out.size();
            out.resize(at + static_cast<size_t>(room) * a.outFrameBytes);
            // Taken after the resize, which may have moved the buffer.
            uint8_t *dest = out.data() + at;
            const int done = ff_->swr_convert(a.swr.get(), &dest, room, in, count);
            out.resize(at + static_cast<size_t>(std::max(0, done)) * a.outFrameBytes);
            frames += static_cast<size_t>(std::max(0, done));
        };
        while (frames < static_cast<size_t>(kPieceFrames) && !a.ended) {
            AVFrame &frame = *a.frame;
            if (a.haveFrame && a.offset < frame.nb_samples) {
                const int count = std::min(a.sliceSamples, frame.nb_samples - a.offset);
                const int bytes = ff_->av_get_bytes_per_sample(a.inFormat);
                const uint8_t *in[64] = {};
                // Planar formats keep a plane per channel, packed ones interleave all channels in
                // the first. At offset 100 in 16-bit stereo that is 200 bytes into each plane, or
                // 400 into the single one.
                if (ff_->av_sample_fmt_is_planar(a.inFormat) != 0) {
                    for (int c = 0; c < a.inChannels; ++c) {
                        in[c] = frame.extended_data[c] + static_cast<size_t>(a.offset) * bytes;
                    }
                } else {
                    in[0] = frame.extended_data[0] +
                            static_cast<size_t>(a.offset) * bytes * a.inChannels;
                }
                // Moved on before converting, so a slice that yields no output still brings the
                // loop forward.
                a.offset += count;
                convert(in, count);
                continue;
            }
            if (a.haveFrame) {
                ff_->av_frame_unref(&frame);
                a.haveFrame = false;
            }
            const int got = ff_->avcodec_receive_frame(a.codec.get(), &frame);
            if (got == 0) {
                // A frame unlike the track's announced kind would be read out of bounds.
                if (frame.format != a.inFormat || frame.ch_layout.nb_channels != a.inChannels ||
                    frame.nb_samples <= 0) {
                    ff_->av_frame_unref(&frame);
                    continue;
                }
                a.haveFrame = true;
                a.offset = 0;
                continue;
            }
            // Any other error, or a request for input after the drain began, falls through to the
            // end of the track.
            if (got == AVERROR(EAGAIN) && !a.draining) {
                int read = 0;
                while ((read = ff_->av_read_frame(a.format.get(), a.packet.get())) >= 0 &&
                       a.packet->stream_index != a.stream) {
                    ff_->av_packet_unref(a.packet.get());
                }
                if (read < 0) {
                    a.draining = true;
                    ff_->avcodec_send_packet(a.codec.get(), nullptr);
                } else {
                    ff_->avcodec_send_packet(a.codec.get(), a.packet.get());
                    ff_->av_packet_unref(a.packet.get());
                }
                continue;
            }
            // The end of the track: what the resampler still holds.
            convert(nullptr, 0);
            a.ended = true;
        }
        return !out.empty();
    }

private:
    bool Convert(MovieFrame &out) {
        const AVFrame &frame = *frame_;
        if (frame.width <= 0 || frame.height <= 0 || frame.width > 4096 || frame.height > 4096) {
            return false;
        }
        out.width = frame.width;
        out.height = frame.height;
        out.index = index_++;
        const AVStream *stream = format_->streams[stream_];
        const int64_t pts = frame.best_effort_timestamp;
        if (pts != AV_NOPTS_VALUE) {
            // Some streams do not start at zero. With a time base of 1/15, a start of 3 and a
            // timestamp of 33, the frame is at 30/15 s, or 2000 ms.
            const int64_t start = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
            out.timeMs = static_cast<int32_t>(
                ff_->av_rescale_q(pts - start, stream->time_base, AVRational{1, 1000}));
        } else {
            out.timeMs = out.index * frameMs_;
        }
        const size_t w = static_cast<size_t>(frame.width);
        const size_t h = static_cast<size_t>(frame.height);
        if (frame.format == AV_PIX_FMT_PAL8 || frame.format == AV_PIX_FMT_GRAY8) {
            out.palettised = true;
            out.pixels.resize(w * h);
            // Copied row by row because FFmpeg may pad its rows beyond the width, while the output
            // has no gaps.
            for (size_t y = 0; y < h; ++y) {
                std::memcpy(out.pixels.data() + y * w, frame.data[0] + y * frame.linesize[0], w);
            }
            for (int i = 0; i < 256; ++i) {
                // The grey ramp for GRAY8: 128 becomes 0x808080. For PAL8 the frame's own entry
                // replaces it, a native 32-bit ARGB value whose alpha is dropped, so 0xFF102030 is
                // stored as 0x10, 0x20, 0x30.
                uint32_t argb = static_cast<uint32_t>(i) * 0x010101u;
                if (frame.format == AV_PIX_FMT_PAL8 && frame.data[1] != nullptr) {
                    std::memcpy(&argb, frame.data[1] + 4 * i, 4);
                }
                out.palette[3 * i] = static_cast<uint8_t>(argb >> 16);
                out.palette[3 * i + 1] = static_cast<uint8_t>(argb >> 8);
                out.palette[3 * i + 2] = static_cast<uint8_t>(argb);
            }
            return true;
        }
        out.palettised = false;
        // sws_getCachedContext returns the context it was given when the settings still match, and
        // otherwise frees it and makes another. Ownership is therefore released first, or a change
        // of size would free the old one twice.
        SwsContext *scale = ff_->sws_getCachedContext(
            scale_.release(), frame.width, frame.height, static_cast<AVPixelFormat>(frame.format),
            frame.width, frame.height, AV_PIX_FMT_RGB24, SWS_POINT, nullptr, nullptr, nullptr);
        scale_.reset(scale);
        if (scale == nullptr) {
            return false;
        }
        out.pixels.resize(w * h * 3);
        uint8_t *dest[4] = {out.pixels.data(), nullptr, nullptr, nullptr};
        int destLines[4] = {frame.width * 3, 0, 0, 0};
        ff_->sws_scale(scale, frame.data, frame.linesize, 0, frame.height, dest, destLines);
        return true;
    }

    const FfmpegCalls *ff_;
    std::string path_;
    FormatPtr format_;
    CodecPtr codec_;
    FramePtr frame_;
    PacketPtr packet_;
    // Later resets pass only a pointer, so the closer needs its calls from the start. The
    // initialiser reads ff_, which must stay declared above it.
    std::unique_ptr<SwsContext, ScaleCloser> scale_{nullptr, ScaleCloser{ff_}};
    int stream_ = -1;
    int32_t frameMs_ = 66;
    int32_t frameCount_ = 0;
    int32_t durationMs_ = 0;
    int32_t index_ = 0;
    bool hasAudio_ = false;
    bool ended_ = false;
    bool draining_ = false;

    // The sound track being converted: its own demuxer and decoder, and where it stands.
    struct AudioTrack {
        // The resampler's closer is set here because StartAudio resets swr with a bare pointer.
        // The other members receive theirs by assignment.
        explicit AudioTrack(const FfmpegCalls &ff) : swr(nullptr, ResampleCloser{&ff}) {}
        FormatPtr format;
        CodecPtr codec;
        std::unique_ptr<SwrContext, ResampleCloser> swr;
        FramePtr frame;
        PacketPtr packet;
        int stream = -1;
        AVSampleFormat inFormat = AV_SAMPLE_FMT_NONE;
        int inChannels = 1;
        int outRate = 0;
        int outFrameBytes = 1;
        int sliceSamples = 1;
        // The decoded frame being converted, and how many of its samples are done.
        bool haveFrame = false;
        int offset = 0;
        // Set when the decoder has been told that no more packets come; `ended` follows once the
        // resampler's tail has been taken as well.
        bool draining = false;
        bool ended = false;
    };
    // A piece is about this many output frames (a third of a second at 22,050 Hz); a slice of
    // input gives at most a few more.
    static constexpr int kPieceFrames = 8192;
    static constexpr int kSliceOutFrames = 2048;
    std::unique_ptr<AudioTrack> audio_;
};
// A slice starts only while the piece is below 8192 frames, so a piece reaches roughly 8191 + 2048
// = 10,239. Twice kPieceFrames leaves room for the resampler's extras; keep the literal in step
// with that constant.
static_assert(2 * 8192 <= kMaxMovieAudioPieceFrames);

} // namespace

std::unique_ptr<MovieFile> OpenFfmpegMovie(const FfmpegCalls &calls, const std::string &path,
                                           std::string *error) {
    auto movie = std::make_unique<FfmpegMovie>(calls);
    // On failure the clip is destroyed here, which closes whatever Init had managed to open.
    if (!movie->Init(path, error)) {
        return nullptr;
    }
    return movie;
}

} // namespace platform

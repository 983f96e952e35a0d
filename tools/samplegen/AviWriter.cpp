/*
 * Builds a whole AVI file in memory from palettised pictures and optional sound. WriteAvi codes
 * the frames first, filling the frame data and its index side by side, because the headers need
 * the size of the largest coded frame. Sizes stand before contents in this format, so each part is
 * built in a Bytes buffer of its own and wrapped from the inside out: stream headers, header list,
 * then the file. Both streams share one count of samples per frame, worked out once at the start.
 */
#include "tools/samplegen/AviWriter.h"

#include <cstring>
#include <stdexcept>
#include <string>

namespace samplegen {

namespace {

// A growing little-endian buffer. Chunk and List write the size ahead of the body, so a body must
// be complete before it is handed over.
class Bytes {
public:
    void U8(uint32_t v) { data.push_back(static_cast<uint8_t>(v)); }
    void U16(uint32_t v) {
        U8(v & 0xFF);
        U8((v >> 8) & 0xFF);
    }
    void U32(uint32_t v) {
        U16(v & 0xFFFF);
        U16(v >> 16);
    }
    // Takes exactly four characters and leaves out the literal's closing zero.
    void Code(const char *fourcc) { data.insert(data.end(), fourcc, fourcc + 4); }
    void Append(const std::vector<uint8_t> &more) {
        data.insert(data.end(), more.begin(), more.end());
    }
    // A chunk: its code, its size, the bytes and a pad byte to an even length.
    void Chunk(const char *fourcc, const std::vector<uint8_t> &body) {
        Code(fourcc);
        // The size leaves out the pad byte: a 5-byte body says 5 but takes 8 + 5 + 1 = 14 bytes.
        U32(static_cast<uint32_t>(body.size()));
        Append(body);
        if (body.size() % 2 != 0) {
            U8(0);
        }
    }
    void List(const char *kind, const std::vector<uint8_t> &body) {
        Code("LIST");
        // The extra 4 counts the kind code. No pad is needed, as the bodies given to List here are
        // made of whole chunks and lists, which have even lengths.
        U32(static_cast<uint32_t>(body.size() + 4));
        Code(kind);
        Append(body);
    }
    std::vector<uint8_t> data;
};

} // namespace

std::vector<uint8_t> EncodeRle8(const imagewriter::Picture &picture) {
    std::vector<uint8_t> out;
    for (int32_t y = picture.height - 1; y >= 0; --y) {
        for (int32_t x = 0; x < picture.width;) {
            const uint8_t value = picture.At(x, y);
            // A run is at least 1, so its count byte can't be 0, which starts a mark. A row of 300
            // pixels of value 7 becomes 255 7, 45 7, then the mark 0 0.
            int32_t run = 1;
            while (x + run < picture.width && run < 255 && picture.At(x + run, y) == value) {
                ++run;
            }
            out.push_back(static_cast<uint8_t>(run));
            out.push_back(value);
            x += run;
        }
        out.push_back(0);
        out.push_back(y == 0 ? 1 : 0);
    }
    return out;
}

std::vector<uint8_t> WriteAvi(const AviMovie &movie) {
    const auto frameCount = static_cast<uint32_t>(movie.frames.size());
    // Must come before the divisions by the frame count and the frame rate below.
    if (frameCount == 0 || movie.width <= 0 || movie.height <= 0 || movie.framesPerSecond <= 0) {
        throw std::invalid_argument("a movie needs a size, a rate and at least one frame");
    }
    const auto width = static_cast<uint32_t>(movie.width);
    const auto height = static_cast<uint32_t>(movie.height);
    // Whole samples only: 1000 samples over 3 frames give 333 a frame, and the last one is not
    // written. Fewer samples than frames give 0, and the movie then has no sound stream.
    const uint32_t samplesPerFrame = static_cast<uint32_t>(movie.sound.size()) / frameCount;
    const bool hasSound = samplesPerFrame > 0;

    // The frames and sound chunks, with their index entries.
    Bytes movi;
    Bytes index;
    uint32_t largest = 0;
    for (uint32_t f = 0; f < frameCount; ++f) {
        const imagewriter::Picture &frame = movie.frames[f];
        if (frame.width != movie.width || frame.height != movie.height) {
            throw std::invalid_argument("every frame has the movie's size");
        }
        const std::vector<uint8_t> coded = EncodeRle8(frame);
        largest = std::max(largest, static_cast<uint32_t>(coded.size()));
        index.Code("00dc");
        index.U32(0x10); // a key frame
        // The offset is counted from the "movi" code, hence the 4, and has to be taken before the
        // chunk is added. The first frame is at 4; if it codes to 10 bytes, the next chunk is at 4
        // + 18 = 22.
        index.U32(static_cast<uint32_t>(movi.data.size() + 4));
        index.U32(static_cast<uint32_t>(coded.size()));
        movi.Chunk("00dc", coded);
        if (hasSound) {
            const auto begin =
                movie.sound.begin() + static_cast<std::ptrdiff_t>(f * samplesPerFrame);
            const std::vector<uint8_t> chunk(begin, begin + samplesPerFrame);
            index.Code("01wb");
            index.U32(0);
            index.U32(static_cast<uint32_t>(movi.data.size() + 4));
            index.U32(samplesPerFrame);
            movi.Chunk("01wb", chunk);
        }
    }

    Bytes avih;
    // Microseconds a frame: 10 frames a second give 100000.
    avih.U32(1000000u / static_cast<uint32_t>(movie.framesPerSecond));
    // Counts every frame at the largest size, so it is a ceiling for the frame and sound bytes of
    // a second, chunk headers aside.
    avih.U32((largest + samplesPerFrame) * static_cast<uint32_t>(movie.framesPerSecond));
    avih.U32(0);
    avih.U32(0x10); // the index is there
    avih.U32(frameCount);
    avih.U32(0);
    avih.U32(hasSound ? 2 : 1);
    avih.U32(largest + samplesPerFrame);
    avih.U32(width);
    avih.U32(height);
    for (int i = 0; i < 4; ++i) {
        avih.U32(0);
    }

    Bytes videoHeader;
    videoHeader.Code("vids");
    videoHeader.Code("mrle");
    videoHeader.U32(0);
    videoHeader.U16(0);
    videoHeader.U16(0);
    videoHeader.U32(0);
    // Rate over scale gives the speed, so a scale of 1 lets the rate be plain frames a second.
    videoHeader.U32(1);
    videoHeader.U32(static_cast<uint32_t>(movie.framesPerSecond));
    videoHeader.U32(0);
    videoHeader.U32(frameCount);
    videoHeader.U32(largest);
    videoHeader.U32(0xFFFFFFFFu);
    videoHeader.U32(0);
    videoHeader.U16(0);
    videoHeader.U16(0);
    videoHeader.U16(width);
    videoHeader.U16(height);

    Bytes videoFormat;
    videoFormat.U32(40);
    videoFormat.U32(width);
    // A positive height means rows stored bottom first, the order in which EncodeRle8 writes them.
    videoFormat.U32(height);
    videoFormat.U16(1);
    videoFormat.U16(8);
    videoFormat.U32(1); // BI_RLE8
    videoFormat.U32(width * height);
    videoFormat.U32(2835);
    videoFormat.U32(2835);
    videoFormat.U32(256);
    videoFormat.U32(0);
    // Palette entries are stored blue first with a zero fourth byte; 256 of them after the 40-byte
    // header make 1064 bytes.
    for (const imagewriter::Rgb &c : movie.palette) {
        videoFormat.U8(c.blue);
        videoFormat.U8(c.green);
        videoFormat.U8(c.red);
        videoFormat.U8(0);
    }

    Bytes videoList;
    videoList.Chunk("strh", videoHeader.data);
    videoList.Chunk("strf", videoFormat.data);
    Bytes headers;
    headers.Chunk("avih", avih.data);
    // The order of the stream lists numbers the streams: video comes first and matches "00dc",
    // sound second and matches "01wb".
    headers.List("strl", videoList.data);
    if (hasSound) {
        Bytes soundHeader;
        soundHeader.Code("auds");
        soundHeader.U32(0);
        soundHeader.U32(0);
        soundHeader.U16(0);
        soundHeader.U16(0);
        soundHeader.U32(0);
        soundHeader.U32(1);
        soundHeader.U32(movie.sampleRate);
        soundHeader.U32(0);
        soundHeader.U32(samplesPerFrame * frameCount);
        soundHeader.U32(samplesPerFrame);
        soundHeader.U32(0xFFFFFFFFu);
        soundHeader.U32(1);
        for (int i = 0; i < 4; ++i) {
            soundHeader.U16(0);
        }
        Bytes soundFormat;
        soundFormat.U16(1); // PCM
        soundFormat.U16(1);
        soundFormat.U32(movie.sampleRate);
        // Bytes a second equal the sample rate, because a mono 8-bit sample is one byte.
        soundFormat.U32(movie.sampleRate);
        soundFormat.U16(1);
        soundFormat.U16(8);
        soundFormat.U16(0);
        Bytes soundList;
        soundList.Chunk("strh", soundHeader.data);
        soundList.Chunk("strf", soundFormat.data);
        headers.List("strl", soundList.data);
    }

    Bytes body;
    body.Code("AVI ");
    body.List("hdrl", headers.data);
    body.List("movi", movi.data);
    body.Chunk("idx1", index.data);
    Bytes file;
    file.Code("RIFF");
    // Counts everything after this field, "AVI " included, but not the 8 bytes of "RIFF" and the
    // size itself.
    file.U32(static_cast<uint32_t>(body.data.size()));
    file.Append(body.data);
    return file.data;
}

} // namespace samplegen

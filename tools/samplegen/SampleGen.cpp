// samplegen: makes the binary resource files of the sample data set from their text sources.
//
//   samplegen OUTDIR SOURCE...
//
// Each source becomes one file in OUTDIR named like the source without its ".txt", ready for
// `orbtool pack` (which takes the id and type from the name):
//   <id>.PAL.txt  a palette: "colour INDEX R G B" and "ramp FIRST LAST R1 G1 B1 R2 G2 B2"
//                 lines; written as a 'PAL ' resource of 256 colours, red, green, blue.
//   <id>.PCX.txt  a picture: "size W H", "palette FILE" (a .PAL.txt source beside it), then
//                 drawing lines "fill INDEX", "rect L T R B INDEX", "ellipse L T R B INDEX",
//                 "text X Y SCALE INDEX LABEL...", "poly INDEX X1 Y1 X2 Y2 X3 Y3...",
//                 "view YAW PITCH ROLL" and "poly3 INDEX X1 Y1 Z1 X2 Y2 Z2 X3 Y3 Z3..." (a
//                 model around the centre, x forward, y left, z up, turned by the view and seen
//                 from the side; see SamplePicture.h); written as an 8-bit run-length PCX file
//                 with the palette at its end.
//   <firstid>.SERIES.txt a picture or sound series: "axis NAME FIRST LAST IDSTEP" lines,
//                 "type PCX|WAVE|IMA", then picture (or tone) lines, "set NAME VALUE" and
//                 "keep VALUE" lines, where {EXPRESSION} stands for a value (names, + - * / %,
//                 comparisons, parentheses, cos, sin, abs, min, max, pick) and
//                 {EXPRESSION|W0|W1|...} for a word; one member for every kept combination of
//                 the axes' values, id FIRSTID + the sum of (value - FIRST) x IDSTEP, written
//                 into <firstid>.SERIES.d/, and the list of them, <firstid>.SERIES, for
//                 `orbtool pack @LIST` (see SampleSeries.h).
//   <name>.BMP.txt the same picture language, written as an 8-bit BMP file (register's art).
//   <name>.avi.txt a movie: "size", "palette", "frames N", "rate FPS", "tone RATE FROM TO",
//                 then picture lines, each on every frame or, as "at FRAME line", from that
//                 frame on; written as an AVI file of run-length coded 8-bit frames and 8-bit
//                 mono sound.
//   <id>.FNT.txt  a bitmap font: "face NAME...", "size PIXELS", "palette FILE", and optionally
//                 "bold", "upper" (also characters 160-255), "ink INDEX", "markers RAISE MARKER",
//                 "name TEXT..."; written as two files, the description <id>.TEX and the glyph
//                 sheet <id>.PCX.
//   <id>.ANIM.txt a sequence: "tracks N", "ref TYPE ID" (a reference table entry), then
//                 "frame MS [cue C] [sound S [S2]]" each followed by its cells,
//                 "cell TRACK SPRITE X Y"; written as an 'ANIM' resource, little-endian.
//   <id>.WAVE.txt a sound from tone lines: "rate HZ", "tone HZ MS [VOLUME%]",
//                 "sweep HZ1 HZ2 MS [VOLUME%]", "noise MS [VOLUME%]", "rest MS", and speech,
//                 "speak TEXT..." in the voice set by "voice NAME" (en-us+f3), "speed WPM" (140)
//                 and "pitch N" (60) lines before it (see SampleSpeech.h); written as a
//                 16-bit PCM wave. <id>.IMA.txt: the same, written as IMA ADPCM ('IMA ').
//   <id>.MSR.txt  a media sequence: "tag CODE" (four characters, or 0), then "group" lines,
//                 each followed by its "set [delay MS] [marker M]" lines, each followed by its
//                 players: "sound ID [POLL]", "wait MS", "anim HOST ID..." (HOST: the host
//                 animation's index, -1 for a new one); written as an 'MSR ' resource.
//   <id>.SDB.txt a Clue Central population: "seed N", "count N" (at most 3125), and people
//                 placed where asked, "person POSITION TYPE BESTFRIEND A1 ... A13 NAME..."; the
//                 others are generated from the seed; written as an 'SDB ' resource.
//   <id>.IMG%23.txt a picture set ('IMG#'; orbtool reads "%23" as '#'): "palette ID" (the
//                 'PAL ' resource the members name), then "member ID FILE" lines, FILE a
//                 .PCX.txt source beside it; each member is written as a GCD image ('IMG '),
//                 the set as a count, a table of (id, size, offset) and the members' bytes,
//                 little-endian.
//   <id>.ATR.txt  Clue Central attribute or value names: "name TEXT..." lines (TEXT may be
//                 empty), in order; written as an 'ATR ' resource, a little-endian framework
//                 stream of strings (count = length + 1, the characters, a zero byte).
//   <id>.ASS.txt, <id>.ASP.txt  an Air Show show and flight path (see AirShowSources.h).
//   <id>.TEX.txt  a text of rows ending in CR LF, "|" written for a tab (see SampleText.h).
//   <id>.IMG.txt  a stand-alone GCD picture ('IMG '), the picture language naming its palette's
//                 id by its palette source (see SampleImage.h); a series may be of type IMG.
//   <id>.REB.txt  a Rebus board ('REB '): "answer", "box" and "cell" lines (see SampleBoard.h).
//   anything else is copied as it is.
// Blank lines and lines starting with '#' are comments. A mistake stops the tool with the
// file, the line and what is wrong, and exit status 1; output files are written whole or not
// at all.

#include "framework/core/FourCharCode.h"
#include "platform/WholeFile.h"
#include "tools/animlib/AnimWriter.h"
#include "tools/fontgen/FontGenerator.h"
#include "tools/imagelib/ImageWriter.h"
#include "tools/msrlib/MsrWriter.h"
#include "tools/poplib/PopulationWriter.h"
#include "tools/samplegen/AirShowSources.h"
#include "tools/samplegen/AviWriter.h"
#include "tools/samplegen/SampleBoard.h"
#include "tools/samplegen/SampleImage.h"
#include "tools/samplegen/SampleMystery.h"
#include "tools/samplegen/SamplePicture.h"
#include "tools/samplegen/SampleSeries.h"
#include "tools/samplegen/SampleSpeech.h"
#include "tools/samplegen/SampleText.h"
#include "tools/samplegen/SourceReader.h"
#include "tools/samplegen/StadiumSources.h"
#include "tools/soundlib/SoundWriter.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <new>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using samplegen::ApplyPictureLine;
using samplegen::GenError;
using samplegen::kMaxId;
using samplegen::Line;
using samplegen::Lines;
using samplegen::Palette;
using samplegen::Picture;
using samplegen::Reader;
using samplegen::ReadPalette;
using samplegen::ReadPicture;
using samplegen::ReadSource;

// A movie: "size W H", "palette FILE", "rate FPS", "frames N", "tone RATE FROM TO" (a sound
// sweeping from FROM to TO Hz over the whole movie), then picture lines, each drawn
// on every frame or, written "at FRAME ...", on that frame and the ones after it.
// `labels`, when given, receives the texts the last frame shows (every "at" line drawn).
samplegen::AviMovie ReadMovie(const fs::path &file,
                              std::vector<samplegen::DrawnLabel> *labels = nullptr) {
    struct Step {
        int from;
        Line line;
    };
    Picture first;
    first.gammaLifted = false; // the movie player shows a clip's own colours
    std::vector<Step> steps;
    int frames = 0;
    int rate = 10;
    int soundRate = 0;
    int fromHz = 0;
    int toHz = 0;
    for (const Line &line : Lines(ReadSource(file))) {
        const Reader r(file, line);
        const std::string &verb = line.words[0];
        if (verb == "frames") {
            r.Expect(2);
            frames = r.Int(1, 1, 600);
        } else if (verb == "rate") {
            r.Expect(2);
            rate = r.Int(1, 1, 60);
        } else if (verb == "tone") {
            r.Expect(4);
            soundRate = r.Int(1, 8000, 44100);
            fromHz = r.Int(2, 20, 8000);
            toHz = r.Int(3, 20, 8000);
        } else if (verb == "size" || verb == "palette") {
            ApplyPictureLine(first, file, line);
        } else if (verb == "at") {
            if (line.words.size() < 3) {
                r.Fail("\"at\" takes a frame and a picture line");
            }
            Line rest{line.number, {line.words.begin() + 2, line.words.end()}, r.Rest(2)};
            steps.push_back({r.Int(1, 0, 600), rest});
        } else {
            steps.push_back({0, line});
        }
    }
    if (first.width == 0 || frames == 0) {
        throw GenError{file.string() + ": the movie needs its \"size\" and \"frames\""};
    }
    samplegen::AviMovie movie;
    movie.width = first.width;
    movie.height = first.height;
    movie.framesPerSecond = rate;
    movie.palette = first.palette;
    for (int f = 0; f < frames; ++f) {
        Picture frame = first;
        for (const Step &step : steps) {
            if (step.from <= f && !ApplyPictureLine(frame, file, step.line)) {
                Reader(file, step.line).Fail("unknown movie line \"" + step.line.words[0] + "\"");
            }
        }
        samplegen::DrawModel(frame);
        if (labels && f == frames - 1) {
            *labels = frame.labels;
        }
        movie.frames.push_back(frame);
    }
    if (soundRate > 0) {
        // The sweep as the sound resources make it, in the 8 unsigned bits the clip holds.
        movie.sampleRate = static_cast<uint32_t>(soundRate);
        soundwriter::ToneStep sweep;
        sweep.kind = soundwriter::ToneStep::Kind::kSweep;
        sweep.fromHz = fromHz;
        sweep.toHz = toHz;
        sweep.ms = frames * 1000 / rate;
        for (const int16_t sample : soundwriter::Synthesize({sweep}, movie.sampleRate)) {
            movie.sound.push_back(static_cast<uint8_t>((sample >> 8) + 128));
        }
    }
    return movie;
}

struct FontSource {
    fontgen::Options options;
    Palette palette{};
};

FontSource ReadFontSource(const fs::path &file) {
    FontSource font;
    bool sized = false;
    for (const Line &line : Lines(ReadSource(file))) {
        const Reader r(file, line);
        const std::string &verb = line.words[0];
        if (verb == "face") {
            if (line.words.size() < 2) {
                r.Fail("\"face\" takes the face's name");
            }
            font.options.face = r.Rest(1);
        } else if (verb == "name") {
            if (line.words.size() < 2) {
                r.Fail("\"name\" takes the font's name");
            }
            font.options.name = r.Rest(1);
        } else if (verb == "size") {
            r.Expect(2);
            font.options.pixelSize = r.Int(1, 4, 200);
            sized = true;
        } else if (verb == "bold") {
            r.Expect(1);
            font.options.bold = true;
        } else if (verb == "upper") {
            r.Expect(1);
            font.options.upperHalf = true;
        } else if (verb == "ink") {
            r.Expect(2);
            font.options.ink = static_cast<uint8_t>(r.Int(1, 1, 255));
        } else if (verb == "markers") {
            r.Expect(3);
            font.options.raiseMarker = static_cast<uint8_t>(r.Int(1, 1, 255));
            font.options.marker = static_cast<uint8_t>(r.Int(2, 1, 255));
        } else if (verb == "palette") {
            r.Expect(2);
            font.palette = ReadPalette(file.parent_path() / line.words[1]);
        } else {
            r.Fail("unknown font line \"" + verb + "\"");
        }
    }
    if (!sized) {
        throw GenError{file.string() + ": the font has no \"size\""};
    }
    return font;
}

constexpr int kMaxMs = 600000;

std::string ReadAnim(const fs::path &file) {
    std::optional<animwriter::AnimWriter> anim;
    std::vector<animwriter::AnimFrame> frames;
    for (const Line &line : Lines(ReadSource(file))) {
        const Reader r(file, line);
        const std::string &verb = line.words[0];
        if (verb == "tracks") {
            r.Expect(2);
            if (anim) {
                r.Fail("\"tracks\" comes once");
            }
            anim.emplace(r.Int(1, 1, 64));
            continue;
        }
        if (!anim) {
            r.Fail("the sequence needs its \"tracks\" first");
        }
        if (verb == "ref") {
            r.Expect(3);
            if (line.words[1].size() > 4) {
                r.Fail("a type is one to four characters");
            }
            anim->Reference(line.words[1], r.Int(2, 0, kMaxId));
        } else if (verb == "frame") {
            animwriter::AnimFrame frame;
            frame.Lasting(r.Int(1, 1, kMaxMs));
            for (size_t i = 2; i < line.words.size(); ++i) {
                if (line.words[i] == "cue") {
                    frame.Cue(r.Int(++i, -kMaxId, kMaxId));
                } else if (line.words[i] == "sound") {
                    frame.sound1 = r.Int(++i, 0, kMaxId);
                    if (i + 1 < line.words.size() && line.words[i + 1] != "cue") {
                        frame.sound2 = r.Int(++i, 0, kMaxId);
                    }
                } else {
                    r.Fail("unknown frame option \"" + line.words[i] + "\"");
                }
            }
            frames.push_back(frame);
        } else if (verb == "cell") {
            r.Expect(5);
            if (frames.empty()) {
                r.Fail("a cell belongs to a frame");
            }
            const int track = r.Int(1, 0, anim->GetTrackCount() - 1);
            frames.back().Track(track,
                                animwriter::SetCell(r.Int(2, 0, kMaxId),
                                                    static_cast<int16_t>(r.Int(3, -32768, 32767)),
                                                    static_cast<int16_t>(r.Int(4, -32768, 32767))));
        } else {
            r.Fail("unknown sequence line \"" + verb + "\"");
        }
    }
    if (!anim || frames.empty()) {
        throw GenError{file.string() + ": the sequence has no \"tracks\" or no frame"};
    }
    for (animwriter::AnimFrame &frame : frames) {
        anim->Frame(std::move(frame));
    }
    return anim->BuildString(false);
}

std::string ReadImageSet(const fs::path &file) {
    int paletteId = -1;
    std::vector<std::pair<int, std::vector<uint8_t>>> members;
    for (const Line &line : Lines(ReadSource(file))) {
        const Reader r(file, line);
        const std::string &verb = line.words[0];
        if (verb == "palette") {
            r.Expect(2);
            paletteId = r.Int(1, 0, kMaxId);
        } else if (verb == "member") {
            r.Expect(3);
            if (paletteId < 0) {
                r.Fail("the set needs its \"palette\" first");
            }
            const int id = r.Int(1, 0, kMaxId);
            for (const auto &member : members) {
                if (member.first == id) {
                    r.Fail("member " + std::to_string(id) + " comes twice");
                }
            }
            members.emplace_back(
                id,
                imagewriter::WriteGcd(ReadPicture(file.parent_path() / line.words[2]), paletteId));
        } else {
            r.Fail("unknown picture set line \"" + verb + "\"");
        }
    }
    if (members.empty()) {
        throw GenError{file.string() + ": the picture set has no \"member\""};
    }
    std::string bytes;
    const auto put = [&bytes](uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8) {
            bytes.push_back(static_cast<char>((value >> shift) & 0xFF));
        }
    };
    put(static_cast<uint32_t>(members.size()));
    auto offset = static_cast<uint32_t>(4 + 12 * members.size());
    for (const auto &[id, data] : members) {
        put(static_cast<uint32_t>(id));
        put(static_cast<uint32_t>(data.size()));
        put(offset);
        offset += static_cast<uint32_t>(data.size());
    }
    for (const auto &member : members) {
        bytes.append(member.second.begin(), member.second.end());
    }
    return bytes;
}

std::string Bytes(const std::vector<uint8_t> &data) {
    return {data.begin(), data.end()};
}

// A sound from its lines: tone lines ("rate", "tone", "sweep", "noise", "rest") and speech
// ("speak TEXT...", in the voice the "voice", "speed" and "pitch" lines before it set), one
// after another; written as a PCM wave or as IMA ADPCM.
std::string MakeSound(const fs::path &file, const std::vector<Line> &lines, bool ima) {
    using Kind = soundwriter::ToneStep::Kind;
    uint32_t rate = soundwriter::kDefaultRate;
    for (const Line &line : lines) {
        if (line.words[0] == "rate") {
            Reader(file, line).Expect(2);
            rate = static_cast<uint32_t>(Reader(file, line).Int(1, 4000, 48000));
        }
    }
    std::vector<int16_t> samples;
    std::vector<soundwriter::ToneStep> steps;
    const auto flushTones = [&] {
        const std::vector<int16_t> made = soundwriter::Synthesize(steps, rate);
        samples.insert(samples.end(), made.begin(), made.end());
        steps.clear();
    };
    samplegen::Voice voice;
    bool sounding = false;
    for (const Line &line : lines) {
        const Reader r(file, line);
        const std::string &verb = line.words[0];
        const auto volume = [&](size_t index) {
            if (line.words.size() > index + 1) {
                r.Fail("\"" + verb + "\" takes too many values");
            }
            return line.words.size() == index + 1 ? r.Int(index, 0, 100) : 60;
        };
        if (verb == "rate") {
            continue;
        }
        if (verb == "voice") {
            r.Expect(2);
            voice.name = line.words[1];
            continue;
        }
        if (verb == "speed") {
            r.Expect(2);
            voice.wordsPerMinute = r.Int(1, 80, 450);
            continue;
        }
        if (verb == "pitch") {
            r.Expect(2);
            voice.pitch = r.Int(1, 0, 99);
            continue;
        }
        sounding = true;
        if (verb == "speak") {
            if (line.words.size() < 2) {
                r.Fail("\"speak\" takes the words to say");
            }
            flushTones();
            try {
                const std::vector<int16_t> speech = samplegen::Speak(r.Rest(1), voice, rate);
                samples.insert(samples.end(), speech.begin(), speech.end());
            } catch (const std::runtime_error &e) {
                r.Fail(e.what());
            }
        } else if (verb == "tone") {
            steps.push_back({Kind::kTone, static_cast<double>(r.Int(1, 1, 20000)), 0,
                             r.Int(2, 1, kMaxMs), volume(3)});
        } else if (verb == "sweep") {
            steps.push_back({Kind::kSweep, static_cast<double>(r.Int(1, 1, 20000)),
                             static_cast<double>(r.Int(2, 1, 20000)), r.Int(3, 1, kMaxMs),
                             volume(4)});
        } else if (verb == "noise") {
            steps.push_back({Kind::kNoise, 0, 0, r.Int(1, 1, kMaxMs), volume(2)});
        } else if (verb == "rest") {
            r.Expect(2);
            steps.push_back({Kind::kRest, 0, 0, r.Int(1, 1, kMaxMs), 0});
        } else {
            r.Fail("unknown sound line \"" + verb + "\"");
        }
    }
    if (!sounding) {
        throw GenError{file.string() + ": the sound has no tone"};
    }
    flushTones();
    return Bytes(ima ? soundwriter::WriteIma(samples, rate)
                     : soundwriter::WriteWave(samples, rate));
}

// One member of a picture or sound series, from its lines with their values put in.
std::string MakeSeriesMember(const fs::path &file, const std::string &type,
                             const std::vector<Line> &lines) {
    if (type == "IMG") {
        return samplegen::MakeImage(file, lines);
    }
    if (type == "PCX") {
        const Picture picture = samplegen::PictureFromLines(file, lines);
        return Bytes(imagewriter::WritePcx(picture, samplegen::PaletteForArchive(picture.palette)));
    }
    return MakeSound(file, lines, type == "IMA");
}

std::string ReadAttrNames(const fs::path &file) {
    // The stream header: 00 01, then the byte-order mark 2 in the writer's (little-endian) order.
    std::string bytes{'\0', '\1', '\2', '\0'};
    for (const Line &line : Lines(ReadSource(file))) {
        const Reader r(file, line);
        if (line.words[0] != "name") {
            r.Fail("unknown line \"" + line.words[0] + "\"");
        }
        const std::string name = r.Rest(1);
        const uint32_t count = static_cast<uint32_t>(name.size() + 1);
        for (int shift = 0; shift < 32; shift += 8) {
            bytes.push_back(static_cast<char>((count >> shift) & 0xFF));
        }
        bytes += name;
        bytes.push_back('\0');
    }
    return bytes;
}

std::string ReadMsr(const fs::path &file) {
    msr::Sequence sequence;
    for (const Line &line : Lines(ReadSource(file))) {
        const Reader r(file, line);
        const std::string &verb = line.words[0];
        if (verb == "tag") {
            r.Expect(2);
            const std::string &code = line.words[1];
            if (code == "0") {
                sequence.tag = 0;
            } else if (code.size() == 4) {
                char text[5] = {code[0], code[1], code[2], code[3], '\0'};
                sequence.tag = static_cast<int32_t>(MakeFourCharCode(text));
            } else {
                r.Fail("a tag is four characters or 0");
            }
            continue;
        }
        if (verb == "group") {
            r.Expect(1);
            sequence.groups.emplace_back();
            continue;
        }
        if (sequence.groups.empty()) {
            r.Fail("\"" + verb + "\" belongs to a group");
        }
        std::vector<msr::Set> &sets = sequence.groups.back().sets;
        if (verb == "set") {
            msr::Set set;
            for (size_t i = 1; i < line.words.size(); ++i) {
                if (line.words[i] == "delay") {
                    set.delay = r.Int(++i, 0, kMaxMs);
                } else if (line.words[i] == "marker") {
                    set.marker = r.Int(++i, -kMaxId, kMaxId);
                } else {
                    r.Fail("unknown set option \"" + line.words[i] + "\"");
                }
            }
            sets.push_back(set);
            continue;
        }
        if (sets.empty()) {
            r.Fail("\"" + verb + "\" belongs to a set");
        }
        std::vector<msr::Player> &players = sets.back().players;
        if (verb == "sound") {
            if (line.words.size() > 3) {
                r.Fail("\"sound\" takes ID and an optional poll period");
            }
            players.push_back(msr::Player::Sound(
                r.Int(1, 1, kMaxId), line.words.size() == 3 ? r.Int(2, 1, kMaxMs) : 200));
        } else if (verb == "wait") {
            r.Expect(2);
            players.push_back(msr::Player::Wait(r.Int(1, 0, kMaxMs)));
        } else if (verb == "anim") {
            if (line.words.size() < 3) {
                r.Fail("\"anim\" takes the host index and one or more ids");
            }
            std::vector<int32_t> ids;
            for (size_t i = 2; i < line.words.size(); ++i) {
                ids.push_back(r.Int(i, 1, kMaxId));
            }
            msr::Player player = msr::Player::Animation(ids);
            player.animationIndex = static_cast<int16_t>(r.Int(1, -1, 15));
            players.push_back(player);
        } else {
            r.Fail("unknown media line \"" + verb + "\"");
        }
    }
    if (sequence.groups.empty()) {
        throw GenError{file.string() + ": the media sequence has no group"};
    }
    for (const msr::Group &group : sequence.groups) {
        if (group.sets.empty()) {
            throw GenError{file.string() + ": a group has no set"};
        }
        for (const msr::Set &set : group.sets) {
            if (set.players.empty()) {
                throw GenError{file.string() + ": a set has no player"};
            }
        }
    }
    return msr::Write(sequence, msr::Order::kLittle);
}

bool EndsWith(const std::string &text, const std::string &tail) {
    return text.size() >= tail.size() &&
           std::equal(tail.rbegin(), tail.rend(), text.rbegin(), [](char a, char b) {
               return std::toupper(static_cast<unsigned char>(a)) ==
                      std::toupper(static_cast<unsigned char>(b));
           });
}

void Generate(const fs::path &outDir, const fs::path &source) {
    if (samplegen::MakeStadiumSource(outDir, source)) {
        return;
    }
    const std::string name = source.filename().string();
    std::string bytes;
    std::string outName = name;
    if (EndsWith(name, ".PAL.txt")) {
        const Palette palette = ReadPalette(source);
        const Palette archived = samplegen::PaletteForArchive(palette);
        bytes = Bytes(imagewriter::WritePal({archived.begin(), archived.end()}));
        outName = name.substr(0, name.size() - 4);
    } else if (EndsWith(name, ".PCX.txt")) {
        const Picture picture = ReadPicture(source);
        bytes =
            Bytes(imagewriter::WritePcx(picture, samplegen::PaletteForArchive(picture.palette)));
        outName = name.substr(0, name.size() - 4);
    } else if (EndsWith(name, ".FNT.txt")) {
        const FontSource font = ReadFontSource(source);
        fontgen::GeneratedFont made;
        try {
            made = fontgen::Generate(font.options);
        } catch (const fontgen::FontGenError &e) {
            throw GenError{source.string() + ": " + e.what()};
        }
        const std::string id = name.substr(0, name.size() - 8);
        platform::WriteFileAtomically(
            outDir / (id + ".PCX"),
            Bytes(imagewriter::WritePcx(made.sheet, samplegen::PaletteForArchive(font.palette))));
        bytes = made.description;
        outName = id + ".TEX";
    } else if (EndsWith(name, ".avi.txt")) {
        bytes = Bytes(samplegen::WriteAvi(ReadMovie(source)));
        outName = name.substr(0, name.size() - 4);
    } else if (EndsWith(name, ".ANIM.txt")) {
        bytes = ReadAnim(source);
        outName = name.substr(0, name.size() - 4);
    } else if (EndsWith(name, ".WAVE.txt") || EndsWith(name, ".IMA.txt")) {
        bytes = MakeSound(source, Lines(ReadSource(source)), EndsWith(name, ".IMA.txt"));
        outName = name.substr(0, name.size() - 4);
    } else if (EndsWith(name, ".ATR.txt")) {
        bytes = ReadAttrNames(source);
        outName = name.substr(0, name.size() - 4);
    } else if (EndsWith(name, ".MYS.txt")) {
        bytes = Bytes(samplegen::ReadMystery(source));
        outName = name.substr(0, name.size() - 4);
    } else if (EndsWith(name, ".MSR.txt")) {
        bytes = ReadMsr(source);
        outName = name.substr(0, name.size() - 4);
    } else if (EndsWith(name, ".SDB.txt")) {
        try {
            const population::Options options = population::ReadOptions(ReadSource(source));
            bytes = Bytes(population::Write(population::Generate(options)));
        } catch (const std::runtime_error &e) {
            throw GenError{source.string() + ":" + e.what()};
        }
        outName = name.substr(0, name.size() - 4);
    } else if (EndsWith(name, ".IMG%23.txt")) {
        bytes = ReadImageSet(source);
        outName = name.substr(0, name.size() - 4);
    } else if (EndsWith(name, ".ASS.txt")) {
        bytes = samplegen::ReadShow(source);
        outName = name.substr(0, name.size() - 4);
    } else if (EndsWith(name, ".ASP.txt")) {
        bytes = samplegen::ReadFlightPath(source);
        outName = name.substr(0, name.size() - 4);
    } else if (EndsWith(name, ".TEX.txt")) {
        bytes = samplegen::ReadTextRows(source);
        outName = name.substr(0, name.size() - 4);
    } else if (EndsWith(name, ".SERIES.txt")) {
        samplegen::WriteSeries(outDir, source, MakeSeriesMember);
        return;
    } else if (EndsWith(name, ".IMG.txt")) {
        bytes = samplegen::ReadImage(source);
        outName = name.substr(0, name.size() - 4);
    } else if (EndsWith(name, ".REB.txt")) {
        bytes = samplegen::ReadBoard(source);
        outName = name.substr(0, name.size() - 4);
    } else if (EndsWith(name, ".BMP.txt")) {
        const Picture picture = ReadPicture(source, false);
        bytes = Bytes(imagewriter::WriteBmp(picture, picture.palette));
        outName = name.substr(0, name.size() - 4);
    } else {
        bytes = ReadSource(source);
    }
    platform::WriteFileAtomically(outDir / outName, bytes);
}

// The texts the source's pictures draw, each with its source line (a series: each member's);
// sounds and other sources draw none.
std::vector<std::string> DrawnTexts(const fs::path &source) {
    const std::string name = source.filename().string();
    std::vector<std::string> texts;
    const auto add = [&](const std::vector<samplegen::DrawnLabel> &labels) {
        for (const samplegen::DrawnLabel &label : labels) {
            texts.push_back(source.string() + ":" + std::to_string(label.line) + ": " + label.text);
        }
    };
    if (EndsWith(name, ".PCX.txt") || EndsWith(name, ".IMG.txt")) {
        add(ReadPicture(source).labels);
    } else if (EndsWith(name, ".BMP.txt")) {
        add(ReadPicture(source, false).labels);
    } else if (EndsWith(name, ".avi.txt")) {
        std::vector<samplegen::DrawnLabel> labels;
        ReadMovie(source, &labels);
        add(labels);
    } else if (EndsWith(name, ".SERIES.txt")) {
        samplegen::MakeSeries(source,
                              [&](const fs::path &file, const std::string &type,
                                  const std::vector<Line> &lines) -> std::string {
                                  if (type == "PCX" || type == "IMG") {
                                      add(samplegen::PictureFromLines(file, lines).labels);
                                  }
                                  return {};
                              });
    }
    return texts;
}

// --check: draws every picture of the sources, writing nothing, and prints each text drawn
// ("FILE:LINE: TEXT") on the standard output and each mistake on the standard error, going on
// past a broken source; status 1 when any was broken.
int Check(int count, char **sources) {
    bool broken = false;
    for (int i = 0; i < count; ++i) {
        try {
            for (const std::string &text : DrawnTexts(sources[i])) {
                std::printf("%s\n", text.c_str());
            }
        } catch (const GenError &e) {
            std::fprintf(stderr, "samplegen: %s\n", e.message.c_str());
            broken = true;
        } catch (const std::exception &e) {
            std::fprintf(stderr, "samplegen: %s: %s\n", sources[i], e.what());
            broken = true;
        }
    }
    return broken ? 1 : 0;
}

} // namespace

int main(int argc, char **argv) {
    if (argc >= 2 && std::string(argv[1]) == "--check") {
        return Check(argc - 2, argv + 2);
    }
    if (argc < 3) {
        std::fputs("usage: samplegen OUTDIR SOURCE...\n"
                   "       samplegen --check SOURCE...\n",
                   stderr);
        return 2;
    }
    try {
        const fs::path outDir(argv[1]);
        std::error_code error;
        fs::create_directories(outDir, error);
        for (int i = 2; i < argc; ++i) {
            Generate(outDir, argv[i]);
        }
    } catch (const GenError &e) {
        std::fprintf(stderr, "samplegen: %s\n", e.message.c_str());
        return 1;
    } catch (const std::bad_alloc &) {
        std::fputs("samplegen: not enough memory to go on\n", stderr);
        return 1;
    } catch (const std::exception &e) { // CException, or a picture the writers refuse
        std::fprintf(stderr, "samplegen: %s\n", e.what());
        return 1;
    }
    return 0;
}

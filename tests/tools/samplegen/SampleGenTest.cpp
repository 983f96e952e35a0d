// samplegen run as the build runs it: text sources in, resource files out, and a clear error
// for a source it cannot read.

#include "framework/core/CAdultPrefs.h"
#include "framework/core/XRGBColor.h"
#include "platform/Movie.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"
#include "tests/tools/samplegen/SourceTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using samplegentest::Decoded;
using samplegentest::DecodePcx;

// Drives the samplegen executable from outside: a test writes small text sources into its own
// temporary directory, runs the program on them, then checks the exit status, the error text and
// the bytes of the files that appear under "out". Run is the shared step between writing and
// checking, and the temporary directory is the state they share. Success is status 0 and a broken
// source is status 1 with a message that names the file and, where one line is at fault, that
// line. Binary results are checked at fixed offsets or decoded back to pixels, so a change in an
// output layout shows up here first.
class SampleGenTest : public testsupport::TempDirTest {
protected:
    // The temporary directory is handed over as the place to run in, which is why tests can pass a
    // plain "out" as the first argument and read the results back through
    // tempDir_.File("out/...").
    testsupport::ProgramOutcome Run(const std::vector<std::string> &args) {
        return testsupport::RunProgram(SAMPLEGEN_PATH, args, tempDir_.Path().string());
    }
};

// One run takes three kinds of source. The ".txt" ending is dropped from the output name of the
// two that are converted, while a source without that ending is copied as it is.
TEST_F(SampleGenTest, MakesPalettePictureAndCopiedResources) {
    // The ramp from black to white over 0 to 255 makes entry i the grey i. The later "colour" line
    // then replaces entry 7, so the order of the two lines matters.
    tempDir_.Write("src/5.PAL.txt", std::string("# grey\nramp 0 255 0 0 0 255 255 255\n"
                                                "colour 7 1 2 3\n"));
    // The rectangle's right and bottom edges are exclusive: 1 0 2 2 paints only column 1 of both
    // rows, which leaves row 0 as 200, 7, 200.
    tempDir_.Write("src/6.PCX.txt", std::string("size 3 2\npalette 5.PAL.txt\nfill 200\n"
                                                "rect 1 0 2 2 7\n"));
    tempDir_.Write("src/9.TEX", std::string("AMERICAN"));
    const auto outcome = Run({"out", tempDir_.File("src/5.PAL.txt"), tempDir_.File("src/6.PCX.txt"),
                              tempDir_.File("src/9.TEX")});
    ASSERT_EQ(outcome.status, 0) << outcome.err;

    const std::vector<uint8_t> pal = testsupport::ReadFileBytes(tempDir_.File("out/5.PAL"));
    // An 18-byte header is followed by 256 entries of three bytes, so entry i starts at 18 + 3 *
    // i.
    ASSERT_EQ(pal.size(), 18u + 768u);
    EXPECT_EQ(pal[4] | pal[5] << 8, 256) << "colour count";
    EXPECT_EQ(pal[6], 1) << "format: red, green, blue";
    // Blue of entry 7. Entries 7 and 255 both lie outside the range that is darkened for the
    // screen, so their bytes can be compared with the source exactly.
    EXPECT_EQ(pal[18 + 3 * 7 + 2], 3);
    EXPECT_EQ(pal[18 + 3 * 255], 255);

    const std::vector<uint8_t> pcx = testsupport::ReadFileBytes(tempDir_.File("out/6.PCX"));
    // A PCX file has a 128-byte header and ends with a marker byte and a 768-byte palette. The
    // rows between them are compressed, so only a lower bound on the size is certain.
    ASSERT_GE(pcx.size(), 128u + 769u);
    EXPECT_EQ(pcx[3], 8);
    // The header stores the last column rather than the width, so a picture 3 wide gives 2.
    EXPECT_EQ(pcx[8] | pcx[9] << 8, 2) << "x max";
    // Three pixels are padded to four bytes, and the padding byte is part of the encoded row.
    EXPECT_EQ(pcx[66] | pcx[67] << 8, 4) << "bytes per line are even";
    // Row 0: 200 (a run, since 200 >= 192), 7, 200, padding 0.
    const std::vector<uint8_t> firstRow(pcx.begin() + 128, pcx.begin() + 134);
    // A byte with its two top bits set is a run count held in the low six bits. A pixel of 200
    // would read as a count, so it is written as 0xC1, a run of one, and then the value; 7 and the
    // padding 0 stand alone.
    EXPECT_EQ(firstRow, (std::vector<uint8_t>{0xC1, 200, 7, 0xC1, 200, 0}));
    // The value 12 marks that a 256-colour palette follows, 769 bytes before the end of the file.
    EXPECT_EQ(pcx[pcx.size() - 769], 12);
    EXPECT_EQ(pcx[pcx.size() - 768 + 3 * 7], 1);

    EXPECT_EQ(testsupport::ReadFileText(tempDir_.File("out/9.TEX")), "AMERICAN");
}

// A palette source gives the colours the screen shows: the archive holds the lifted entries
// (10-235) darkened, so that the game's default gamma brings them back; the system's colours
// stay as written. A text that reads on the source's colours but not on what the screen shows
// of them is refused.
TEST_F(SampleGenTest, ColoursAreWrittenForTheScreenAfterTheDefaultGamma) {
    // Entry 7 has values of 10 and above but an index below 10, and entry 100 has an index inside
    // the lifted range. Together they show that the index, not the colour value, decides whether
    // an entry is darkened.
    tempDir_.Write("src/5.PAL.txt", std::string("ramp 0 255 0 0 0 255 255 255\n"
                                                "colour 7 10 20 30\ncolour 100 128 64 200\n"));
    tempDir_.Write("src/6.PCX.txt", std::string("size 2 1\npalette 5.PAL.txt\nfill 100\n"));
    const auto outcome =
        Run({"out", tempDir_.File("src/5.PAL.txt"), tempDir_.File("src/6.PCX.txt")});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    const std::vector<uint8_t> pal = testsupport::ReadFileBytes(tempDir_.File("out/5.PAL"));
    const std::vector<uint8_t> pcx = testsupport::ReadFileBytes(tempDir_.File("out/6.PCX"));
    ASSERT_EQ(pal.size(), 18u + 768u);
    ASSERT_GE(pcx.size(), 769u);
    // The palette is found from the end of the file because the length of the compressed rows
    // before it varies.
    const uint8_t *pcxPalette = pcx.data() + pcx.size() - 768;
    // Applies the game's own gamma function to a stored byte, so the test checks what a player
    // would see and does not repeat samplegen's inverse calculation.
    const auto shown = [](uint8_t stored) {
        return GammaCorrectChannel(stored, CAdultPrefs::kDefaultGamma);
    };
    for (int i = 0; i < 256; ++i) {
        SCOPED_TRACE(i);
        // The colour that the source asks for: grey i from the ramp, except for the two entries
        // that later lines replace.
        const uint8_t want[3] = {static_cast<uint8_t>(i == 100 ? 128
                                                      : i == 7 ? 10
                                                               : i),
                                 static_cast<uint8_t>(i == 100 ? 64
                                                      : i == 7 ? 20
                                                               : i),
                                 static_cast<uint8_t>(i == 100 ? 200
                                                      : i == 7 ? 30
                                                               : i)};
        for (int c = 0; c < 3; ++c) {
            const uint8_t stored = pal[18 + 3 * i + c];
            // The palette inside the picture must match the separate palette file byte for byte,
            // darkening included, or the same index would show differently depending on which
            // palette is in use.
            EXPECT_EQ(pcxPalette[3 * i + c], stored);
            if (i >= 10 && i <= 235) {
                EXPECT_LE(stored, want[c]);
                // Stored values are whole bytes, so darkening and then brightening cannot land on
                // every wanted value; a difference of up to 2 is accepted.
                EXPECT_NEAR(shown(stored), want[c], 2);
            } else {
                EXPECT_EQ(stored, want[c]);
            }
        }
    }
    // The check in the loop also accepts an equal value. This one demands that the red of entry
    // 100, 128 in the source, really was stored lower.
    EXPECT_LT(pal[18 + 3 * 100], 128) << "darkened for the gamma";

    // Texts the game draws itself are checked with the colours it picks as the screen shows
    // them: the nearest to a colour, a font's ink, every colour under a box of the picture.
    tempDir_.Write("src/f.FNT.txt", std::string("face Liberation Sans\nsize 12\nink 20\n"));
    // The picture is light (240) below a dark strip (30) in rows 0 to 3. The box of the second
    // "shown" line starts at row 4, so the font's ink 20 meets only the light ground and passes.
    tempDir_.Write("src/7.PCX.txt",
                   std::string("size 60 20\npalette 5.PAL.txt\nfill 240\nrect 0 0 60 4 30\n"
                               "shown nearest:0,0,0 nearest:255,255,100 tips\n"
                               "shown font:f.FNT.txt box:0,4,60,20 title\n"));
    // With "--check" in place of the output directory, the texts that were checked are listed on
    // standard output with their source lines, here 5 and 6.
    const auto texts = Run({"--check", tempDir_.File("src/7.PCX.txt")});
    EXPECT_EQ(texts.status, 0) << texts.err;
    EXPECT_NE(texts.out.find("7.PCX.txt:5: tips"), std::string::npos) << texts.out;
    EXPECT_NE(texts.out.find("7.PCX.txt:6: title"), std::string::npos) << texts.out;
    // Colour 200 is a light grey and the ground is the entry nearest to a light yellow, so the two
    // are too close to read. Both are given as colours, so the picture needs no fill for this
    // check.
    tempDir_.Write("src/9.PCX.txt", std::string("size 60 20\npalette 5.PAL.txt\n"
                                                "shown 200 nearest:255,255,100 pale tips\n"));
    const auto pale = Run({"--check", tempDir_.File("src/9.PCX.txt")});
    EXPECT_NE(pale.err.find("9.PCX.txt:3: the game's \"pale tips\" in colour 200 on colour "),
              std::string::npos)
        << pale.err;
    // The same picture as 7.PCX.txt, but the box now starts at row 0 and takes in the dark strip.
    // One colour under the box that the ink does not stand out from is enough to refuse the text:
    // ink 20 reads on 240 but not on 30.
    tempDir_.Write("src/8.PCX.txt", std::string("size 60 20\npalette 5.PAL.txt\nfill 240\n"
                                                "rect 0 0 60 4 30\n"
                                                "shown font:f.FNT.txt box:0,0,60,20 title\n"));
    const auto dark = Run({"--check", tempDir_.File("src/8.PCX.txt")});
    EXPECT_NE(dark.err.find("8.PCX.txt:5: the game's \"title\" in colour 20 on colour 30"),
              std::string::npos)
        << dark.err;
}

// Covers one typical mistake or more for each kind of source. Mistakes that belong to a line
// report its number; those that concern the source as a whole, such as a set without a player,
// report only the file.
TEST_F(SampleGenTest, ABrokenSourceNamesItsLineAndWritesNothing) {
    tempDir_.Write("7.PCX.txt", std::string("size 4 4\nrect 0 0 9\n"));
    tempDir_.Write("8.PAL.txt", std::string("colour 300 0 0 0\n"));
    tempDir_.Write("9.PCX.txt", std::string("fill 3\n"));
    // With two tracks the valid track numbers are 0 and 1, so the range in the expected message
    // follows from the "tracks" line and is not a fixed limit.
    tempDir_.Write("10.ANIM.txt", std::string("tracks 2\nframe 10\ncell 9 1 0 0\n"));
    tempDir_.Write("11.WAVE.txt", std::string("beep 3\n"));
    tempDir_.Write("12.MSR.txt", std::string("sound 5\n"));
    tempDir_.Write("13.MSR.txt", std::string("group\nset\n"));
    tempDir_.Write("14.SDB.txt", std::string("seed 3\ncount 4000\n"));
    tempDir_.Write("15.ATR.txt", std::string("name Hair\nnames Eyes\n"));
    tempDir_.Write("16.MYS.txt", std::string("condition 1 2 1 2 3\nclue smell 9\n"));
    tempDir_.Write("17.MYS.txt", std::string("condition 16 2 1 2 3\n"));
    tempDir_.Write("18.MYS.txt", std::string("condition 1 2 1 2 3\nshown 2 3 4 5 6 7 8\n"));
    tempDir_.Write("19.SDB.txt", std::string("count 9\nanswer 3 1 9\n"));
    // Messages are matched as substrings of the error output, so an entry may stop in the middle
    // of a sentence; only the part given here is held fixed.
    const struct {
        const char *source;
        const char *message;
    } cases[] = {{"7.PCX.txt", "7.PCX.txt:2: \"rect\" takes 5 values"},
                 {"8.PAL.txt", "8.PAL.txt:1: \"300\" is not a number from 0 to 255"},
                 {"9.PCX.txt", "9.PCX.txt:1: the picture needs its \"size\" first"},
                 {"10.ANIM.txt", "10.ANIM.txt:3: \"9\" is not a number from 0 to 1"},
                 {"11.WAVE.txt", "11.WAVE.txt:1: unknown sound line \"beep\""},
                 {"12.MSR.txt", "12.MSR.txt:1: \"sound\" belongs to a group"},
                 {"13.MSR.txt", "13.MSR.txt: a set has no player"},
                 {"14.SDB.txt", "14.SDB.txt:2: \"count\" wants a number from 0 to 3125"},
                 {"15.ATR.txt", "15.ATR.txt:2: unknown line \"names\""},
                 {"16.MYS.txt", "16.MYS.txt:2: a clue is a picture, a text or a sound"},
                 {"17.MYS.txt", "17.MYS.txt:1: \"16\" is not a number from 1 to 15"},
                 {"18.MYS.txt", "18.MYS.txt: the answer and the shown attributes name more"},
                 {"19.SDB.txt", "19.SDB.txt:2: \"answer\" wants pairs of an attribute 1-13"}};
    // Each source gets a run of its own, so that a failure in one cannot hide the message of
    // another.
    for (const auto &c : cases) {
        const auto outcome = Run({"out", tempDir_.File(c.source)});
        EXPECT_EQ(outcome.status, 1) << c.source;
        EXPECT_NE(outcome.err.find(c.message), std::string::npos) << outcome.err;
    }
    EXPECT_FALSE(std::filesystem::exists(tempDir_.File("out/7.PCX")));
}

// A picture in an activity's folder drawn in another folder's colours, and a grow slide's topic
// list with more or fewer rows than its activity has levels, or a topic that does not read whole
// in its row, stop the build at their line.
TEST_F(SampleGenTest, AForeignPaletteOrATopicCountOffItsLevelsNamesTheLine) {
    tempDir_.Write("island.PAL.txt", std::string("ramp 0 255 0 0 0 255 255 255\n"));
    tempDir_.Write("act/own.PAL.txt", std::string("ramp 0 255 0 0 0 255 255 255\n"));
    // The comment line does not count, so this list has two levels.
    tempDir_.Write("act/levels.TEX.txt", std::string("# two levels\nLevel 1|5\nLevel 2|6\n"));
    // Rows 1 and 2 share the list 100, so these three rows stand for two levels, 100 and 102.
    tempDir_.Write("act/lists.TEX", std::string("1\t100\n2\t100\n3\t102\n"));
    tempDir_.Write("act/1.PCX.txt", std::string("size 4 4\npalette ../island.PAL.txt\n"));
    const std::string head = "# a topic list\nsize 540 136\npalette own.PAL.txt\nfill 10\n";
    tempDir_.Write("act/2.PCX.txt", head + "levels rows levels.TEX.txt\ntopic 255 Climb\n");
    // A topic too many is reported at its own line, 8, as soon as it goes past the level count. A
    // topic too few can only be known at the end, so that message points back to the "levels"
    // line, 5.
    tempDir_.Write("act/3.PCX.txt", head + "levels rows levels.TEX.txt\ntopic 255 Climb\n"
                                           "topic 255 Loop\ntopic 255 Land\n");
    tempDir_.Write("act/4.PCX.txt", head + "levels lists lists.TEX\ntopic 255 One\n");
    tempDir_.Write("act/5.PCX.txt", head + "topic 255 Climb\n");
    // Level lists 100 and 102 (101 is the first level's alternate; 106 lies past the gap).
    for (const char *list :
         {"act/100.TEX.txt", "act/101.TEX.txt", "act/102.TEX.txt", "act/106.TEX.txt"}) {
        tempDir_.Write(list, std::string("s|1|a\n"));
    }
    // Starting from 100.TEX.txt, the count finds two levels among the four list files, so a single
    // topic is one short.
    tempDir_.Write("act/7.PCX.txt", head + "levels files 100.TEX.txt\ntopic 255 One\n");
    // The row layout has to be set before a topic is placed by it, so a "topicrows" line after the
    // first topic is refused.
    tempDir_.Write("act/8.PCX.txt", head + "levels rows levels.TEX.txt\ntopic 255 One\n"
                                           "topicrows 7 1\n");
    // Forty wide letters do not fit the 265 pixels of the row. It is the second topic, so the
    // message names the second row, which starts 12 pixels below the first.
    tempDir_.Write("act/9.PCX.txt", head +
                                        "levels rows levels.TEX.txt\ntopic 255 One\n"
                                        "topic 255 " +
                                        std::string(40, 'W') + "\n");
    // The rectangle covers the first topic's row, (3, 11)-(268, 23), in the ground colour. The
    // message names the line of the lost topic, 6, and not that of the rectangle, 8.
    tempDir_.Write("act/10.PCX.txt", head + "levels rows levels.TEX.txt\ntopic 255 Going\n"
                                            "topic 255 Two\nrect 3 11 268 23 10\n");
    const struct {
        const char *source;
        std::string message;
    } cases[] = {{"act/1.PCX.txt", "1.PCX.txt:2: the picture names the palette ../island.PAL.txt "
                                   "of another folder"},
                 {"act/2.PCX.txt", "2.PCX.txt:5: the topic list has 1 topics for 2 levels"},
                 {"act/3.PCX.txt", "3.PCX.txt:8: topic 3 is one more than the 2 levels"},
                 {"act/4.PCX.txt", "4.PCX.txt:5: the topic list has 1 topics for 2 levels"},
                 {"act/5.PCX.txt", "5.PCX.txt:5: a topic list names its \"levels\" first"},
                 {"act/7.PCX.txt", "7.PCX.txt:5: the topic list has 1 topics for 2 levels"},
                 {"act/8.PCX.txt", "8.PCX.txt:7: \"topicrows\" comes before the first topic"},
                 {"act/9.PCX.txt",
                  "9.PCX.txt:7: \"" + std::string(40, 'W') + "\" leaves its row (3, 23)-(268, 35)"},
                 {"act/10.PCX.txt", "10.PCX.txt:6: \"Going\" is drawn over by a later line"}};
    for (const auto &c : cases) {
        const auto outcome = Run({"out", tempDir_.File(c.source)});
        EXPECT_EQ(outcome.status, 1) << c.source;
        EXPECT_NE(outcome.err.find(c.message), std::string::npos) << outcome.err;
    }
    // The same level list as in 4.PCX.txt, now with one topic for each of its two levels, so it
    // passes.
    tempDir_.Write("act/6.PCX.txt", head + "levels lists lists.TEX\ntopic 255 One\n"
                                           "topic 255 Two\n");
    // The second level's row is the second column's first, (270, 11)-(535, 23), whatever the
    // first column's top: drawing all around it leaves its words whole.
    tempDir_.Write("act/11.PCX.txt", head + "levels files 100.TEX.txt\ntopicrows 30 1\n"
                                            "topic 255 Going\ntopic 255 Gone\n"
                                            "rect 270 0 540 11 10\nrect 270 23 540 136 10\n");
    for (const char *source : {"act/6.PCX.txt", "act/11.PCX.txt"}) {
        const auto outcome = Run({"out", tempDir_.File(source)});
        EXPECT_EQ(outcome.status, 0) << outcome.err;
    }
}

// A face that is not installed stops the build with the package that brings it, even where
// fontconfig would offer another face of other metrics in its place.
TEST_F(SampleGenTest, AMissingFaceIsRefusedWithItsPackageNotSubstituted) {
    tempDir_.Write("src/1.PAL.txt", std::string("ramp 0 255 0 0 0 255 255 255\n"));
    tempDir_.Write("src/900012.FNT.txt",
                   std::string("face Liberation Sans\nsize 16\npalette 1.PAL.txt\n"));
    // fontconfig sees only DejaVu, which it would hand out for Liberation Sans.
    const std::string conf = tempDir_.Write(
        "fonts.conf", "<?xml version=\"1.0\"?>\n<fontconfig><dir>/usr/share/fonts/truetype/dejavu"
                      "</dir><cachedir>" +
                          tempDir_.File("fc-cache") + "</cachedir></fontconfig>\n");
    // Calls RunProgram directly because Run has no way to pass environment variables. The setting
    // applies to this one run, and the font cache it names lies in the temporary directory, so the
    // user's own cache stays as it is.
    const auto outcome =
        testsupport::RunProgram(SAMPLEGEN_PATH, {"out", tempDir_.File("src/900012.FNT.txt")},
                                tempDir_.Path().string(), {"FONTCONFIG_FILE=" + conf});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.err.find("900012.FNT.txt: the face Liberation Sans is not installed "
                               "(scripts/deps.sh installs fonts-liberation2)"),
              std::string::npos)
        << outcome.err;
    EXPECT_FALSE(std::filesystem::exists(tempDir_.File("out/900012.TEX")));

    // With every face there, the same source makes its font.
    const auto made = Run({"out", tempDir_.File("src/900012.FNT.txt")});
    EXPECT_EQ(made.status, 0) << made.err;
}

// A movie source becomes a palettised run-length AVI with its sound, which the movie layer
// plays frame by frame: the picture lines written "at" a frame show from that frame on.
TEST_F(SampleGenTest, MakesAPalettisedMovieWithSound) {
    tempDir_.Write("src/m.PAL.txt", std::string("colour 1 10 20 30\ncolour 2 200 100 50\n"));
    // Frames count from 0. "fill 1" holds for the whole movie, and "at 2" paints the left half in
    // colour 2 from the third frame on.
    tempDir_.Write("src/Logo.avi.txt",
                   std::string("size 16 8\npalette m.PAL.txt\nframes 4\nrate 10\n"
                               "tone 11025 440 220\nfill 1\nat 2 rect 0 0 8 8 2\n"));
    const auto outcome = Run({"out", tempDir_.File("src/Logo.avi.txt")});
    ASSERT_EQ(outcome.status, 0) << outcome.err;

    std::string error;
    const std::unique_ptr<platform::MovieFile> movie =
        platform::MovieFile::Open(tempDir_.File("out/Logo.avi"), &error);
    // Stops the test here if the file did not open, because every check below uses the pointer.
    ASSERT_NE(movie, nullptr) << error;
    EXPECT_EQ(movie->GetWidth(), 16);
    EXPECT_EQ(movie->GetHeight(), 8);
    EXPECT_EQ(movie->GetFrameCount(), 4);
    // Four frames at 10 a second last 400 ms.
    EXPECT_EQ(movie->GetDurationMs(), 400);
    EXPECT_TRUE(movie->HasAudio());
    std::vector<uint8_t> leftPixel;
    platform::MovieFrame frame;
    while (movie->ReadFrame(frame)) {
        // The rectangle covers the full height at the left edge, so the first pixel in memory
        // shows the change whether rows are stored from the top or from the bottom.
        leftPixel.push_back(frame.pixels[0]);
    }
    ASSERT_EQ(leftPixel.size(), 4u);
    // Read after the loop, so this relies on the final ReadFrame, which returns false, leaving the
    // last frame's contents in place.
    EXPECT_TRUE(frame.palettised);
    // Red of entry 2, at three bytes an entry. Index 2 is below the range that is darkened, so the
    // value is the 200 of the source.
    EXPECT_EQ(frame.palette[2 * 3], 200);
    EXPECT_EQ(leftPixel, (std::vector<uint8_t>{1, 1, 2, 2}));
    EXPECT_FALSE(movie->ReadAudio(11025, 1, 8).empty());
}

// A movie has no default length: without a "frames" line the build stops, the message names the
// missing word, and no file is left behind.
TEST_F(SampleGenTest, AMovieWithoutFramesIsRefused) {
    tempDir_.Write("src/Bad.avi.txt", std::string("size 16 8\nrate 10\n"));
    const auto outcome = Run({"out", tempDir_.File("src/Bad.avi.txt")});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.err.find("\"frames\""), std::string::npos) << outcome.err;
    EXPECT_FALSE(std::filesystem::exists(tempDir_.File("out/Bad.avi")));
}

// Reads four bytes as a little-endian number. A file that is too short throws from at() and fails
// the test instead of reading past the end. The top byte is widened to unsigned before the shift
// so that a value of 128 or more does not reach the sign bit of an int.
uint32_t U32At(const std::vector<uint8_t> &bytes, size_t at) {
    return bytes.at(at) | bytes.at(at + 1) << 8 | bytes.at(at + 2) << 16 |
           static_cast<uint32_t>(bytes.at(at + 3)) << 24;
}

TEST_F(SampleGenTest, MakesSequencesSoundsAndMediaSequences) {
    // Two frames of two tracks. Each frame gives a cell for one track only, so the file must also
    // hold cells that mark the other track as unchanged.
    tempDir_.Write("src/210050.ANIM.txt",
                   std::string("tracks 2\nref IMG# 7\nframe 100 cue 3 sound 230000\n"
                               "cell 0 201001 5 -6\nframe 50\ncell 1 201002 0 0\n"));
    // Lengths are in milliseconds: a tone of 100 and a rest of 20.
    tempDir_.Write("src/230000.WAVE.txt", std::string("tone 440 100 50\nrest 20\n"));
    tempDir_.Write("src/820044.IMA.txt", std::string("sweep 300 900 200\nnoise 20 10\n"));
    // The second group's set holds nothing but a wait, and that is enough; a set with nothing in
    // it is refused, as the test of broken sources shows.
    tempDir_.Write("src/200001.MSR.txt",
                   std::string("tag Intr\ngroup\nset\nsound 820044\nset delay 10\n"
                               "anim 0 210050\ngroup\nset\nwait 300\n"));
    const auto outcome =
        Run({"out", tempDir_.File("src/210050.ANIM.txt"), tempDir_.File("src/230000.WAVE.txt"),
             tempDir_.File("src/820044.IMA.txt"), tempDir_.File("src/200001.MSR.txt")});
    ASSERT_EQ(outcome.status, 0) << outcome.err;

    const std::vector<uint8_t> anim = testsupport::ReadFileBytes(tempDir_.File("out/210050.ANIM"));
    // Header, one resource reference of 8 bytes, two frame records of 20 bytes and one 16-byte
    // cell for each track in each frame: 52 + 8 + 40 + 64 = 164 bytes.
    ASSERT_EQ(anim.size(), 52u + 8u + 2u * 20u + 2u * 2u * 16u);
    EXPECT_EQ(U32At(anim, 12), 2u) << "frames";
    EXPECT_EQ(U32At(anim, 16), 2u) << "tracks";
    EXPECT_EQ(std::string(anim.begin() + 52, anim.begin() + 56), "IMG#");
    EXPECT_EQ(U32At(anim, 60), 100u) << "first frame's duration";
    EXPECT_EQ(U32At(anim, 68), 3u) << "cue";
    EXPECT_EQ(U32At(anim, 72), 230000u) << "sound";
    // The cells start after the header, the reference and both frame records, at byte 100.
    const size_t cells = 52 + 8 + 40;
    EXPECT_EQ(U32At(anim, cells), 201001u);
    EXPECT_EQ(anim[cells + 4], 1) << "changed";
    // The file holds y before x, although the source line gives x first. The two bytes are joined
    // and then read as signed 16-bit, otherwise -6 would come out as 65530.
    EXPECT_EQ(static_cast<int16_t>(anim[cells + 6] | anim[cells + 7] << 8), -6) << "y";
    EXPECT_EQ(anim[cells + 8], 5) << "x";
    // Cells are grouped by frame, so the second cell is track 1 of frame 0. The source first
    // mentions that track in the second frame.
    EXPECT_EQ(anim[cells + 16 + 4], 0) << "track 1 unchanged in frame 0";

    const std::vector<uint8_t> wave = testsupport::ReadFileBytes(tempDir_.File("out/230000.WAVE"));
    EXPECT_EQ(std::string(wave.begin(), wave.begin() + 4), "RIFF");
    // Bytes 20 and 21 of a WAVE header give the sample format, 1 for plain PCM.
    EXPECT_EQ(wave[20], 1) << "PCM";
    // The size of the sample data. At the default 22050 samples a second, 100 ms is 2205 samples
    // and 20 ms is 441, two bytes each; the rest is written out as samples too.
    EXPECT_EQ(U32At(wave, 40), 2u * (2205u + 441u));

    const std::vector<uint8_t> ima = testsupport::ReadFileBytes(tempDir_.File("out/820044.IMA"));
    EXPECT_EQ(ima[20], 0x11) << "IMA ADPCM";

    const std::vector<uint8_t> media = testsupport::ReadFileBytes(tempDir_.File("out/200001.MSR"));
    ASSERT_GE(media.size(), 12u);
    EXPECT_EQ(media[0], 0);
    EXPECT_EQ(media[1], 1);
}

// Attribute names are a little-endian framework stream of strings, an empty name included.
TEST_F(SampleGenTest, MakesAttributeNames) {
    // The second "name" has no text after it. It has to be kept as an empty entry, because
    // dropping it would move the names that follow to other positions.
    tempDir_.Write("src/760030.ATR.txt", std::string("# attributes\nname Hair colour\nname\n"));
    const auto outcome = Run({"out", tempDir_.File("src/760030.ATR.txt")});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    const std::vector<uint8_t> names = testsupport::ReadFileBytes(tempDir_.File("out/760030.ATR"));
    // After the first two bytes comes the count, 2. Each string then has a four-byte length that
    // includes its closing zero: 11 letters and the zero make 12, and the empty name has length 1
    // and a lone zero.
    const std::vector<uint8_t> expected = {0,   1,   2,   0,   12,  0,   0,   0,   'H',
                                           'a', 'i', 'r', ' ', 'c', 'o', 'l', 'o', 'u',
                                           'r', 0,   1,   0,   0,   0,   0};
    EXPECT_EQ(names, expected);
}

// One series source draws a picture for every combination of its axes, numbered by the axes'
// id steps, and lists them for the packer; expressions make each picture its own.
TEST_F(SampleGenTest, ASeriesDrawsEveryCombinationOfItsAxes) {
    tempDir_.Write("src/p.PAL.txt", std::string("ramp 0 255 0 0 0 255 255 255\n"));
    // A picture's number is 5000 plus each axis value times that axis's step: bank 1 and heading 3
    // give 5000 + 1000 + 30 = 6030. Two banks by four headings make eight pictures. The plate is
    // 16 wide, 4 high and has no thickness, so a quarter turn makes it vanish.
    tempDir_.Write("src/5000.SERIES.txt",
                   std::string("# a plate turning in the view, and a mark stepping down\n"
                               "axis bank 0 1 1000\n"
                               "axis heading 0 3 10\n"
                               "size {20 + 2 * bank} 12\n"
                               "palette p.PAL.txt\n"
                               "set yaw {heading * 90}\n"
                               "fill {pick(bank, 7, 9)}\n"
                               "view {yaw} 0 0\n"
                               "poly3 200 -8 0 -2 8 0 -2 8 0 2 -8 0 2\n"
                               "rect 0 {heading} 1 {heading + 1} {100 + heading % 3}\n"));
    const auto outcome = Run({"out", tempDir_.File("src/5000.SERIES.txt")});
    ASSERT_EQ(outcome.status, 0) << outcome.err;

    // The axis named last changes fastest, and the paths are relative to the list file itself.
    EXPECT_EQ(testsupport::ReadFileText(tempDir_.File("out/5000.SERIES")),
              "5000.SERIES.d/5000.PCX\n5000.SERIES.d/5010.PCX\n5000.SERIES.d/5020.PCX\n"
              "5000.SERIES.d/5030.PCX\n5000.SERIES.d/6000.PCX\n5000.SERIES.d/6010.PCX\n"
              "5000.SERIES.d/6020.PCX\n5000.SERIES.d/6030.PCX\n");
    const struct {
        int id;
        int width;
        uint8_t ground;
        bool sideOn; // the plate seen from the side (yaw 0 or 180) or edge-on
        int markRow;
        uint8_t mark;
    } frames[] = {{5000, 20, 7, true, 0, 100}, {5010, 20, 7, false, 1, 101},
                  {5020, 20, 7, true, 2, 102}, {5030, 20, 7, false, 3, 100},
                  {6000, 22, 9, true, 0, 100}, {6030, 22, 9, false, 3, 100}};
    for (const auto &f : frames) {
        SCOPED_TRACE(f.id);
        const Decoded picture = DecodePcx(testsupport::ReadFileBytes(
            tempDir_.File("out/5000.SERIES.d/" + std::to_string(f.id) + ".PCX")));
        ASSERT_EQ(picture.width, f.width);
        ASSERT_EQ(picture.height, 12);
        EXPECT_EQ(picture.At(f.width - 1, 11), f.ground);
        // The model's origin falls on the middle of the picture, so the plate spans 8 pixels to
        // either side. Seven to the left is still on it and nine is not; edge-on, all of these
        // show the ground.
        EXPECT_EQ(picture.At(f.width / 2, 6), f.sideOn ? 200 : f.ground) << "the plate's middle";
        EXPECT_EQ(picture.At(f.width / 2 - 7, 5), f.sideOn ? 200 : f.ground) << "its end";
        EXPECT_EQ(picture.At(f.width / 2 - 9, 5), f.ground) << "beyond its end";
        // The mark moves down one row with each heading, and its colour 100 + heading % 3 comes
        // back to 100 at heading 3.
        EXPECT_EQ(picture.At(0, f.markRow), f.mark);
    }

    // A second run with fewer pictures leaves none of the old ones behind.
    tempDir_.Write("src/5000.SERIES.txt",
                   std::string("axis digit 0 1 1\nsize 8 9\ntext 1 1 1 3 {digit|0|1}\n"));
    ASSERT_EQ(Run({"out", tempDir_.File("src/5000.SERIES.txt")}).status, 0);
    EXPECT_EQ(testsupport::ReadFileText(tempDir_.File("out/5000.SERIES")),
              "5000.SERIES.d/5000.PCX\n5000.SERIES.d/5001.PCX\n");
    // 5010 came from the first run only, so the series folder must have been cleared of it.
    EXPECT_FALSE(std::filesystem::exists(tempDir_.File("out/5000.SERIES.d/5010.PCX")));
    const Decoded zero =
        DecodePcx(testsupport::ReadFileBytes(tempDir_.File("out/5000.SERIES.d/5000.PCX")));
    const Decoded one =
        DecodePcx(testsupport::ReadFileBytes(tempDir_.File("out/5000.SERIES.d/5001.PCX")));
    // The two pictures differ only in the word that {digit|0|1} picks by index, so equal pixels
    // would mean that both got the same label.
    EXPECT_NE(zero.pixels, one.pixels) << "each digit drawn with its own label";
}

// A solid model shows its near side from every view, whatever the order of its faces: the
// faces are drawn farthest first when the run of them ends. The view may size the model and
// look down onto it; "dots" marks every step of a grid.
TEST_F(SampleGenTest, AModelShowsItsNearSideFromEveryViewAndDotsMarkAGrid) {
    tempDir_.Write("src/p.PAL.txt", std::string("ramp 0 255 0 0 0 255 255 255\n"));
    tempDir_.Write(
        "src/7000.SERIES.txt",
        std::string("# a cube, a colour a side: -y 20, +y 10, +x 30, -x 40, top 50, bottom 60\n"
                    "axis v 0 3 1\n"
                    "size 24 24\n"
                    "palette p.PAL.txt\n"
                    "fill 0\n"
                    "view {pick(v, 0, 180, 90, 0)} 0 0 {pick(v, 100, 100, 100, 200)} "
                    "{pick(v, 0, 0, 0, 60)}\n"
                    "poly3 20 -4 -4 -4 4 -4 -4 4 -4 4 -4 -4 4\n"
                    "poly3 30 4 -4 -4 4 4 -4 4 4 4 4 -4 4\n"
                    "poly3 50 -4 -4 4 4 -4 4 4 4 4 -4 4 4\n"
                    "poly3 60 -4 -4 -4 4 -4 -4 4 4 -4 -4 4 -4\n"
                    "poly3 40 -4 -4 -4 -4 4 -4 -4 4 4 -4 -4 4\n"
                    "poly3 10 -4 4 -4 4 4 -4 4 4 4 -4 4 4\n"
                    "dots 1 1 5 5 2 {99 + (v == 0)}\n"));
    const auto outcome = Run({"out", tempDir_.File("src/7000.SERIES.txt")});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    const struct {
        int id;
        uint8_t centre; // the face nearest the eye
        bool wide;      // drawn at twice the size
    } views[] = {{7000, 20, false}, {7001, 10, false}, {7002, 40, false}, {7003, 50, true}};
    for (const auto &v : views) {
        SCOPED_TRACE(v.id);
        const Decoded picture = DecodePcx(testsupport::ReadFileBytes(
            tempDir_.File("out/7000.SERIES.d/" + std::to_string(v.id) + ".PCX")));
        EXPECT_EQ(picture.At(12, 12), v.centre);
        // The cube reaches 4 pixels from the centre, columns 8 to 15, and 8 pixels when doubled.
        // Column 18 is therefore ground unless the view's size was applied.
        EXPECT_EQ(picture.At(18, 12) != 0, v.wide) << "a side beyond the cube's own size";
    }
    const Decoded first =
        DecodePcx(testsupport::ReadFileBytes(tempDir_.File("out/7000.SERIES.d/7000.PCX")));
    // A comparison counts as 1 or 0 in an expression, so 99 + (v == 0) is 100 in this picture and
    // 99 in the others.
    EXPECT_EQ(first.At(1, 1), 100);
    EXPECT_EQ(first.At(3, 3), 100);
    EXPECT_EQ(first.At(2, 1), 0) << "between the dots";
    // The grid steps by 2 from 1, so 5 would be the next dot, but the box's far edge is exclusive.
    EXPECT_EQ(first.At(5, 5), 0) << "past the box";
}

// A sound series makes sounds from tone lines; "keep" leaves gaps in its ids.
TEST_F(SampleGenTest, ASoundSeriesKeepsOnlyTheMembersAsked) {
    tempDir_.Write("src/100.SERIES.txt",
                   std::string("type WAVE\naxis n 0 4 1\nkeep {n % 2 == 0}\n"
                               "rate 8000\ntone {400 + 100 * n} {10 * (n + 1)}\n"));
    tempDir_.Write("src/200.SERIES.txt", std::string("type IMA\naxis n 0 1 1\ntone 500 20\n"));
    const auto outcome =
        Run({"out", tempDir_.File("src/100.SERIES.txt"), tempDir_.File("src/200.SERIES.txt")});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    // Only even n is kept. Ids still follow from n, so they are 100, 102 and 104 and are not
    // closed up.
    EXPECT_EQ(testsupport::ReadFileText(tempDir_.File("out/100.SERIES")),
              "100.SERIES.d/100.WAVE\n100.SERIES.d/102.WAVE\n100.SERIES.d/104.WAVE\n");
    // At 8000 samples a second, 10 * (n + 1) ms for n of 0, 2 and 4 is 10, 30 and 50 ms, or 80,
    // 240 and 400 samples.
    for (const auto &[id, samples] : {std::pair{100, 80u}, {102, 240u}, {104, 400u}}) {
        const std::vector<uint8_t> wave = testsupport::ReadFileBytes(
            tempDir_.File("out/100.SERIES.d/" + std::to_string(id) + ".WAVE"));
        // Byte 24 of the header holds the sample rate, here the one set by the "rate" line.
        EXPECT_EQ(U32At(wave, 24), 8000u) << id;
        EXPECT_EQ(U32At(wave, 40), 2 * samples) << id;
    }
    const std::vector<uint8_t> ima =
        testsupport::ReadFileBytes(tempDir_.File("out/200.SERIES.d/201.IMA"));
    EXPECT_EQ(ima[20], 0x11) << "IMA ADPCM";
}

TEST_F(SampleGenTest, ABrokenSeriesNamesItsLineAndKeepsTheOldPictures) {
    tempDir_.Write("1.SERIES.txt", std::string("axis a 0 1 1\nsize 2 2\n"));
    // A good run first puts pictures 1 and 2 in place. The broken sources below reuse the same
    // file name, so each of them could replace these.
    ASSERT_EQ(Run({"out", tempDir_.File("1.SERIES.txt")}).status, 0);
    // Several sources go wrong for one member only. In the last, a = 0 fits, but a = 1 puts a
    // corner 5 above the centre at 4.5, which gives -0.5. In the one with two equal steps, a = 1,
    // b = 0 and a = 0, b = 1 both make member 2. The one with 201 by 201 members uses a step of
    // 300 to keep ids apart, so that only the limit is hit.
    const struct {
        const char *text;
        const char *message;
    } cases[] = {
        {"axis a 0 1 1\nsize 2 2\nfill {b}\n", "1.SERIES.txt:3: \"b\" is not named in {b}"},
        {"axis a 0 1 1\nsize 2 2\nfill {pick(a, 4)}\n",
         "1.SERIES.txt:3: \"pick\" has no value at that index in {pick(a, 4)}"},
        {"axis a 0 1 1\nsize 2 2\nfill {4 / (a - a)}\n", "1.SERIES.txt:3: division by zero"},
        {"axis a 0 1 1\nsize 2 2\nfill {1 + }\n", "1.SERIES.txt:3: a value is missing"},
        {"axis a 0 1 1\nsize 2 {2\n", "1.SERIES.txt:2: a \"}\" is missing"},
        {"axis a 0 1 0\nsize 2 2\n", "1.SERIES.txt:1: \"0\" is not a number from 1"},
        {"axis a 0 1 1\naxis a 0 1 1\nsize 2 2\n", "1.SERIES.txt:2: axis \"a\" comes twice"},
        {"axis a 0 1 1\naxis b 0 1 1\nsize 2 2\n", "1.SERIES.txt: member 2 comes twice"},
        {"axis a 0 200 1\naxis b 0 200 300\nsize 2 2\n", "at most 10000 members"},
        {"size 2 2\n", "1.SERIES.txt: the series has no \"axis\""},
        {"axis a 0 1 1\nsize 2 2\ntext 0 0 1 1 {a + 1|A}\n",
         "1.SERIES.txt:3: there is no word at that index in {a + 1|A}"},
        {"type GIF\naxis a 0 1 1\nsize 2 2\n", "1.SERIES.txt:1: a series is of type PCX, WAVE"},
        {"type WAVE\naxis a 0 1 1\ntone 1 {a}\n", "1.SERIES.txt:3: \"0\" is not a number from 1"},
        {"axis a 0 1 1\nsize 2 2\nsquare 1\n", "1.SERIES.txt:3: unknown picture line \"square\""},
        {"axis a 0 1 1\nsize 9 9\npoly3 1 0 0 0 1 1 1\n",
         "1.SERIES.txt:3: \"poly3\" takes INDEX and three or more points of 3 values"},
        {"axis a 0 1 1\nsize 9 9\nview 0 0 0\npoly3 1 -2 0 0 0 0 {3 + 2 * a} 2 0 0\n",
         "1.SERIES.txt:4: the model leaves the picture: a corner falls at (4.5, -0.5)"},
    };
    for (const auto &c : cases) {
        tempDir_.Write("1.SERIES.txt", std::string(c.text));
        const auto outcome = Run({"out", tempDir_.File("1.SERIES.txt")});
        EXPECT_EQ(outcome.status, 1) << c.text;
        EXPECT_NE(outcome.err.find(c.message), std::string::npos) << outcome.err;
    }
    // Picture 2 and the list are still those of the first run, after all the failed ones, so a
    // series that fails leaves the earlier output whole.
    EXPECT_TRUE(std::filesystem::exists(tempDir_.File("out/1.SERIES.d/2.PCX")));
    EXPECT_EQ(testsupport::ReadFileText(tempDir_.File("out/1.SERIES")),
              "1.SERIES.d/1.PCX\n1.SERIES.d/2.PCX\n");
}

} // namespace

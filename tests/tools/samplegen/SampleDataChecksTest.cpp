// Checks over every sample source, the other folders' too, so that a regression names its line:
// no picture draws an id, a type name or a developer's label; every text drawn on a picture
// reads (the build's own contrast check, run over all sources); every tile's face fills its
// frame; and every sound made by "speak" is speech when the game's own reader plays it back from
// the archive, not a tone.

#include "framework/core/CAdultPrefs.h"
#include "framework/core/FourCharCode.h"
#include "framework/core/XFileSpec.h"
#include "framework/core/XRGBColor.h"
#include "framework/media/ResourceChain.h"
#include "framework/media/XOrbFetcher.h"
#include "tests/support/IconContrast.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"
#include "tools/orbexport/ImageExport.h"
#include "tools/orbexport/SoundExport.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<std::string> SourceFiles() {
    std::vector<std::string> files;
    for (const auto &entry : fs::recursive_directory_iterator(HARROW_SAMPLE_SOURCE_DIR)) {
        if (entry.is_regular_file() && entry.path().extension() == ".txt") {
            files.push_back(entry.path().string());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Runs in a folder of its own: the runner leaves the program's output files there, never in
// the sources.
testsupport::ProgramOutcome CheckAllSources(const std::string &workDir) {
    std::vector<std::string> args{"--check"};
    const std::vector<std::string> files = SourceFiles();
    args.insert(args.end(), files.begin(), files.end());
    return testsupport::RunProgram(SAMPLEGEN_PATH, args, workDir);
}

// What a picture meant for a child must not say: a resource id (three digits or more), a
// resource type's name, or a word that only labels the picture for its maker.
bool IsDevelopersLabel(const std::string &text) {
    static const std::regex bad(
        R"((^|[^A-Za-z0-9])([0-9]{3,}|PCX|IMG|ANIM|WAVE|IMA|TEX|PAL|MSR|FNT|ASS|ASP|REB|SDB|)"
        R"(MYS|ATR|SAV|BMP|SERIES|FRAME|PANORAMA|BACKGROUND|PLACEHOLDER|SPRITE|PART [0-9]+)($|[^A-Za-z0-9]))",
        std::regex::icase);
    return std::regex_search(text, bad);
}

TEST(SampleDataChecksTest, TheLabelTestKnowsAnIdFromAWord) {
    for (const char *bad :
         {"PCX 100222", "FRAME", "207", "CLUE 200019", "Panorama part 1", "ANIM"}) {
        EXPECT_TRUE(IsDevelopersLabel(bad)) << bad;
    }
    for (const char *good : {"PLAY", "Level 12", "Stop", "Imagine", "TEXT", "Climb to 3", "GO!"}) {
        EXPECT_FALSE(IsDevelopersLabel(good)) << good;
    }
}

// (a) and (b): samplegen --check draws every picture of every source; each text it lists must
// be a child's word, and no source may break the build's checks (contrast, fit, glyphs).
TEST(SampleDataChecksTest, EveryPictureTextIsReadableAndMeantForAChild) {
    const testsupport::TempDir dir;
    const testsupport::ProgramOutcome outcome = CheckAllSources(dir.Path().string());
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "");
    std::istringstream lines(outcome.out);
    size_t texts = 0;
    std::string offenders;
    for (std::string line; std::getline(lines, line);) {
        ++texts;
        // FILE:LINE: TEXT
        const size_t colon = line.find(": ");
        ASSERT_NE(colon, std::string::npos) << line;
        if (IsDevelopersLabel(line.substr(colon + 2))) {
            offenders += "\n  " + line;
        }
    }
    EXPECT_GT(texts, 50u) << "the check lists the texts it drew";
    EXPECT_EQ(offenders, "") << "pictures that show an id, a type or a developer's label:";
}

// Buttons whose words once ran onto their frames (the Air Show's FLY and HELP, normal and
// pressed; a sound clue's LISTEN) draw them under "clearwords", so the build refuses a word that
// touches its frame, its face's edge or the picture beside it.
TEST(SampleDataChecksTest, ButtonsWhoseWordsRanOntoTheirFramesAreCheckedClear) {
    const fs::path root = fs::path(HARROW_SAMPLE_SOURCE_DIR) / "harrowme";
    for (const char *source :
         {"airshow/600206.PCX.txt", "airshow/600207.PCX.txt", "airshow/600069.PCX.txt",
          "airshow/600070.PCX.txt", "cluecentral/700041.PCX.txt"}) {
        std::ifstream in(root / source);
        ASSERT_TRUE(in.good()) << source;
        bool clear = false;
        int words = 0;
        for (std::string line; std::getline(in, line);) {
            clear = clear || line == "clearwords";
            if (line.rfind("words ", 0) == 0) {
                ++words;
                EXPECT_TRUE(clear) << source << ": " << line;
            }
        }
        EXPECT_GT(words, 0) << source;
    }
}

// Lower-case words only, one space apart: what a child reads, whatever the lines and stops.
std::string Words(const std::string &text) {
    std::string words;
    for (char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c)) != 0) {
            words += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        } else if (!words.empty() && words.back() != ' ') {
            words += ' ';
        }
    }
    return words;
}

size_t Occurrences(const std::string &text, const std::string &part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// The words a sound source speaks.
std::string SpokenWords(const fs::path &source) {
    std::ifstream in(source);
    std::string spoken;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("speak ", 0) == 0) {
            spoken += line.substr(6) + " ";
        }
    }
    return spoken;
}

// Each text the pictures of the sources draw, in order, as samplegen lists them (run in
// `workDir`).
std::vector<std::string> Drawn(const std::vector<fs::path> &sources, const fs::path &workDir) {
    std::vector<std::string> args{"--check"};
    for (const fs::path &source : sources) {
        args.push_back(source.string());
    }
    const testsupport::ProgramOutcome outcome =
        testsupport::RunProgram(SAMPLEGEN_PATH, args, workDir.string());
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    std::vector<std::string> texts;
    std::istringstream lines(outcome.out);
    for (std::string line; std::getline(lines, line);) {
        texts.push_back(line.substr(line.find(": ") + 2));
    }
    return texts;
}

// The words the pictures of the sources draw.
std::string Shown(const std::vector<fs::path> &sources, const fs::path &workDir) {
    std::string words;
    for (const std::string &text : Drawn(sources, workDir)) {
        words += Words(text + " ");
    }
    return words;
}

// The names in capitals in a text ("STEP BACK goes back" names "STEP BACK").
std::vector<std::string> CapitalNames(const std::string &text) {
    static const std::regex name(R"(\b[A-Z]{2,}( [A-Z]{2,})*\b)");
    std::vector<std::string> names;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), name);
         it != std::sregex_iterator(); ++it) {
        names.push_back(it->str());
    }
    return names;
}

// Whether `words` (as Words gives them) hold `part` as whole words.
bool HasWords(const std::string &words, const std::string &part) {
    return Occurrences(" " + words + " ", " " + Words(part + " ")) > 0;
}

// What the greeting tells a new detective to do stands in words on every mystery's case file,
// which shows while it speaks, and on the office tour, which a child can ask for at any time.
TEST(SampleDataChecksTest, ANewDetectiveReadsWhatTheGreetingSaysOnTheCaseFileAndTheTour) {
    const fs::path clues = fs::path(HARROW_SAMPLE_SOURCE_DIR) / "harrowme" / "cluecentral";
    const std::string spoken = SpokenWords(clues / "720022.WAVE.txt");
    const std::string advice = "Play the Air Show, the Rebus and the Stadium to win clues, then "
                               "come back here to solve it.";
    ASSERT_NE(spoken.find(advice), std::string::npos) << spoken;

    const testsupport::TempDir dir;
    EXPECT_EQ(Occurrences(Shown({clues / "750001.SERIES.txt"}, dir.Path()), Words(advice)), 14u)
        << "once on each mystery's case file";
    EXPECT_EQ(Occurrences(Shown({clues / "700103.PCX.txt"}, dir.Path()), Words(advice)), 1u)
        << "on the tour";
}

// The tour covers the office whatever the child has so far, so every button its voice names
// must stand on its picture, with the part of the office it comes with: a new detective's
// board has neither the picker's SEARCH nor the results' SUBMIT.
TEST(SampleDataChecksTest, TheTourNamesOnlyButtonsItsPictureShows) {
    const fs::path clues = fs::path(HARROW_SAMPLE_SOURCE_DIR) / "harrowme" / "cluecentral";
    const std::string spoken = Words(SpokenWords(clues / "720800.WAVE.txt"));
    const testsupport::TempDir dir;
    const std::string shown = Shown({clues / "700103.PCX.txt"}, dir.Path());
    // The words on Clue Central's buttons.
    for (const char *button :
         {"exit", "review", "map", "tour", "search", "submit", "text", "play", "listen"}) {
        if (HasWords(spoken, button)) {
            EXPECT_TRUE(HasWords(shown, button)) << "the tour says \"" << button << "\"";
        }
    }
}

// The guide opens in free play and in a problem, and its pages name the controls by the words
// on them: each name must be on a control that both show (a problem has no CLEAR).
TEST(SampleDataChecksTest, TheStadiumGuideNamesOnlyControlsBothModesShow) {
    const fs::path stadium = fs::path(HARROW_SAMPLE_SOURCE_DIR) / "harrowme" / "stadium";
    const auto pictures = [&](std::initializer_list<int> ids) {
        std::vector<fs::path> sources;
        for (int id : ids) {
            sources.push_back(stadium / (std::to_string(id) + ".PCX.txt"));
        }
        return sources;
    };
    const testsupport::TempDir dir;
    // The normal looks of the controls each mode shows (step, step back, play, the guide, the
    // island, the two modes, the instructions), then those only one of them shows.
    const std::vector<fs::path> shared =
        pictures({100253, 100233, 100248, 100140, 100122, 100113, 100131, 100158});
    std::vector<fs::path> problem = pictures({100223, 100243, 100116, 100149, 100241});
    std::vector<fs::path> freePlay = pictures({100266, 100243, 100119, 100146, 100125});
    problem.insert(problem.end(), shared.begin(), shared.end());
    freePlay.insert(freePlay.end(), shared.begin(), shared.end());
    const std::string inProblem = Shown(problem, dir.Path());
    const std::string inFreePlay = Shown(freePlay, dir.Path());
    const std::vector<fs::path> pages = pictures({100193, 100171, 100190, 100187, 100175, 100178,
                                                  100168, 100196, 100162, 100165, 100181, 100184});
    const auto check = [&](const std::string &name, const std::string &where) {
        EXPECT_TRUE(HasWords(inProblem, name))
            << where << " names " << name << ", not in a problem";
        EXPECT_TRUE(HasWords(inFreePlay, name))
            << where << " names " << name << ", not in free play";
    };
    for (const fs::path &page : pages) {
        const std::vector<std::string> texts = Drawn({page}, dir.Path());
        ASSERT_FALSE(texts.empty()) << page;
        // The first text is the page's title, its machine's name.
        for (size_t i = 1; i < texts.size(); ++i) {
            for (const std::string &name : CapitalNames(texts[i])) {
                check(name, page.filename().string());
            }
        }
    }
    for (int voice = 120701; voice <= 120712; ++voice) {
        const std::string source = std::to_string(voice) + ".WAVE.txt";
        for (const std::string &name : CapitalNames(SpokenWords(stadium / source))) {
            check(name, source);
        }
    }
}

// One name for one thing: every trick's tiles that carry words say what its button says (the
// schedule and the voice name the tricks as the buttons do).
TEST(SampleDataChecksTest, EachTrickIsCalledOnItsTilesWhatItsButtonCallsIt) {
    const fs::path airshow = fs::path(HARROW_SAMPLE_SOURCE_DIR) / "harrowme" / "airshow";
    static const std::regex button(R"(^# The trick button of the (.+) \('PCX )");
    static const std::regex tile(R"(^# The (.+?) (\(second look\) )?tile( in a row)? \('PCX )");
    std::map<std::string, std::string> trickOf; // source -> trick
    std::map<std::string, std::string> buttonWords;
    std::vector<std::string> sources;
    for (const auto &entry : fs::directory_iterator(airshow)) {
        const std::string name = entry.path().filename().string();
        if (name.size() < 8 || name.substr(name.size() - 8) != ".PCX.txt") {
            continue;
        }
        std::ifstream in(entry.path());
        std::string first;
        std::getline(in, first);
        std::smatch m;
        if (std::regex_search(first, m, button) || std::regex_search(first, m, tile)) {
            trickOf[entry.path().string()] = m[1];
            sources.push_back(entry.path().string());
        }
    }
    std::vector<std::string> args{"--check"};
    args.insert(args.end(), sources.begin(), sources.end());
    const testsupport::TempDir dir;
    const testsupport::ProgramOutcome outcome =
        testsupport::RunProgram(SAMPLEGEN_PATH, args, dir.Path().string());
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    std::map<std::string, std::string> words; // source -> the words it draws
    std::istringstream lines(outcome.out);
    for (std::string line; std::getline(lines, line);) {
        const std::string file = line.substr(0, line.find(':'));
        words[file] += Words(line.substr(line.find(": ") + 2) + " ");
    }
    for (const auto &[file, trick] : trickOf) {
        if (words[file].empty()) {
            continue;
        }
        std::ifstream in(file);
        std::string first;
        std::getline(in, first);
        if (first.find("trick button") != std::string::npos) {
            buttonWords[trick] = words[file];
        }
    }
    EXPECT_EQ(buttonWords.size(), 9u) << "nine tricks with their buttons";
    EXPECT_EQ(buttonWords["roll and climb"], "roll climb ");
    for (const auto &[file, trick] : trickOf) {
        // The landing, fuel and climb tiles have no trick button.
        if (!words[file].empty() && buttonWords.contains(trick)) {
            EXPECT_EQ(words[file], buttonWords[trick])
                << fs::path(file).filename() << ", " << trick;
        }
    }
}

// Whether colour `index` of the picture shows as black does, as the screen lifts it by the
// default gamma: colour 0, or one too dark to tell from it.
bool ShowsBlack(const orbexport::ExportedImage &image, uint8_t index) {
    const orbexport::Rgb &stored = image.colors[index];
    const auto shown = [index](uint8_t channel) {
        return index >= 10 && index <= 235
                   ? GammaCorrectChannel(channel, CAdultPrefs::kDefaultGamma)
                   : channel;
    };
    const XRGBColor colour(shown(stored.red), shown(stored.green), shown(stored.blue));
    return testsupport::Contrast(colour, XRGBColor(0, 0, 0)) < 1.2;
}

// A picture with a frame (a ring of one colour round its edge) whose face leaves a black band
// inside the ring: each whole row ("row Y") or column ("column X") between the frame's sides
// that shows only black, where the face should be. Empty for a picture without a frame, and for
// one whose face is black all over (nothing there to leave a band in).
std::vector<std::string> BlackBandsInsideTheFrame(const orbexport::ExportedImage &image) {
    const int w = image.width;
    const int h = image.height;
    const auto at = [&image, w](int x, int y) {
        return image
            .pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
    };
    if (w < 3 || h < 3) {
        return {};
    }
    const uint8_t frame = at(0, 0);
    for (int x = 0; x < w; ++x) {
        if (at(x, 0) != frame || at(x, h - 1) != frame) {
            return {};
        }
    }
    for (int y = 0; y < h; ++y) {
        if (at(0, y) != frame || at(w - 1, y) != frame) {
            return {};
        }
    }
    bool face = false;
    for (int y = 1; y < h - 1; ++y) {
        for (int x = 1; x < w - 1; ++x) {
            face = face || !ShowsBlack(image, at(x, y));
        }
    }
    std::vector<std::string> bands;
    if (!face) {
        return bands;
    }
    // Whether the `count` pixels from (x, y) on, a step of (dx, dy) apart, all show black.
    const auto blackRun = [&](int x, int y, int dx, int dy, int count) {
        for (int i = 0; i < count; ++i) {
            if (!ShowsBlack(image, at(x + i * dx, y + i * dy))) {
                return false;
            }
        }
        return true;
    };
    for (int y = 1; y < h - 1; ++y) {
        if (blackRun(1, y, 1, 0, w - 2)) {
            bands.push_back("row " + std::to_string(y));
        }
    }
    for (int x = 1; x < w - 1; ++x) {
        if (blackRun(x, 1, 0, 1, h - 2)) {
            bands.push_back("column " + std::to_string(x));
        }
    }
    return bands;
}

// The check on pictures drawn as the sources draw a tile: a frame of colour 130 (black as
// shown), the face in 215, the words in 130.
TEST(SampleDataChecksTest, TheBandCheckFindsAFaceSmallerThanItsFrame) {
    const auto tile = [](int w, int h, int faceRight, int faceBottom) {
        orbexport::ExportedImage image;
        image.width = w;
        image.height = h;
        image.pixels.assign(static_cast<size_t>(w * h), 130);
        for (int y = 1; y < faceBottom; ++y) {
            for (int x = 1; x < faceRight; ++x) {
                image.pixels[static_cast<size_t>(y * w + x)] = 215;
            }
        }
        image.colors[130] = {9, 9, 9};
        image.colors[215] = {191, 191, 191};
        return image;
    };
    using Bands = std::vector<std::string>;
    EXPECT_EQ(BlackBandsInsideTheFrame(tile(47, 21, 46, 20)), Bands{}) << "a face filling it";
    // A 47x21 tile round a 45x18 face.
    EXPECT_EQ(BlackBandsInsideTheFrame(tile(47, 21, 45, 18)),
              (Bands{"row 18", "row 19", "column 45"}));
    orbexport::ExportedImage words = tile(47, 21, 46, 20);
    for (int y = 1; y < 20; ++y) {
        words.pixels[static_cast<size_t>(y * 47 + 20)] = 130;
    }
    words.pixels[static_cast<size_t>(5 * 47 + 30)] = 0;
    EXPECT_EQ(BlackBandsInsideTheFrame(words), (Bands{"column 20"}))
        << "a letter's stem from frame to frame, a dot of colour 0 not";
    orbexport::ExportedImage zero = tile(47, 21, 46, 20);
    for (int x = 1; x < 46; ++x) {
        zero.pixels[static_cast<size_t>(3 * 47 + x)] = 0;
    }
    EXPECT_EQ(BlackBandsInsideTheFrame(zero), (Bands{"row 3"})) << "colour 0 itself";
    orbexport::ExportedImage unframed = tile(47, 21, 45, 18);
    unframed.pixels[5] = 215;
    EXPECT_EQ(BlackBandsInsideTheFrame(unframed), Bands{}) << "no frame round it";
}

class SampleArchiveTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string archive = std::string(HARROW_SAMPLE_DATA_DIR) + "/Harrowme.ORB";
        AddResourceFetcher(MakeOrbFetcher(XFileSpec(XString(archive.c_str()))));
    }
    void TearDown() override { ReleaseAllResourceFetchers(); }
};

// Every tile of the sample pictures (the Air Show's in a row, in the tile box and dragged: a
// source whose first line names a tile), read from the archive by the game's own readers: its
// face fills its frame.
TEST_F(SampleArchiveTest, EveryTilesFaceFillsItsFrame) {
    static const std::regex tile(R"(\btile\b.*\('PCX ')");
    size_t framed = 0;
    std::string offenders;
    for (const std::string &file : SourceFiles()) {
        const std::string name = fs::path(file).filename().string();
        std::ifstream in(file);
        std::string first;
        std::getline(in, first);
        if (name.find(".PCX.txt") == std::string::npos || !std::regex_search(first, tile)) {
            continue;
        }
        const orbexport::ExportedImage image =
            orbexport::DecodeForExport(MakeFourCharCode("PCX "), std::stoi(name), std::nullopt);
        const uint8_t edge = image.pixels.empty() ? 0 : image.pixels.front();
        framed += ShowsBlack(image, edge) ? 1 : 0;
        for (const std::string &band : BlackBandsInsideTheFrame(image)) {
            offenders += "\n  " + name + ": " + band;
        }
    }
    EXPECT_GE(framed, 80u) << "the tiles, each in its black frame, were found";
    EXPECT_EQ(offenders, "") << "black bands inside a tile's frame:";
}

// The sounds a source speaks: its own id, or, for a series, every member its list names.
struct Spoken {
    uint32_t type;
    int32_t id;
    std::string source;
};

std::vector<Spoken> SpokenSounds() {
    std::vector<Spoken> spoken;
    const fs::path root(HARROW_SAMPLE_SOURCE_DIR);
    const fs::path built = fs::path(HARROW_SAMPLE_DATA_DIR) / "harrowme";
    for (const std::string &file : SourceFiles()) {
        std::ifstream in(file);
        bool speaks = false;
        std::string type;
        for (std::string line; std::getline(in, line);) {
            std::istringstream words(line);
            std::string verb;
            words >> verb;
            speaks = speaks || verb == "speak";
            if (verb == "type") {
                words >> type;
            }
        }
        if (!speaks) {
            continue;
        }
        const std::string name = fs::path(file).filename().string();
        const auto typeCode = [](const std::string &t) {
            return t == "IMA" ? MakeFourCharCode("IMA ") : MakeFourCharCode("WAVE");
        };
        if (name.find(".SERIES.txt") != std::string::npos) {
            // The list samplegen wrote beside the members: one "<folder>/<id>.<TYPE>" a line.
            const fs::path folder = fs::relative(fs::path(file).parent_path(), root / "harrowme");
            std::ifstream list(built / folder / name.substr(0, name.size() - 4));
            EXPECT_TRUE(list.good()) << "no member list for " << file;
            for (std::string member; std::getline(list, member);) {
                const std::string leaf = fs::path(member).filename().string();
                spoken.push_back({typeCode(type), std::stoi(leaf), file});
            }
        } else {
            spoken.push_back({typeCode(name.find(".IMA.") != std::string::npos ? "IMA" : "WAVE"),
                              std::stoi(name), file});
        }
    }
    return spoken;
}

struct Pcm {
    uint32_t rate = 0;
    std::vector<int16_t> samples;
};

Pcm ReadPcm(const std::string &wave) {
    Pcm pcm;
    const auto u32 = [&wave](size_t at) {
        uint32_t v = 0;
        for (int i = 3; i >= 0; --i) {
            v = v << 8 | static_cast<uint8_t>(wave.at(at + static_cast<size_t>(i)));
        }
        return v;
    };
    for (size_t at = 12; at + 8 <= wave.size();) {
        const std::string id = wave.substr(at, 4);
        const uint32_t size = u32(at + 4);
        if (id == "fmt ") {
            pcm.rate = u32(at + 12);
        } else if (id == "data") {
            for (size_t i = 0; i + 1 < size && at + 9 + i < wave.size(); i += 2) {
                pcm.samples.push_back(
                    static_cast<int16_t>(static_cast<uint8_t>(wave[at + 8 + i]) |
                                         static_cast<uint8_t>(wave[at + 9 + i]) << 8));
            }
        }
        at += 8 + size + (size & 1);
    }
    return pcm;
}

// What tells speech from a tone, a sweep or noise: it lasts, its energy lies in the voice's band,
// its loudness rises and falls with the syllables, and no single frequency carries it.
struct SpeechMeasures {
    double seconds = 0;
    double bandShare = 0;      // of the energy, the part within 100-4000 Hz
    double envelopeSpread = 0; // the spread of the 20 ms loudness over the sounding frames
    double purity = 0;         // median share of a frame's energy at its strongest frequency
};

SpeechMeasures Measure(const Pcm &pcm) {
    SpeechMeasures m;
    const double rate = pcm.rate;
    m.seconds = pcm.samples.size() / rate;
    // One-pole high-pass at 100 Hz and low-pass at 4000 Hz.
    constexpr double kPi = 3.14159265358979323846;
    const double hp = std::exp(-2 * kPi * 100 / rate);
    const double lp = std::exp(-2 * kPi * std::min(4000.0, rate / 2) / rate);
    double total = 0;
    double band = 0;
    double high = 0;
    double low = 0;
    double previous = 0;
    for (const int16_t s : pcm.samples) {
        high = hp * (high + s - previous);
        previous = s;
        low = (1 - lp) * high + lp * low;
        total += static_cast<double>(s) * s;
        band += low * low;
    }
    m.bandShare = total > 0 ? band / total : 0;

    const size_t frame = static_cast<size_t>(rate / 50);
    std::vector<double> loudness;
    std::vector<size_t> starts;
    for (size_t at = 0; at + frame <= pcm.samples.size(); at += frame) {
        double sum = 0;
        for (size_t i = at; i < at + frame; ++i) {
            sum += static_cast<double>(pcm.samples[i]) * pcm.samples[i];
        }
        loudness.push_back(std::sqrt(sum / frame));
        starts.push_back(at);
    }
    const double loudest =
        loudness.empty() ? 0 : *std::max_element(loudness.begin(), loudness.end());
    std::vector<double> sounding;
    std::vector<double> purities;
    for (size_t f = 0; f < loudness.size(); ++f) {
        if (loudness[f] < 0.1 * loudest) {
            continue;
        }
        sounding.push_back(loudness[f]);
        // The frame's energy at 60 frequencies from 80 Hz up, by Goertzel.
        double strongest = 0;
        double all = 0;
        for (int k = 0; k < 60; ++k) {
            const double hz = 80 * std::pow(std::min(4000.0, rate / 2 - 100) / 80, k / 59.0);
            const double coeff = 2 * std::cos(2 * kPi * hz / rate);
            double s1 = 0;
            double s2 = 0;
            for (size_t i = starts[f]; i < starts[f] + frame; ++i) {
                const double s0 = pcm.samples[i] + coeff * s1 - s2;
                s2 = s1;
                s1 = s0;
            }
            const double power = s1 * s1 + s2 * s2 - coeff * s1 * s2;
            strongest = std::max(strongest, power);
            all += power;
        }
        purities.push_back(all > 0 ? strongest / all : 1);
    }
    if (sounding.size() > 1) {
        double mean = 0;
        for (const double v : sounding) {
            mean += v;
        }
        mean /= sounding.size();
        double var = 0;
        for (const double v : sounding) {
            var += (v - mean) * (v - mean);
        }
        m.envelopeSpread = std::sqrt(var / sounding.size()) / mean;
    }
    if (!purities.empty()) {
        std::nth_element(purities.begin(), purities.begin() + purities.size() / 2, purities.end());
        m.purity = purities[purities.size() / 2];
    }
    return m;
}

bool IsSpeech(const SpeechMeasures &m) {
    return m.seconds >= 0.4 && m.bandShare >= 0.5 && m.envelopeSpread >= 0.3 && m.purity < 0.5;
}

class SpokenResourcesTest : public SampleArchiveTest {};

// (c) Every sound a source speaks, read back from the archive by the game's own decoder.
TEST_F(SpokenResourcesTest, EverySpokenSoundIsSpeechNotATone) {
    const std::vector<Spoken> spoken = SpokenSounds();
    for (const Spoken &sound : spoken) {
        SCOPED_TRACE(sound.source + ": " + std::to_string(sound.id));
        const Pcm pcm = ReadPcm(orbexport::SoundForExport(sound.type, sound.id));
        ASSERT_GT(pcm.rate, 0u);
        const SpeechMeasures m = Measure(pcm);
        EXPECT_TRUE(IsSpeech(m)) << m.seconds << " s, " << m.bandShare << " in band, envelope "
                                 << m.envelopeSpread << ", purity " << m.purity;
    }
}

// The measures tell espeak-ng's speech from the tone labels they replace.
TEST(SpeechMeasuresTest, ToldApartFromTonesSweepsAndNoise) {
    const auto make = [](const std::string &name, const std::string &text) {
        // Through samplegen, as the build makes sounds.
        const fs::path dir =
            fs::temp_directory_path() / ("speech-measures-" + std::to_string(getpid()));
        fs::create_directories(dir / "src");
        std::ofstream(dir / "src" / name) << text;
        const auto outcome = testsupport::RunProgram(
            SAMPLEGEN_PATH, {"out", (dir / "src" / name).string()}, dir.string());
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        std::ifstream in(dir / "out" / name.substr(0, name.size() - 4), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        fs::remove_all(dir);
        return Measure(ReadPcm(bytes));
    };
    EXPECT_TRUE(IsSpeech(make("1.WAVE.txt", "speak Now find the suspect!\n")));
    EXPECT_TRUE(IsSpeech(make("2.WAVE.txt", "rate 8000\nspeak Level two.\n")));
    EXPECT_FALSE(IsSpeech(make("3.WAVE.txt", "tone 440 900\n")));
    EXPECT_FALSE(IsSpeech(make("4.WAVE.txt", "tone 500 150\nrest 80\ntone 700 150 30\nrest 80\n"
                                             "tone 600 300\n")));
    EXPECT_FALSE(IsSpeech(make("5.WAVE.txt", "sweep 300 2000 800\n")));
    EXPECT_FALSE(IsSpeech(make("6.WAVE.txt", "noise 800\n")));
}

} // namespace

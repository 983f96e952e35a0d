/*
 * Turns a picture source into GCD bytes in three steps: find the palette id, draw the lines as a
 * picture, hand both to the image writer. The palette line is used twice, here for the number in
 * its file name and by the picture language for the colours.
 */
#include "tools/samplegen/SampleImage.h"

#include "tools/imagelib/ImageWriter.h"
#include "tools/samplegen/SamplePicture.h"

#include <cctype>

namespace samplegen {

namespace {

// The 'PAL ' id the picture names: the digits that start its palette source's name.
int PaletteId(const std::filesystem::path &file, const std::vector<Line> &lines) {
    int id = -1;
    for (const Line &line : lines) {
        if (line.words[0] != "palette" || line.words.size() != 2) {
            continue;
        }
        const std::string name = std::filesystem::path(line.words[1]).filename().string();
        size_t digits = 0;
        while (digits < name.size() && std::isdigit(static_cast<unsigned char>(name[digits]))) {
            ++digits;
        }
        // Nine digits is the longest run that always fits a 32-bit int.
        if (digits == 0 || digits > 9) {
            Reader(file, line).Fail("a GCD picture's palette source is named by its id");
        }
        // A later palette line replaces the id, just as it replaces the colours of the drawn
        // picture.
        id = Reader(file, line).Number(name.substr(0, digits), 0, kMaxId);
    }
    if (id < 0) {
        throw GenError{file.string() + ": a GCD picture needs its \"palette\""};
    }
    return id;
}

} // namespace

std::string MakeImage(const std::filesystem::path &file, const std::vector<Line> &lines) {
    const int paletteId = PaletteId(file, lines);
    const Picture picture = PictureFromLines(file, lines);
    const std::vector<uint8_t> bytes = imagewriter::WriteGcd(picture, paletteId);
    return {bytes.begin(), bytes.end()};
}

std::string ReadImage(const std::filesystem::path &file) {
    return MakeImage(file, Lines(ReadSource(file)));
}

} // namespace samplegen

#include "tools/samplegen/SampleText.h"

#include "tools/samplegen/SourceReader.h"

namespace samplegen {

std::string ReadTextRows(const std::filesystem::path &file) {
    std::string text;
    for (const Line &line : Lines(ReadSource(file))) {
        std::string row = line.rest;
        while (!row.empty() && (row.back() == '\r' || row.back() == ' ')) {
            row.pop_back();
        }
        for (char &c : row) {
            if (c == '|') {
                c = '\t';
            }
        }
        text += row + "\r\n";
    }
    return text;
}

} // namespace samplegen

// orbtool: the project's own tool for Orb resource archives.
//
//   orbtool list ARCHIVE                      one line per directory entry, in directory order:
//                                             type, id, size, offset, separated by tabs
//   orbtool extract ARCHIVE TYPE ID OUTFILE   writes one resource's bytes
//   orbtool pack OUTFILE [--big-endian] FILE...
//                                             builds an archive from files named <id>.<TYPE>;
//                                             @LIST stands for the files a list names, one a
//                                             line, relative to the list's folder
//   orbtool export ARCHIVE TYPE ID OUT.png [--palette PALID]
//                                             a 'PCX ' or 'IMG ' picture as a PNG file
//   orbtool export ARCHIVE TYPE ID OUT.wav    a 'WAVE' sound as stored, an 'IMA ' sound
//                                             decoded to 16-bit PCM at its own rate
//
// A three-character extension is the type followed by a space ("200001.PCX" is 'PCX '), a
// four-character one the type as written ("7.IMG#"). Archives are read with the game's own
// reader, so a damaged one is refused as the game refuses it: one line on stderr naming the
// file and what is wrong, and exit status 1. Files are written whole or not at all.

#include "framework/media/XOrbFetcher.h"
#include "platform/Exceptions.h"
#include "platform/WholeFile.h"
#include "tools/orbexport/ImageExport.h"
#include "tools/orbexport/SoundExport.h"
#include "tools/orblib/OrbArchiveWriter.h"

#include <charconv>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kFailed = 1;
constexpr int kUsage = 2;

// A failure the tool reports in one line.
struct ToolError {
    std::string message;
};

int Usage() {
    std::fputs("usage: orbtool list ARCHIVE\n"
               "       orbtool extract ARCHIVE TYPE ID OUTFILE\n"
               "       orbtool pack OUTFILE [--big-endian] FILE|@LIST...\n"
               "       orbtool export ARCHIVE TYPE ID OUT.png [--palette PALID]\n"
               "       orbtool export ARCHIVE WAVE|IMA ID OUT.wav\n",
               stderr);
    return kUsage;
}

struct FetcherRelease {
    void operator()(XOrbFetcher *fetcher) const { fetcher->Release(); }
};
using Archive = std::unique_ptr<XOrbFetcher, FetcherRelease>;

Archive Open(const std::string &path) {
    return Archive(MakeOrbFetcher(XFileSpec(XString(path.c_str()))));
}

int List(const std::string &path) {
    Archive archive = Open(path);
    for (int32_t i = 0; i < archive->GetEntryCount(); ++i) {
        const SOrbEntry &entry = archive->GetEntryAt(i);
        std::printf("%s\t%d\t%d\t%u\n", FourCharCodeToText(entry.type).c_str(), entry.id,
                    entry.size, entry.offset);
    }
    return std::fflush(stdout) == 0 ? 0 : kFailed;
}

uint32_t ParseType(std::string_view text) {
    if (text.empty() || text.size() > 4) {
        throw ToolError{"a type is one to four characters, not \"" + std::string(text) + "\""};
    }
    uint32_t type = 0;
    for (size_t i = 0; i < 4; ++i) {
        type = type << 8 | static_cast<unsigned char>(i < text.size() ? text[i] : ' ');
    }
    return type;
}

int32_t ParseId(std::string_view text) {
    int32_t id = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    if (error != std::errc() || end != text.data() + text.size()) {
        throw ToolError{"an id is a signed 32-bit decimal number, not \"" + std::string(text) +
                        "\""};
    }
    return id;
}

int Extract(const std::string &path, std::string_view typeText, std::string_view idText,
            const std::string &outFile) {
    const uint32_t type = ParseType(typeText);
    const int32_t id = ParseId(idText);
    Archive archive = Open(path);
    SOrbEntry entry{};
    if (!archive->FindEntry(type, id, entry)) {
        throw ToolError{path + ": holds no resource '" + FourCharCodeToText(type) + "' " +
                        std::to_string(id)};
    }
    std::string bytes(static_cast<size_t>(entry.size), '\0');
    archive->ReadAt(entry.offset, entry.size, bytes.data());
    platform::WriteFileAtomically(outFile, bytes);
    return 0;
}

// The files a list names, one a line, relative to the list's folder (samplegen's picture
// series are packed through their lists).
void AddListedFiles(const std::string &list, std::vector<std::string> &files) {
    std::string text;
    if (platform::ReadWholeFile(list, std::numeric_limits<int32_t>::max(), text) !=
        platform::ReadStatus::ok) {
        throw ToolError{list + ": the list cannot be read"};
    }
    const std::filesystem::path folder = std::filesystem::path(list).parent_path();
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (!line.empty()) {
            files.push_back((folder / line).string());
        }
        at = end + 1;
    }
}

int Pack(const std::string &outFile, const std::vector<std::string> &arguments) {
    orb::WriteOptions options;
    std::vector<std::string> files;
    for (const std::string &argument : arguments) {
        if (argument == "--big-endian") {
            options.bigEndian = true;
        } else if (argument.size() > 1 && argument[0] == '@') {
            AddListedFiles(argument.substr(1), files);
        } else {
            files.push_back(argument);
        }
    }
    if (files.empty()) {
        return Usage();
    }
    orb::OrbArchiveWriter writer;
    for (const std::string &file : files) {
        const std::string name = std::filesystem::path(file).filename().string();
        uint32_t type = 0;
        int32_t id = 0;
        if (!orb::ParseResourceFileName(name, type, id)) {
            throw ToolError{file + ": not named <id>.<TYPE> (for example 200001.PCX or 7.IMG#)"};
        }
        std::string bytes;
        switch (platform::ReadWholeFile(file, std::numeric_limits<int32_t>::max(), bytes)) {
        case platform::ReadStatus::ok:
            break;
        case platform::ReadStatus::missing:
            throw ToolError{file + ": no such file"};
        case platform::ReadStatus::unreadable:
            throw ToolError{file + ": cannot be read, or is larger than a resource may be"};
        }
        try {
            writer.Add(type, id, std::string_view(bytes));
        } catch (const std::invalid_argument &) {
            throw ToolError{file + ": a second file for '" + FourCharCodeToText(type) + "' " +
                            std::to_string(id)};
        }
    }
    writer.Write(outFile, options);
    return 0;
}

int Export(const std::vector<std::string> &args) {
    const uint32_t type = ParseType(args[2]);
    if (orbexport::IsSoundType(type)) {
        if (args.size() != 5) {
            return Usage();
        }
        orbexport::ExportSoundFromArchive(args[1], type, ParseId(args[3]), args[4]);
        return 0;
    }
    std::optional<int32_t> palette;
    if (args.size() == 7) {
        if (args[5] != "--palette") {
            return Usage();
        }
        palette = ParseId(args[6]);
    }
    orbexport::ExportFromArchive(args[1], type, ParseId(args[3]), palette, args[4]);
    return 0;
}

int Run(const std::vector<std::string> &args) {
    if (args.size() == 2 && args[0] == "list") {
        return List(args[1]);
    }
    if (args.size() == 5 && args[0] == "extract") {
        return Extract(args[1], args[2], args[3], args[4]);
    }
    if ((args.size() == 5 || args.size() == 7) && args[0] == "export") {
        return Export(args);
    }
    if (args.size() >= 3 && args[0] == "pack") {
        return Pack(args[1], std::vector<std::string>(args.begin() + 2, args.end()));
    }
    return Usage();
}

void Report(const std::string &message) {
    std::fprintf(stderr, "orbtool: %s\n", message.c_str());
}

} // namespace

int main(int argc, char **argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        return Run(args);
    } catch (const ToolError &e) {
        Report(e.message);
    } catch (const CException &e) {
        Report(e.what());
    } catch (const std::bad_alloc &) {
        Report("not enough memory to go on");
    } catch (const std::exception &e) {
        Report(e.what());
    }
    return kFailed;
}

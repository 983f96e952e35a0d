// Feeds random bytes to the problem-set import as a spreadsheet export: quotes stripped or not,
// parsed into lists and a review index, exported and parsed again (the same sets must come
// back), then written to a scratch "Problems" folder. Every file written must lie in that
// folder and be named by digits; a crash, an out-of-bounds read, a leak or a hang is a finding.

#include "activities/services/problems/ProblemSetParser.h"
#include "framework/core/XDirSpec.h"
#include "framework/media/ResourceChain.h"
#include "fuzz/ScratchFolder.h"
#include "text/CTextBuffer.h"

#include <cstdint>
#include <set>
#include <string>

namespace {

std::multiset<std::string> IndexLines(const ProblemSetParser::ProblemSets &sets) {
    std::multiset<std::string> lines;
    const std::string text(sets.reviewIndex.GetChars(),
                           static_cast<size_t>(sets.reviewIndex.GetLength()));
    size_t start = 0;
    for (size_t cr = text.find('\r'); cr != std::string::npos; cr = text.find('\r', start)) {
        lines.insert(text.substr(start, cr - start));
        start = cr + 1;
    }
    return lines;
}

void CheckSameSets(const ProblemSetParser::ProblemSets &a, const ProblemSetParser::ProblemSets &b) {
    fuzzsupport::Check(a.lists.size() == b.lists.size());
    for (size_t i = 0; i < a.lists.size(); ++i) {
        fuzzsupport::Check(a.lists[i].field == b.lists[i].field);
        fuzzsupport::Check(a.lists[i].listId == b.lists[i].listId);
        fuzzsupport::Check(a.lists[i].rows.ToXString() == b.lists[i].rows.ToXString());
    }
    // The export groups rows by list, so the index holds the same lines, perhaps reordered.
    fuzzsupport::Check(IndexLines(a) == IndexLines(b));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size > 1 << 16) {
        return 0;
    }
    namespace fs = std::filesystem;
    CTextBuffer text(data, static_cast<int32_t>(size), nullptr, 0);
    if (size > 0 && (data[0] & 1) != 0) {
        ProblemSetParser::StripQuotes(text);
    }
    const ProblemSetParser::ProblemSets sets = ProblemSetParser::Parse(text);
    CheckSameSets(sets, ProblemSetParser::Parse(ProblemSetParser::Export(sets)));
    const ProblemSetParser::ProblemSets spaced =
        ProblemSetParser::Parse(text, ProblemSetParser::kDefaultDelimiters);
    (void)spaced;

    const fs::path &root = fuzzsupport::ScratchFolder("problemset");
    const fs::path problems = root / "Problems";
    std::error_code ec;
    fs::remove_all(problems, ec);
    fs::create_directories(problems, ec);
    {
        ProblemSetParser parser(XDirSpec(XString(root.c_str())));
        parser.SetIndexId(599999);
        parser.Init();
        fuzzsupport::Check(parser.GetFolder() != nullptr);
        parser.WriteProblemSets(0, text, *parser.GetFolder(), size > 1 && (data[1] & 1) != 0);
    }
    ReleaseAllResourceFetchers();
    for (const fs::directory_entry &entry : fs::recursive_directory_iterator(root, ec)) {
        const fs::path path = entry.path();
        fuzzsupport::Check(path == problems || path.parent_path() == problems);
        if (path != problems) {
            const std::string name = path.filename().string();
            fuzzsupport::Check(name.size() > 4 && name.substr(name.size() - 4) == ".TEX");
            for (size_t i = 0; i + 4 < name.size(); ++i) {
                fuzzsupport::Check(name[i] >= '0' && name[i] <= '9');
            }
        }
    }
    return 0;
}

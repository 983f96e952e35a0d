// Feeds random bytes to the text scanner's reads and to both table parsers. The bytes become a
// text resource in an in-memory archive, read as a lookup table (parsed, every cell read, a few
// searches) and as a spreadsheet (loaded, sorted, searched), and the scanner walks them with
// every token, line, number and section read. Damaged text (no line breaks, very long lines,
// zero bytes, markers) must parse without reading outside the text; a crash, an out-of-bounds
// read, a leak or a hang is a finding.

#include "framework/media/ResourceChain.h"
#include "framework/media/ResourceTypes.h"
#include "framework/media/XOrbFetcher.h"
#include "fuzz/MemoryArchive.h"
#include "text/CTextScanner.h"
#include "text/LookupTable.h"
#include "text/SpreadSheet.h"
#include "tools/orblib/OrbArchiveWriter.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

constexpr int32_t kTableId = 1;

void ScanEverything(CTextBuffer &text) {
    CTextScanner scanner(&text, nullptr, 0);
    CTextBuffer token;
    XString string;
    int32_t at = 0;
    int32_t guard = 0;
    while (scanner.ReadLine(at, token, 1, 0) != 0 && ++guard < 10000) {
    }
    for (const unsigned char delimiter :
         {CTextScanner::kDelimiterSet, static_cast<unsigned char>('\t')}) {
        at = 0;
        int32_t l = 0;
        double d = 0;
        uint16_t us = 0;
        guard = 0;
        while (at < text.GetLength() && ++guard < 10000) {
            const int32_t before = at;
            scanner.ReadLong(at, l, delimiter, 1, 1);
            scanner.ReadDouble(at, d, delimiter, 1, 0);
            scanner.ReadUShort(at, us, delimiter, 2, 1);
            scanner.ReadString(at, string, delimiter, 1, 0);
            if (at <= before) {
                break;
            }
        }
    }
    at = 0;
    scanner.ReadSection(at, "<<", ">>", token, 2, 0, 0, 1);
    at = 0;
    scanner.ReadEmbedSection(at, token, nullptr);
    scanner.CountText(CTextBuffer("ab"), 0);
    CTextBuffer copy(text);
    CTextScanner editor(&copy, nullptr, 0);
    at = 0;
    editor.ReplaceAll(at, CTextBuffer("\\\\"), CTextBuffer("\\"), 1, 1);
    at = 0;
    editor.ReplaceAll(at, CTextBuffer("a"), CTextBuffer("aa"), 1, 0);
}

void ReadTables(const std::string &bytes) {
    LookupTable table(kTableId, '\t');
    CTextBuffer cell;
    for (int32_t row = 0; row < std::min(table.GetRowCount(), 64); ++row) {
        for (int32_t column = 0; column < std::min(table.GetColumnSlots() + 1, 64); ++column) {
            table.GetCell(column, row, cell);
        }
        table.GetColumnCount(row, '\t');
    }
    XPoint found;
    for (const int32_t prefix : {1, 2}) {
        table.Find(found, CTextBuffer("b"), 0, prefix, 0);
        table.Find(found, CTextBuffer("ab'c"), 1, prefix, 1);
    }

    // Every row of a sheet holds a cell per column: keep the grid of noise to a sane size.
    const auto lines = std::count(bytes.begin(), bytes.end(), '\r') + 1;
    const auto tabs = std::count(bytes.begin(), bytes.end(), '\t') + 1;
    if (lines * tabs > 20000) {
        return;
    }
    SpreadSheet sheet(kTableId, '\t');
    sheet.SortByTextColumns(1, std::min(sheet.GetSize().x, 3), 0);
    sheet.SortByNumber(0);
    sheet.Find(found, CTextBuffer("b"), 0, 1, 0);
    sheet.FindInRow(found, CTextBuffer("x"), 0, 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    CTextBuffer text(bytes.data(), static_cast<int32_t>(bytes.size()), nullptr, 0);
    ScanEverything(text);

    orb::OrbArchiveWriter writer;
    writer.Add(kTextType, kTableId, bytes);
    const std::vector<uint8_t> archive = writer.Build();
    try {
        AddResourceFetcher(fuzzsupport::OpenMemoryArchive(archive));
        ReadTables(bytes);
    } catch (const CException &) {
    }
    ReleaseAllResourceFetchers();
    return 0;
}

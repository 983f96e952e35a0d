// Feeds random bytes to the Clue Central population as the 'SDB ' resource, then runs searches
// with criteria taken from the same bytes, plots them on a map, and steps, picks and looks up
// matches every way the results display can. Every record handed out must lie whole inside the
// resource, and the counts must agree with each other; a crash, a read outside the resource
// (the sanitizer's finding) or a hang is a finding.

#include "activities/cluecentral/mystery/CCDatabase.h"
#include "framework/display/XPixMapAnimation.h"
#include "framework/media/ResourceChain.h"
#include "platform/DebugLog.h"
#include "tools/orblib/OrbArchiveWriter.h"

#include "fuzz/FuzzCheck.h"
#include "fuzz/MemoryArchive.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace {

using fuzzsupport::Check;

// The record at an address handed out: its fixed part and name field lie inside the resource.
void CheckRecord(const CCDatabase &database, const uint8_t *base, const uint8_t *record) {
    if (record == nullptr) {
        return;
    }
    const std::ptrdiff_t at = record - base;
    Check(at >= 0 && at + CCDatabase::kFixedBytes <= database.GetResourceSize());
    Check(at + CCDatabase::kFixedBytes + record[24] <= database.GetResourceSize());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size > 1 << 17) {
        return 0;
    }
    // A damaged population is logged, which is not news here.
    static const bool quiet = [] {
        platform::SetDebugLogSink([](std::string_view) {});
        return true;
    }();
    (void)quiet;
    const std::vector<uint8_t> bytes(data, data + size);
    orb::OrbArchiveWriter writer;
    writer.Add(CCDatabase::kResourceType, CCDatabase::kResourceId, bytes);
    AddResourceFetcher(fuzzsupport::OpenMemoryArchive(writer.Build()));
    {
        CCDatabase database;
        database.ResetResults();
        Check(database.GetResourceSize() == static_cast<int32_t>(size));
        Check(database.GetRecordCount() <= CCDatabase::kMaxRecords);
        XPixMapAnimation map(XPoint(200, 64), nullptr);
        database.Lock();
        const uint8_t *base = database.GetRecordAt(0);
        // Criteria from the first bytes: pairs of (attribute, value), up to 8 of them.
        std::vector<int32_t> criteria;
        for (size_t i = 0; i + 1 < size && i < 16; i += 2) {
            criteria.push_back(data[i] % 17);
            criteria.push_back(static_cast<int8_t>(data[i + 1]) % 9);
        }
        for (const std::vector<int32_t> &search : {std::vector<int32_t>{}, criteria}) {
            const int32_t count = database.SearchPopulation(search, &map, true, nullptr);
            Check(count == database.GetMatchCount() && count <= database.GetRecordCount());
            if (search.empty()) {
                Check(count == database.GetRecordCount());
            }
            for (int32_t n = 0; n <= count + 1; ++n) {
                const uint8_t *match = database.GetMatch(n);
                Check((match != nullptr) == (n >= 1 && n <= count));
                CheckRecord(database, base, match);
            }
            for (int32_t step = 0; step < 3 * count + 4; ++step) {
                int32_t offset = 0;
                const uint8_t *record =
                    step % 3 == 2 ? database.PreviousMatch(&offset) : database.NextMatch(&offset);
                CheckRecord(database, base, record);
                Check(record == nullptr || record == database.GetRecordAt(offset));
                if (size > 0) {
                    database.SetCursor(data[static_cast<size_t>(step) % size] - 1);
                }
            }
            for (int32_t y = -1; y < 66; y += 5) {
                for (int32_t x = -1; x < 202; x += 7) {
                    int32_t position = 0;
                    const uint8_t *record = database.FindMatchAt(XPoint(x, y), &position);
                    CheckRecord(database, base, record);
                    Check(record == nullptr || (position >= 1 && position <= count));
                }
            }
        }
        for (int32_t offset = -1; offset <= static_cast<int32_t>(size) + 1; ++offset) {
            CheckRecord(database, base, database.GetRecordAt(offset));
        }
        database.Unlock();
    }
    ReleaseAllResourceFetchers();
    return 0;
}

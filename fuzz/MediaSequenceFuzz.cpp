// Feeds damaged and hostile media sequences ('MSR ') to the reader, from an archive as the game
// meets them. Besides not crashing or hanging: a damaged resource is refused with
// CResourceException and nothing else, and a sequence that is returned has what it needs to
// play (a group, every group a set, every set a player, every set that waits for another set
// waiting for one its group has); preparing, starting and stopping it never fails otherwise
// than by a missing resource.

#include "framework/core/FourCharCode.h"
#include "framework/media/ResourceChain.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/MemoryArchive.h"
#include "game/TMediaGroup.h"
#include "game/TMediaHost.h"
#include "game/TMediaSequence.h"
#include "game/TMediaSet.h"
#include "platform/Exceptions.h"
#include "tools/orblib/OrbArchiveWriter.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

using fuzzsupport::Check;

void CheckPlayable(const TMediaSequence &sequence) {
    Check(sequence.GetGroupCount() > 0);
    for (int32_t g = 0; g < sequence.GetGroupCount(); ++g) {
        const TMediaGroup *group = sequence.GetGroup(g);
        Check(group->GetSetCount() > 0);
        for (int32_t s = 0; s < group->GetSetCount(); ++s) {
            const TMediaSet *set = group->GetSet(s);
            Check(set->GetEntryCount() > 0);
            if (set->GetStartMode() == TMediaSet::kAfterSet) {
                bool found = false;
                for (int32_t t = 0; t < group->GetSetCount(); ++t) {
                    found = found || (t != s && group->GetSet(t)->GetId() == set->GetTriggerId());
                }
                Check(found);
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size > 1 << 16) {
        return 0;
    }
    orb::OrbArchiveWriter writer;
    writer.Add(MakeFourCharCode("MSR "), 1, std::vector<uint8_t>(data, data + size));
    AddResourceFetcher(fuzzsupport::OpenMemoryArchive(writer.Build()));
    std::unique_ptr<TMediaSequence> sequence;
    {
        TMediaHost host;
        try {
            sequence = ReadMediaSequence(1, 0, &host);
        } catch (const CResourceException &) {
        }
    }
    if (sequence != nullptr) {
        CheckPlayable(*sequence);
        try {
            sequence->Prepare();
            sequence->Start();
        } catch (const CResourceException &) {
        }
        sequence->Stop(true);
        sequence.reset();
    }
    ReleaseAllResourceFetchers();
    return 0;
}

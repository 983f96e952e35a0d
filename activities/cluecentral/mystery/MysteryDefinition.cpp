/*
 * Turns a byte stream into a checked MysteryDefinition or into nothing. Load finds the resource
 * and opens a stream on it; Read then takes the fields in a fixed order, with the small helpers
 * checking limits as the bytes arrive. A broken limit throws Refused, which leaves the nested
 * loops at once and is caught in Read together with stream errors, so a half-filled definition is
 * dropped and the caller gets an empty optional.
 */
#include "activities/cluecentral/mystery/MysteryDefinition.h"

#include "framework/core/XInHandleStream.h"
#include "framework/media/ResourceChain.h"
#include "platform/DebugLog.h"
#include "platform/Exceptions.h"

#include <string>

namespace {

// A refused definition: the reason goes to the log.
struct Refused {
    std::string why;
};

// The cast keeps bytes from 128 up positive where char is signed: 200 stays 200 instead of
// becoming -56, so no count can be negative.
int32_t ReadByte(XInStream &stream) {
    return static_cast<unsigned char>(stream.ReadChar());
}

int32_t ReadCount(XInStream &stream, int32_t limit, const char *what) {
    const int32_t count = ReadByte(stream);
    if (count > limit) {
        throw Refused{std::to_string(count) + " " + what + ", at most " + std::to_string(limit)};
    }
    return count;
}

int32_t ReadAttribute(XInStream &stream) {
    const int32_t attribute = ReadByte(stream);
    if (attribute < MysteryDefinition::kFirstAttribute ||
        attribute > MysteryDefinition::kLastAttribute) {
        throw Refused{"attribute " + std::to_string(attribute) + " out of range"};
    }
    return attribute;
}

} // namespace

std::optional<MysteryDefinition> MysteryDefinition::Read(XInStream &stream) {
    try {
        MysteryDefinition mystery;
        stream.ReadString(mystery.title);
        const int32_t conditions = ReadCount(stream, kMaxConditions, "conditions");
        for (int32_t i = 0; i < conditions; ++i) {
            // The three lists grow together, so index n in each of them belongs to condition n.
            mystery.answerAttributes.push_back(ReadAttribute(stream));
            mystery.answerValues.push_back(ReadByte(stream));
            std::vector<int32_t> &offered = mystery.offeredValues.emplace_back();
            const int32_t count = ReadByte(stream);
            for (int32_t j = 0; j < count; ++j) {
                offered.push_back(ReadByte(stream));
            }
        }
        const int32_t clues = ReadCount(stream, kMaxClues, "clues");
        for (int32_t i = 0; i < clues; ++i) {
            ClueEntry clue;
            clue.kind = ReadByte(stream);
            if (clue.kind > kLastClueKind) {
                throw Refused{"clue kind " + std::to_string(clue.kind)};
            }
            clue.resourceId = stream.ReadULong();
            mystery.clues.push_back(clue);
        }
        // Conditions and shown attributes share the seven result rows: after five conditions at
        // most two more fit, after three at most four.
        const int32_t shown = ReadCount(stream, kMaxResultRows - conditions, "shown attributes");
        for (int32_t i = 0; i < shown; ++i) {
            mystery.shownAttributes.push_back(ReadAttribute(stream));
        }
        return mystery;
    } catch (const Refused &refused) {
        platform::DebugLog("Mystery definition refused: " + refused.why);
    } catch (const CException &error) {
        platform::DebugLog(std::string("Mystery definition cut short: ") + error.what());
    }
    return std::nullopt;
}

std::optional<MysteryDefinition> MysteryDefinition::Load(int32_t id) {
    if (FindResourceInChain(kResourceType, id) == 0) {
        return std::nullopt;
    }
    // Read catches these exceptions itself, so this handler serves a stream that cannot be opened.
    try {
        XInHandleStream stream(kResourceType, id, 0, false);
        return Read(stream);
    } catch (const CException &error) {
        platform::DebugLog("Mystery " + std::to_string(id) + " unreadable: " + error.what());
        return std::nullopt;
    }
}

/*
 * Parses the transition-animation text into a list of films and holds the one installed list that
 * lookups use. TableReader consumes the text row by row, and each number passes through Bounded
 * before it is kept. Parser errors and range errors both leave through Refuse as a CException.
 * Reading is finished before installing starts, so a failed load cannot disturb the films in use.
 */
#include "activities/stadium/animation/SClassicScriptList.h"

#include "activities/stadium/machines/FSMVocabulary.h"
#include "framework/core/XCharFilter.h"
#include "framework/core/XParser.h"
#include "framework/core/XParserException.h"
#include "framework/core/XTextHandle.h"
#include "framework/media/ResourceChain.h"
#include "platform/Exceptions.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace {

constexpr int32_t kMaxId = 199999;
constexpr int32_t kMaxPause = 3000;
constexpr int32_t kMaxFrames = 100;
constexpr int32_t kMaxOffset = 1000;

// Created on first use with an empty list, so lookups work before a load and the pointer is never
// null.
std::unique_ptr<SClassicScriptList> &InstalledList() {
    static std::unique_ptr<SClassicScriptList> list = std::make_unique<SClassicScriptList>();
    return list;
}

class TableReader {
public:
    explicit TableReader(const XTextHandle &text) : parser_(text) {}

    std::unique_ptr<SClassicScriptList> ReadAll() {
        auto list = std::make_unique<SClassicScriptList>();
        try {
            while (!parser_.AtEnd()) {
                // Tested only where a row would begin; a "//" inside a row is read as part of that
                // row's values.
                if (parser_.MatchString(XString("//"))) {
                    SkipComment();
                    continue;
                }
                SClassicScript script = ReadRow();
                list->Insert(script.transition, script);
            }
        } catch (const XParserException &) {
            Refuse("a value is missing or is not a number");
        }
        return list;
    }

private:
    // The rest of the line, up to its line feed (or the end of the text).
    void SkipComment() {
        XScanner &scanner = parser_.GetScanner();
        while (!scanner.AtEnd() && scanner.Peek() != '\n') {
            scanner.Advance(1);
        }
    }

    SClassicScript ReadRow() {
        // The sounds start at 0, which is what values missing from a short sounds token keep.
        SClassicScript script;
        const XString name = parser_.ReadToken(tokenChars_);
        script.transition =
            LookupTransitionName(std::string_view(name.GetData(), name.GetLength()));
        if (script.transition == -1) {
            // The text may be anything: only its start goes into the message.
            const std::string shown(name.GetData(), std::min<size_t>(name.GetLength(), 40));
            Refuse("\"" + shown + "\" is no transition name");
        }
        ReadSounds(parser_.ReadToken(tokenChars_), script);
        script.pause = ReadValue(0, kMaxPause, "a pause");
        // The count is limited to 100 before the reserve below, so a damaged number cannot ask for
        // a huge allocation.
        const int32_t frames = ReadValue(1, kMaxFrames, "a frame count");
        script.frames.reserve(static_cast<size_t>(frames));
        for (int32_t i = 0; i < frames; ++i) {
            SClassicFrame frame;
            frame.offset.x = ReadValue(-kMaxOffset, kMaxOffset, "an offset");
            frame.offset.y = ReadValue(-kMaxOffset, kMaxOffset, "an offset");
            frame.picture = ReadValue(0, kMaxId, "a picture id");
            script.frames.push_back(frame);
        }
        return script;
    }

    // Up to five values, one separator character between two; the rest of the token after the
    // fifth is not read.
    void ReadSounds(const XString &token, SClassicScript &script) {
        // A parser over the token alone makes AtEnd mean the end of the sounds, not of the table.
        // For example, "12,0,7" fills 12, 0, 7 and leaves the last two values 0.
        XParser sounds(XTextHandle(token.GetData(), static_cast<int32_t>(token.GetLength())));
        for (int32_t i = 0; i < SClassicScript::kSoundValues; ++i) {
            script.sounds[static_cast<size_t>(i)] =
                Bounded(sounds.ReadLong(), 0, kMaxId, "a sound id");
            if (sounds.AtEnd()) {
                return;
            }
            sounds.ReadChar();
        }
    }

    int32_t ReadValue(int32_t low, int32_t high, const char *what) {
        return Bounded(parser_.ReadLong(), low, high, what);
    }

    int32_t Bounded(int32_t value, int32_t low, int32_t high, const char *what) {
        if (value < low || value > high) {
            Refuse(std::string(what) + " of " + std::to_string(value) + " is outside " +
                   std::to_string(low) + " to " + std::to_string(high));
        }
        return value;
    }

    // The line comes from the table's scanner even when a value inside a sounds token is at fault,
    // since that token has its own parser. One is added to turn the count into a line number
    // starting at 1.
    [[noreturn]] void Refuse(const std::string &why) {
        throw CException("The transition animations ('TEX ' 199998) are damaged at line " +
                         std::to_string(parser_.GetScanner().CountLines() + 1) + ": " + why + ".");
    }

    XParser parser_;
    // Every character but the C white space.
    XCharsFilter tokenChars_{XString(" \t\n\v\f\r")};
};

} // namespace

std::unique_ptr<SClassicScriptList> SClassicScriptList::Read(const XTextHandle &text) {
    return TableReader(text).ReadAll();
}

void LoadTransitionAnimTable() {
    if (FindResourceInChain(kTransitionAnimType, kTransitionAnimId) == 0) {
        throw CException("The transition animations ('TEX ' 199998) are missing.");
    }
    // Read runs before the install call is entered, so an exception from it leaves the old list in
    // place.
    InstallTransitionAnimTable(
        SClassicScriptList::Read(GetResourceHandle(kTransitionAnimType, kTransitionAnimId)));
}

void InstallTransitionAnimTable(std::unique_ptr<SClassicScriptList> list) {
    // Replacing the list destroys the former one, so script pointers and list references obtained
    // earlier must not be used afterwards. Null becomes an empty list, which keeps InstalledList
    // safe to dereference.
    InstalledList() = list != nullptr ? std::move(list) : std::make_unique<SClassicScriptList>();
}

const SClassicScriptList &GetTransitionScripts() {
    return *InstalledList();
}

const SClassicScript *FindTransitionScript(int32_t transition) {
    return InstalledList()->Find(transition);
}

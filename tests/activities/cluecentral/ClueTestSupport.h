/*
 * Lets a test encode a mystery with MysteryBytes, file it through the fixture's PutMystery, and
 * build its clues with clueMaker_, which returns a FakeClue for each id it is asked for. The fakes
 * do no work of their own: they append lines to a Log, and their few answers come from public
 * fields or constants. A Log is held by reference, so fakes given the same one record their calls
 * in a single order, and it must outlive them.
 */
#pragma once
// Fakes for the Clue Central tests: a signed-in child with an empty store, 'MYS ' resources
// built in code, and recording stand-ins for the pane, the picker, the results display and the
// clues.

#include "activities/cluecentral/ClueCentralKeys.h"
#include "activities/cluecentral/CluePane.h"
#include "activities/cluecentral/MMysteryHost.h"
#include "activities/cluecentral/clues/ClueFactory.h"
#include "activities/cluecentral/clues/MClue.h"
#include "activities/cluecentral/mystery/CCMystery.h"
#include "activities/cluecentral/search/MAttrPicker.h"
#include "activities/cluecentral/search/MSearchResults.h"
#include "framework/core/XApplication.h"
#include "framework/core/XKidTracker.h"
#include "framework/core/XModule.h"
#include "framework/core/XPrefs.h"
#include "framework/media/ResourceChain.h"
#include "tests/framework/core/PrefsTestSupport.h"
#include "tests/framework/media/ResourceTestSupport.h"
#include "tests/support/ByteWriter.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace cluetest {

using Log = std::vector<std::string>;

// The current module's pane when it is Clue Central's, else null.
inline CluePane *CurrentCluePane() {
    const XModule *module = XApplication::GetCurrentModule();
    // A null pane casts to null, so callers get null alike for no module, no pane and a pane of
    // another type.
    return module != nullptr ? dynamic_cast<CluePane *>(module->GetLayerPane()) : nullptr;
}

// A 'MYS ' resource, big-endian with the stream header.
class MysteryBytes {
public:
    // The length counts the zero byte after the title: "Owl" is written with length 4, an empty
    // title with length 1. The other methods append in the order they are called and check
    // nothing, so a test must chain them in the order the reader expects.
    explicit MysteryBytes(const std::string &title) {
        bytes_.U16BE(1).U16BE(2).U32BE(static_cast<uint32_t>(title.size() + 1)).Str(title).U8(0);
    }
    MysteryBytes &Byte(uint8_t value) {
        bytes_.U8(value);
        return *this;
    }
    // The count is one byte, so pass at most 255 conditions; beyond that it wraps while every
    // entry is still written.
    MysteryBytes &Conditions(std::vector<std::pair<uint8_t, uint8_t>> conditions) {
        bytes_.U8(static_cast<uint8_t>(conditions.size()));
        for (const auto &[attribute, value] : conditions) {
            // The pair (3, 5) becomes the bytes 3 5 2 5 6. A value of 255 wraps the last byte to
            // 0.
            bytes_.U8(attribute).U8(value).U8(2).U8(value).U8(static_cast<uint8_t>(value + 1));
        }
        return *this;
    }
    // Clues of kind 0 with ids 900, 901, ...
    MysteryBytes &Clues(uint8_t count, uint8_t kind = 0) {
        bytes_.U8(count);
        for (uint8_t i = 0; i < count; ++i) {
            // Numbering restarts at 900 on each call, so mysteries built this way share ids.
            // Clues(2) writes 2, then kind and 900, then kind and 901.
            bytes_.U8(kind).U32BE(900u + i);
        }
        return *this;
    }
    MysteryBytes &Shown(std::vector<uint8_t> attributes) {
        bytes_.U8(static_cast<uint8_t>(attributes.size()));
        for (uint8_t attribute : attributes) {
            bytes_.U8(attribute);
        }
        return *this;
    }
    // Built from a range rather than a C string, so the zero bytes inside survive. Both Bytes()
    // calls must refer to the same buffer for the range to be valid.
    std::string Bytes() const { return std::string(bytes_.Bytes().begin(), bytes_.Bytes().end()); }

private:
    testsupport::ByteWriter bytes_;
};

class FakeClue : public MClue {
public:
    FakeClue(uint32_t id, Log &log) : id_(id), log_(log) {}
    uint32_t GetResourceId() const override { return id_; }
    void Open() override { Note("open"); }
    void Close() override { Note("close"); }
    void ShowButton() override { Note("show"); }
    void ToggleHighlight() override { Note("toggle"); }
    void DimButton() override { Note("dim"); }
    bool IsPlaying() const override { return playing; }

    // Set by the test alone; Open and Close leave it as it is.
    bool playing = false;

private:
    // Clue 900 opened gives the entry "open 900".
    void Note(const char *what) { log_.push_back(std::string(what) + " " + std::to_string(id_)); }
    uint32_t id_;
    Log &log_;
};

class FakeResults : public MSearchResults {
public:
    explicit FakeResults(Log &log) : log_(log) {}
    void Show(bool show) override { log_.push_back(show ? "results show" : "results hide"); }
    void RemovePanelPicture() override { log_.push_back("results panel off"); }
    void ClearResults() override { log_.push_back("results clear"); }
    void ShowSolvedStamp() override { log_.push_back("results stamp"); }
    void StopMapWalk() override { log_.push_back("results stop walk"); }
    int32_t GetMatchCount() const override { return matches; }
    // Criteria 3 and 0 with animation log "results search 3 0"; an empty list logs the bare words.
    // The match count stays whatever the test put in matches.
    void RunSearch(std::vector<int32_t> criteria, bool animate) override {
        std::string entry = animate ? "results search" : "results quiet search";
        for (int32_t value : criteria) {
            entry += " " + std::to_string(value);
        }
        log_.push_back(entry);
    }
    void RestoreLastSuspect() override { log_.push_back("results restore"); }

    int32_t matches = 0;

private:
    Log &log_;
};

class FakePicker : public MAttrPicker {
public:
    explicit FakePicker(Log &log) : log_(log) {}
    void Show(bool show) override { log_.push_back(show ? "picker show" : "picker hide"); }
    void RemovePanelPicture() override { log_.push_back("picker panel off"); }
    void DimSearchButton() override { log_.push_back("picker dim search"); }
    void EnableSearchButton() override { log_.push_back("picker enable search"); }
    // The display is only compared with null and never called, so a reveal adds no "results" entry
    // by itself.
    void RevealAnswer(MSearchResults *display) override {
        log_.push_back(display != nullptr ? "picker reveal" : "picker reveal nowhere");
    }
    void RunSearch(bool announce) override {
        log_.push_back(announce ? "picker search" : "picker quiet search");
    }
    void SetDisplay(MSearchResults *) override { log_.push_back("picker display"); }
    void HiliteAnswerButtons() override { log_.push_back("picker hilite answer"); }
    void UnhiliteAnswerButtons() override { log_.push_back("picker unhilite answer"); }
    void HiliteAllButtons() override { log_.push_back("picker hilite all"); }
    void UnhiliteAllButtons() override { log_.push_back("picker unhilite all"); }
    // Leaves no log entry, unlike the picker's other methods.
    int32_t CountAnswerValues() override { return 0; }
    // The click is logged even when takesMouse is false and the picker declines it.
    bool HandleMouseDown(const XEvent &) override {
        log_.push_back("picker mouse");
        return takesMouse;
    }

    bool takesMouse = false;

private:
    Log &log_;
};

// Store, resources and clue maker of one test.
class ClueFixture : public testsupport::PrefsTest {
protected:
    void SetUp() override {
        testsupport::PrefsTest::SetUp();
        CreateKidTracker(1);
        GetKidTracker()->SetCurrentUser("Owl");
        // The fixture keeps this pointer for PutMystery and never deletes it itself; TearDown
        // leaves that to ReleaseAllResourceFetchers.
        fetcher_ = new restest::MemoryFetcher();
        AddResourceFetcher(fetcher_);
        // Ignores the first and last arguments, so every kind of clue becomes the same fake. It
        // captures the fixture, so no copy of the maker may be called after the test ends.
        clueMaker_ = [this](int32_t, uint32_t id, bool) {
            made_.push_back(id);
            return std::make_unique<FakeClue>(id, clueLog_);
        };
    }
    // Undoes SetUp in reverse: fetchers, then the kid tracker, then the base fixture's store.
    void TearDown() override {
        ReleaseAllResourceFetchers();
        DeleteKidTracker();
        testsupport::PrefsTest::TearDown();
    }

    static XPrefs &Store() { return GetUserPrefs(); }
    void PutMystery(int32_t number, const MysteryBytes &bytes) {
        fetcher_->Put(MysteryDefinition::kResourceType, CCMystery::BaseId(number), bytes.Bytes());
    }
    static void SetText(uint32_t section, uint32_t key, const char *text) {
        Store().SetStringPref(section, key, XString(text));
    }
    static std::string Text(uint32_t section, uint32_t key) {
        // The default tells a key that was never written from one holding an empty string.
        return Store().GetStringPref(section, key, XString("<none>")).CStr();
    }
    static int32_t Int(uint32_t section, uint32_t key) {
        // The bounds span the whole int32_t range, so no stored value falls outside them; -999
        // means the key is missing, so tests should not store that number.
        return Store().GetIntPref(section, key, -999, INT32_MIN, INT32_MAX);
    }

    restest::MemoryFetcher *fetcher_ = nullptr;
    Log clueLog_;
    // Ids in the order clues were made, repeats included, so a clue made twice shows up twice.
    std::vector<uint32_t> made_;
    // What the fixture's mysteries make their clues with: fakes that log and count.
    ClueFactory::Maker clueMaker_;
};

} // namespace cluetest

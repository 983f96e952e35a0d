/*
 * Records what the air show engine asks of its surroundings, so a test can drive a real engine and
 * then read back its calls. A RecordingGame is built on a FakeOwner, which turns the engine's
 * reports into Call entries in one shared list, so their order across kinds is kept. The owner's
 * pointers to a flight log, schedule and simulator start null, and a test points them at fakes or
 * real dialogs. StartAt writes a Start as problem text, parses it, starts the engine on it and
 * then empties the list, so a test reads only what follows.
 */
#pragma once
// A recording owner for the air show engine, with recording dialogs, an engine that notes its
// sounds, and problem texts that put the planes where a test wants them.

#include "activities/airshow/dialogs/AirShowDialogHost.h"
#include "activities/airshow/engine/AGameCommand.h"
#include "activities/airshow/engine/APlaneState.h"
#include "activities/airshow/engine/AirGame.h"
#include "activities/airshow/engine/AirGameFlightLog.h"
#include "activities/airshow/engine/AirGameSchedule.h"
#include "activities/airshow/engine/AirGameSimulator.h"
#include "activities/airshow/engine/MAirGameReports.h"
#include "activities/airshow/problems/AirShowProblem.h"
#include "text/CTextBuffer.h"

#include <array>
#include <cstdint>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace airtest {

// Arguments a report doesn't have stay 0, and the defaulted comparison covers all five fields. So
// {"ended", 1} equals a recorded end of flight whose b, c and d are 0.
struct Call {
    std::string what;
    int32_t a = 0;
    int32_t b = 0;
    int32_t c = 0;
    int32_t d = 0;
    bool operator==(const Call &) const = default;
};

inline void PrintTo(const Call &call, std::ostream *out) {
    *out << call.what << "(" << call.a << ", " << call.b << ", " << call.c << ", " << call.d << ")";
}

class FakeFlightLog : public AirGameFlightLog {
public:
    void SetPointerRow(int32_t row) override { rows.push_back(row); }
    // A reset is noted as row 0, the same entry as SetPointerRow(0), so rows can't tell the two
    // apart.
    void ResetPointer() override { rows.push_back(0); }
    void SetCurrentRowMarker(int32_t mark) override { marks.push_back(mark); }
    void LockEditing() override { locked = true; }

    std::vector<int32_t> rows;
    std::vector<int32_t> marks;
    bool locked = false;
};

class FakeSchedule : public AirGameSchedule {
public:
    void Refresh() override { ++refreshes; }
    void DisableDrag() override { dragDisabled = true; }

    int32_t refreshes = 0;
    bool dragDisabled = false;
};

class FakeSimulator : public AirGameSimulator {
public:
    void Reset() override { ++resets; }
    void SetActive(bool on) override { active = on; }
    void ShowCommand(const AGameCommand &command) override { shown.push_back(command.GetKind()); }
    void SetPoints(uint16_t value) override { points = value; }
    // Erasing answers and uses up the entry in one go: with dry = {2}, the first call for plane 2
    // gives true and the next false, until a test puts it back.
    bool TakeOutOfFuel(int32_t plane) override { return dry.erase(plane) > 0; }
    void GroundPlane(int32_t plane) override { grounded.push_back(plane); }

    int32_t resets = 0;
    bool active = false;
    std::vector<uint32_t> shown;
    uint16_t points = 0;
    // Planes reported dry at the next step 2.
    std::set<int32_t> dry;
    std::vector<int32_t> grounded;
};

// The pane's side of the show dialogs, recorded.
class FakeDialogHost : public AirShowDialogHost {
public:
    CToolTipManager *GetToolTips() override { return nullptr; }
    void ShowNextHint() override { ++hints; }
    void ShowHelpButtons(bool show) override { help.push_back(show); }
    void ClearScheduleHighlights() override { ++cleared; }
    void SayEvent(int32_t id, int32_t plane, int32_t value) override {
        said.push_back({"say", id, plane, value});
    }

    int32_t hints = 0;
    std::vector<bool> help;
    int32_t cleared = 0;
    std::vector<Call> said;
};

class FakeOwner : public MAirGameReports {
public:
    void OnPlaneEvent(int32_t event, int32_t plane, int32_t value, int32_t extra) override {
        calls.push_back({"plane", event, plane, value, extra});
    }
    void OnEngineSignal(int32_t signal, int32_t value) override {
        calls.push_back({"signal", signal, value});
    }
    void ShowPlaneButtons(bool show) override { calls.push_back({"buttons", show ? 1 : 0}); }
    void SayEvent(int32_t id, int32_t plane, int32_t value) override {
        calls.push_back({"say", id, plane, value});
    }
    void HoldPlaneButton(int32_t plane) override { calls.push_back({"hold", plane}); }
    void PressCommandButton(uint32_t kind, int32_t arg) override {
        calls.push_back({"press", static_cast<int32_t>(kind), arg});
    }
    void HidePlaneButton(int32_t plane) override { calls.push_back({"hide", plane}); }
    void HideCommandButton(uint32_t kind, int32_t value) override {
        calls.push_back({"hideCommand", static_cast<int32_t>(kind), value});
    }
    void RefreshSchedule() override { calls.push_back({"refresh"}); }
    void SetScheduleFull(int32_t full) override { calls.push_back({"full", full}); }
    void OnFlightEnded(bool solved) override { calls.push_back({"ended", solved ? 1 : 0}); }
    void OnPlaybackEnded() override { calls.push_back({"playbackEnded"}); }
    bool IsSpeaking() const override { return speaking; }
    bool IsExploreMode() const override { return explore; }
    int32_t GetTaskListMode() const override { return mode; }
    AirGameFlightLog *GetFlightLog() override { return log; }
    AirGameSchedule *GetScheduleDialog() override { return schedule; }
    AirGameSimulator *GetSimulator() override { return simulator; }

    // The calls named `what`.
    std::vector<Call> Named(const std::string &what) const {
        // Copies in recorded order. An unknown name gives an empty list, so a test can poll this
        // to see whether something has happened yet.
        std::vector<Call> found;
        for (const Call &call : calls) {
            if (call.what == what) {
                found.push_back(call);
            }
        }
        return found;
    }
    // The events one plane reported, state changes left out.
    std::vector<int32_t> EventsOf(int32_t plane) const {
        std::vector<int32_t> events;
        for (const Call &call : Named("plane")) {
            // Event 3 is the state change, with the new state in c. If plane 0 reported events 3,
            // 7 and 3, EventsOf(0) gives {7}.
            if (call.b == plane && call.a != 3) {
                events.push_back(call.a);
            }
        }
        return events;
    }
    // The check messages spoken.
    std::vector<int32_t> Said() const {
        std::vector<int32_t> ids;
        for (const Call &call : Named("say")) {
            ids.push_back(call.a);
        }
        return ids;
    }

    std::vector<Call> calls;
    bool speaking = false;
    bool explore = false;
    int32_t mode = 0;
    // These three are not owned. A test that sets one must clear it before the dialog behind it is
    // gone.
    AirGameFlightLog *log = nullptr;
    AirGameSchedule *schedule = nullptr;
    AirGameSimulator *simulator = nullptr;
};

class RecordingGame : public AirGame {
public:
    explicit RecordingGame(MAirGameReports *owner) : AirGame(owner) {}

    void PlayEngineSound(XChannelSound &channel, int32_t id, uint32_t flags) override {
        // Noted first, then passed on, so the engine's own sound handling still runs.
        sounds.push_back({id, flags});
        AirGame::PlayEngineSound(channel, id, flags);
    }
    void StopEngineSound(XChannelSound &channel) override {
        ++stops;
        AirGame::StopEngineSound(channel);
    }

    std::vector<std::pair<int32_t, uint32_t>> sounds;
    int32_t stops = 0;
};

// Tabs go between fields only and the row ends in CR LF: {"a", "b"} gives a, tab, b, line end. No
// fields at all gives a bare line end.
inline std::string Row(const std::vector<std::string> &fields) {
    std::string row;
    for (size_t i = 0; i < fields.size(); ++i) {
        row += (i > 0 ? "\t" : "") + fields[i];
    }
    return row + "\r\n";
}

// By default all six planes are at level 0 with fuel 10 each, fuel counts, and there are no tasks.
struct Start {
    std::array<int32_t, 6> levels{};
    std::array<int32_t, 6> fuel{10, 10, 10, 10, 10, 10};
    bool usesFuel = true;
    // Rows of tasks, as the problem text gives them.
    std::vector<std::string> tasks;
};

// Starts a problem with the planes where `start` puts them; the owner's record is cleared.
inline void StartAt(AirGame &game, FakeOwner &owner, const Start &start) {
    // The setup row has no field names, so the order of the blocks matters: the general fields,
    // six ones, the fuels, the levels, six zeros and two more. A field too many or too few would
    // shift all that follow it.
    std::vector<std::string> setup{"0", "0", start.usesFuel ? "1" : "0", "0", "0", "0", "12",
                                   "0", "0"};
    for (int i = 0; i < 6; ++i) {
        setup.push_back("1");
    }
    for (int32_t fuel : start.fuel) {
        setup.push_back(std::to_string(fuel));
    }
    for (int32_t level : start.levels) {
        setup.push_back(std::to_string(level));
    }
    for (int i = 0; i < 6; ++i) {
        setup.push_back("0");
    }
    setup.push_back("0");
    setup.push_back("0");
    std::string text = Row({"header"}) + Row(setup);
    // Tasks are joined on as they stand, so each must already end in a line break, as Row gives
    // it.
    for (const std::string &task : start.tasks) {
        text += task;
    }
    AirShowProblem problem;
    problem.Parse(CTextBuffer(text.c_str()));
    game.StartProblem(problem);
    // Emptied after the start, not before, so reports made by StartProblem itself don't reach the
    // test's checks.
    owner.calls.clear();
}

inline AGameCommand Command(std::vector<int32_t> planes, uint32_t kind, uint16_t arg) {
    AGameCommand command(kind, arg);
    for (int32_t plane : planes) {
        command.AddPlane(plane);
    }
    return command;
}

} // namespace airtest

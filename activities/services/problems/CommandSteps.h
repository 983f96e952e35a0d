// A table from a command (or a done command) to what carries it out, as the activities' panes keep
// their command handling: each row names the id and a function of the pane that runs it.
#pragma once

#include <cstddef>
#include <cstdint>

template <class Pane> struct CommandStep {
    int32_t id;
    void (*run)(Pane &pane);
};

// Runs the row for `id` on `pane`; false when the table has none.
template <class Pane, std::size_t N>
bool RunCommandStep(const CommandStep<Pane> (&steps)[N], int32_t id, Pane &pane) {
    for (const CommandStep<Pane> &step : steps) {
        if (step.id == id) {
            step.run(pane);
            return true;
        }
    }
    return false;
}

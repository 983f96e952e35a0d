#pragma once
// AdultModule: module 90000, the adult options. It builds no screen: opening it fades the game
// to black, leaves a black palette up and runs the options sheet (RunAdultOptions) to its end,
// inside Open. "&Play" asks the application for the module that was current before; any other
// way out posts the exit command 57665. While the sheet is up the host's nested loop runs it,
// the main window is inactive, so framework timers and idle tasks stand still while posted
// callbacks and the sound service go on.
//
// The game's module factory cannot see the shell, so the program registers this module's
// maker at start (RegisterAdultModule), together with what the sheet needs: the start-up
// settings, the window to stay above and the application's previous module.

#include "framework/core/XModule.h"

#include <QWidget>

#include <cstdint>
#include <functional>

class CAdultDialog;
class CWPrefs;

class AdultModule : public XModule {
public:
    static constexpr int32_t kModuleId = 90000;
    static constexpr int32_t kColorSet = 90000;
    static constexpr int32_t kExitCommand = 57665;

    // What Open runs once the screen is black; RunAdultOptions unless a test put one in.
    using Runner = std::function<void()>;

    explicit AdultModule(XWindow *window);
    ~AdultModule() override;

    void Open() override;
    // Stops, lets the colours go and clears the open flag; there is no screen to take down.
    void Close() override;
    XLayerPane *CreatePane(XTopPane *) override { return nullptr; }
    XColorTable *CreatePalette() override;
    XString GetName() override { return XString(); }

    static Runner SetRunner(Runner runner);
};

// What the sheet needs of the program, set at start.
struct AdultOptionsSetup {
    // The start-up settings the preferences page changes (not owned).
    CWPrefs *prefs = nullptr;
    // The module "&Play" goes back to.
    std::function<int32_t()> previousModuleId;
    // The window the sheet stays above (the main frame); null for none.
    std::function<QWidget *()> parentWindow;
    // Runs the sheet; the default shows it modally (tests answer for the person).
    std::function<int(CAdultDialog &)> runSheet;
};

void SetAdultOptionsSetup(AdultOptionsSetup setup);
const AdultOptionsSetup &GetAdultOptionsSetup();

// Registers module 90000's maker with the game's application object and sets up the sheet:
// the start-up settings `prefs` (not owned; they outlive the game), the main window of the Qt
// host as the sheet's parent and the application's previous module. The program calls it once
// at start, before the application launches.
void RegisterAdultModule(CWPrefs *prefs);

// Runs the sheet titled by string 2002; "&Play" requests the previous module and shows the
// main window, anything else posts the exit command to the application.
void RunAdultOptions();

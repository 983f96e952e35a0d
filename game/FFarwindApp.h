#pragma once
// FFarwindApp: the game's application object. It names the resource archive ("Harrowme.ORB")
// and takes the data folder the start-up found it in as its program folder; its start-up sets
// the display gamma from the adult settings, makes the kid tracker, tests the language text and
// asks for the island. It makes the modules by id (the factory), measures the time spent in the
// problem activities (Stadium, Rebus, Air Show) and keeps a flag that, while clear, blocks the
// switch to the adult options and quitting (a screen that must finish first clears it).
//
// The program makes one at start-up, before the shell, and hands it the data folder (the
// constructor or SetDataFolder, before Launch); GetFarwindApp finds it while it lives.
//
// Modules other than the island come from makers registered per id: the shell registers the
// adult options (90000, also through SetAdultModuleMaker), the program the activities that are
// built. An activity id without a maker (Stadium, Rebus, Air Show, Clue Central) gets the
// placeholder that shows the activity's name; 90000 or another id without one makes no module
// and the current one stays.
//
// Each module id may keep a run memory with the application (GetRunMemory), which lives until
// the application does, and the application counts the Air Show modules made
// (GetAirShowVisits).
//
// The module timer runs exactly while a problem activity is the current module: a switch that
// makes no module (an unknown id) changes neither the timer nor the two module ids, and a
// module that refuses to open or fails puts both ids back and the timer as the module still
// current wants it.

#include "framework/core/XApplication.h"
#include "framework/core/XDirSpec.h"
#include "framework/core/XString.h"
#include "game/FModuleRunMemory.h"
#include "game/FModuleTimer.h"
#include "game/ShowAlert.h"

#include <cstdint>
#include <map>
#include <memory>

class CTextBuffer;

class FFarwindApp : public XApplication {
public:
    static constexpr int32_t kStadiumModule = 10000;
    static constexpr int32_t kIslandModule = 20000;
    static constexpr int32_t kRebusModule = 50000;
    static constexpr int32_t kAirShowModule = 60000;
    static constexpr int32_t kClueModule = 70000;
    static constexpr int32_t kAdultModule = 90000;
    static constexpr int32_t kLanguageText = 555555;
    // The current child's "Accumulated Module Time" in "Current Mystery Selection".
    static constexpr uint32_t kMysterySection = 3200;
    static constexpr uint32_t kModuleTimeKey = 3202;

    // Makes a module for the window.
    using ModuleMaker = XModule *(*)(XWindow *window);

    FFarwindApp();
    explicit FFarwindApp(const XDirSpec &dataFolder);
    ~FFarwindApp() override;
    FFarwindApp(const FFarwindApp &) = delete;
    FFarwindApp &operator=(const FFarwindApp &) = delete;

    // Registers the maker of a module id (null: none); answers the previous one.
    static ModuleMaker SetModuleMaker(int32_t moduleId, ModuleMaker maker);
    static ModuleMaker GetModuleMaker(int32_t moduleId);
    // The maker of module 90000.
    static ModuleMaker SetAdultModuleMaker(ModuleMaker maker) {
        return SetModuleMaker(kAdultModule, maker);
    }

    // The folder "Harrowme.ORB" is opened from; set before Launch.
    void SetDataFolder(const XDirSpec &folder) { dataFolder_ = folder; }

    // 0 at once while the adult-switch flag is clear; else the base's answer.
    int Quit() override;
    void Startup() override;
    // Writes the module time for the current child (only with one), then deletes the kid
    // tracker and stops the framework's services.
    void Shutdown() override;
    XModule *CreateModule(XWindow *window, int32_t moduleId) override;
    void InstallModule(XModule *module) override;
    // The program folder is the data folder.
    void SetAppFolder() override { appFolder_ = dataFolder_; }
    XString GetArchiveName() override { return XString("Harrowme.ORB"); }
    // Asks for module 90000 while the adult-switch flag is set; else nothing.
    virtual void GoToAdultOptions();

    // Callers that must finish a screen save the flag, clear it and put it back afterwards.
    void AllowAdultSwitch(int32_t allowed) { adultSwitchAllowed_ = allowed; }
    int32_t IsAdultSwitchAllowed() const { return adultSwitchAllowed_; }
    int32_t GetCurrentModuleId() const { return currentModuleId_; }
    // Where the adult options return to.
    int32_t GetPreviousModuleId() const { return previousModuleId_; }
    int32_t IsIslandIntroPending() const { return islandIntroPending_; }
    void ClearIslandIntroPending() { islandIntroPending_ = 0; }
    // Clues the activities awarded since Clue Central last cleared the count (both names are
    // in use).
    void AddNewClue() { ++newClueCount_; }
    int32_t GetNewClueCount() const { return newClueCount_; }
    void ClearNewClueCount() { newClueCount_ = 0; }
    int32_t GetCluesAwarded() const { return GetNewClueCount(); }
    void ClearCluesAwarded() { ClearNewClueCount(); }
    // How many Air Show modules were made since start-up.
    int32_t GetAirShowVisits() const { return airShowVisits_; }
    // The run memory the module id keeps here, made on first use; a memory of another type
    // kept under the id is replaced.
    template <class Memory> Memory &GetRunMemory(int32_t moduleId) {
        if (auto *kept = dynamic_cast<Memory *>(FindRunMemory(moduleId))) {
            return *kept;
        }
        auto made = std::make_unique<Memory>();
        Memory &memory = *made;
        KeepRunMemory(moduleId, std::move(made));
        return memory;
    }
    const FModuleTimer &GetModuleTimer() const { return moduleTimer_; }

private:
    // The module of the id; none for an id without one.
    XModule *MakeModule(XWindow *window, int32_t moduleId);
    // Runs the timer while a problem activity is current, without losing a running span.
    void TimeModule(int32_t moduleId);
    void RestoreModuleIds();
    FModuleRunMemory *FindRunMemory(int32_t moduleId) const;
    void KeepRunMemory(int32_t moduleId, std::unique_ptr<FModuleRunMemory> memory);

    XDirSpec dataFolder_;
    int32_t adultSwitchAllowed_ = 1;
    int32_t newClueCount_ = 0;
    int32_t islandIntroPending_ = 1;
    FModuleTimer moduleTimer_{1};
    int32_t currentModuleId_ = kIslandModule;
    int32_t previousModuleId_ = kIslandModule;
    int32_t airShowVisits_ = 0;
    std::map<int32_t, std::unique_ptr<FModuleRunMemory>> runMemories_;
    // The ids before the switch whose module waits to be installed.
    bool switchPending_ = false;
    int32_t savedCurrentId_ = kIslandModule;
    int32_t savedPreviousId_ = kIslandModule;
};

// The game's application object while one lives; else null.
FFarwindApp *GetFarwindApp();

// 1 when the language text 555555 is there and not exactly "AMERICAN"; set by the start-up.
extern int32_t gNonAmericanText;

// False only when the text holds exactly the string's characters (case counts).
bool TextDiffers(const CTextBuffer &text, const char *string);

#pragma once
// XApplication: the framework's application object. Exactly one exists, a static of the
// program, of a class the game derives from this one (adding the module factory and its own
// start-up). It is:
//
// - the end of every command chain (its next handler is none): it takes the undo, redo and
//   exit commands that nothing nearer handled. With the command queue's usual undo depth of 1,
//   the undo command toggles: it undoes the last command, and given again redoes it.
// - the owner of the current module, and the place where the framework's services start
//   (Launch, Startup) and stop (Finish, Shutdown).
// - the loop's hooks (MLoopHooks): the program's loop client asks it for PollTimers on each
//   timer tick while the main window is active, IdleBegin, Idle and IdleEnd around idle time,
//   and CanQuit; the timer and idle hooks keep MLoopHooks' defaults (every timer manager, every
//   idle task) unless a game overrides them.
//
// Quitting is a request, never done at once: Quit asks CanQuit and, when allowed, PostQuit
// posts the exit command to the host's main window; the loop then asks CanQuit again before it
// ends (see XLoopClient).
//
// Two services the application starts live in layers above this one, so it reaches them through
// small interfaces those layers install: the single-switch scanning manager (MScanMgr, made by
// the maker installed with SetScanMgrMaker) and the sound channels (MSoundChannels). With
// nothing installed, the program runs without scanning and without sound.
//
// Everything here belongs to the user-interface thread.

#include "framework/core/MLoopHooks.h"
#include "framework/core/XCmdTarget.h"
#include "framework/core/XDirSpec.h"
#include "framework/core/XString.h"

#include <cstdint>
#include <memory>

class XDrawer;
class XModule;
class XWindow;
struct XRect;

// What the application, the modules and the window ask of the single-switch scanning manager.
class MScanMgr {
public:
    virtual ~MScanMgr() = default;
    virtual void StopScanning() = 0;
    // The window whose panes it scans.
    virtual void AttachWindow(XWindow *window) = 0;
    // The window offers it every press (mouse form) and key (key form) first; non-zero takes
    // the event.
    virtual int HandleClick(const XEvent &) { return 0; }
    virtual int HandleKey(const XEvent &) { return 0; }
    // Draws the scanning pointer over the panes the window has just painted.
    virtual void DrawPointer(XDrawer &, const XRect *) {}
};

// What the application asks of the sound layer at start-up and shutdown.
class MSoundChannels {
public:
    virtual ~MSoundChannels() = default;
    // Asks the sound device for `count` channels; throws when it refuses.
    virtual void SetDeviceChannelCount(int32_t count) = 0;
    // Grows or shrinks the program's table of sound channels to `count` entries.
    virtual void SetSoundChannelTableSize(int32_t count) = 0;
    virtual void FreeSoundChannelTable() = 0;
};

class XApplication : public XCmdTarget, public MLoopHooks {
public:
    using ScanMgrMaker = std::unique_ptr<MScanMgr> (*)();

    XApplication();
    ~XApplication() override;

    // The launched application: none before Launch and after Finish.
    static XApplication *GetApplication();
    // How many launches this process has seen: each launch starts a session of its own, in
    // which a failure the person was told of once is not told again.
    static uint32_t GetSessionNumber();
    // The open module, owned by the application; none until one is installed.
    static XModule *GetCurrentModule();
    // The scanning manager made by Startup; none outside Startup..Shutdown.
    static MScanMgr *GetScanMgr();
    // The maker Startup calls for the scanning manager; returns the previous one.
    static ScanMgrMaker SetScanMgrMaker(ScanMgrMaker maker);
    // The sound layer's channels; returns the previous ones.
    static MSoundChannels *SetSoundChannels(MSoundChannels *channels);

    // The folder in which the resource archive is looked for.
    const XDirSpec &GetAppFolder() const { return appFolder_; }

    // Undo (0xE12B), redo (0xE12C) and exit (0xE141); any other command goes no further.
    int HandleCommand(int32_t command, XCmdTarget *sender) override;
    int CanBeTarget() override { return 1; }

    // Makes this the running application and the current target, then Startup. When either
    // throws, Finish runs and the exception goes on.
    virtual void Launch();
    // Cancels the asynchronous reads still running (none of their completions runs), closes and
    // deletes the current module, Shutdown, gives up the target role and clears the running
    // application. Never throws.
    virtual void Finish();
    virtual int GoToModule(int32_t moduleId) { return RequestModule(moduleId); }
    // Replaces the current module with `module` (taking it over; null keeps the current one).
    // A module that refuses to open is deleted and the current one stays; one that fails to
    // open is deleted and the previous module is opened again. Only when there is no previous
    // module, or it fails to reopen too, does the exception go on, with no module current.
    virtual void InstallModule(XModule *module);
    // CanQuit, and PostQuit when it allows; returns CanQuit's answer.
    virtual int Quit();
    // Posts the exit command to the host's main window (nothing when there is none).
    virtual void PostQuit();
    // 0 when the current module may not be left, else 1.
    int CanQuit() override;
    // An OK-only message box.
    virtual void ShowMessage(const XString &text);
    // Starts the framework's services: the sound channels, the application folder, the resource
    // archive and its readers, the stock classes of the object registry, and the scanning
    // manager.
    virtual void Startup();
    // Stops them: the reads still running (cancelled), the scanning manager, the sound channels,
    // then the resource fetchers.
    virtual void Shutdown();
    // The module for an id, or none for an id the program does not know.
    virtual XModule *CreateModule(XWindow *window, int32_t moduleId) = 0;
    // Asks the current module whether it may be left (0 when not, and nothing is posted), then
    // posts the switch to `moduleId` to the main window and answers 1. The switch happens when
    // the loop handles the message (XAppLoopClient).
    virtual int RequestModule(int32_t moduleId);
    // 8 device channels, then a table of 4 sound channels.
    virtual void SetupSoundChannels();
    // The application folder becomes the program's folder.
    virtual void SetAppFolder();
    // Puts a fetcher on the archive GetArchiveName names in the application folder at the head
    // of the resource chain; an empty name opens nothing. A path past the system's limit shows
    // message 30024 and throws CFileException (bad path).
    virtual void OpenResourceArchive();
    // The name of the archive Startup opens in the application folder; empty for none.
    virtual XString GetArchiveName() { return XString(); }
    // The image readers for 'PCX ' and 'IMG ' and the colours initter for 'PAL '.
    virtual void RegisterImageReaders();

protected:
    XDirSpec appFolder_;
};

#pragma once
// Restarting the machine after an installation, and the one check made before it: a floppy left
// in the first drive would be booted from.
//
// A Linux desktop has no drive A:, and an ordinary user may not restart the machine, so the
// built-in service finds no floppy and answers Reboot with false: the program then simply ends,
// as it does on a system that refuses the shutdown privilege. Tests install their own service.

namespace platform {

class SystemRestart {
public:
    virtual ~SystemRestart() = default;

    // Whether a volume can be read in drive A:.
    virtual bool MediaInDriveA() = 0;
    // Restarts the machine; false when that is not permitted here (nothing happens then).
    virtual bool Reboot() = 0;
    // Ends the process at once with `code`, without unwinding. A test's service may return.
    virtual void EndProcess(int code) = 0;
};

// The installed service; not owned. Null restores the built-in one.
SystemRestart &GetSystemRestart();
void SetSystemRestart(SystemRestart *restart);

} // namespace platform

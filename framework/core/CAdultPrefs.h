#pragma once
// CAdultPrefs: typed, named access to the machine-wide settings the adult options change
// (recording, saving, printing, tool tips, gamma, the challenge folder, adding children, the
// single-switch options). It keeps no value of its own: every call reads or writes the
// application store, which writes through at once, so a setter takes effect for every later
// reader. Integers out of range read as the nearest bound and are left as stored.

#include "framework/core/XDirSpec.h"
#include "framework/core/XString.h"

#include <cstdint>

class XPrefs;

class CAdultPrefs {
public:
    // String-table ids of the settings.
    static constexpr uint32_t kSection = 3000;             // "Adult Options"
    static constexpr uint32_t kAllowRecordingKey = 3004;   // "Allow Recording"
    static constexpr uint32_t kLastUserKey = 3005;         // "Last User"
    static constexpr uint32_t kAllowSavingKey = 3007;      // "Allow Saving"
    static constexpr uint32_t kScanRateKey = 3009;         // "Single Switch Scan Rate"
    static constexpr uint32_t kProgressionKey = 3010;      // "Single Switch Progression"
    static constexpr uint32_t kChallengeFolderKey = 3108;  // "Challenge Folder"
    static constexpr uint32_t kToolTipsKey = 3109;         // "Enable ToolTips"
    static constexpr uint32_t kPrintingKey = 3110;         // "Enable Printing"
    static constexpr uint32_t kGammaKey = 3111;            // "Gamma Correction"
    static constexpr uint32_t kKidTrackerSection = 160;    // "KidTracker"
    static constexpr uint32_t kAllowAddKey = 161;          // "Allow Add"
    static constexpr uint32_t kChallengeFolderName = 2000; // "Challeng"

    CAdultPrefs();
    virtual ~CAdultPrefs();
    CAdultPrefs(const CAdultPrefs &) = delete;
    CAdultPrefs &operator=(const CAdultPrefs &) = delete;

    // Flags read 0 or 1 (default 1); the setters store the value unchanged. Every setter
    // answers whether the value was stored.
    int32_t GetAllowRecording();
    bool SetAllowRecording(int32_t value);
    int32_t GetAllowSaving();
    bool SetAllowSaving(int32_t value);
    int32_t GetEnableToolTips();
    bool SetEnableToolTips(int32_t value);
    int32_t GetEnablePrinting();
    bool SetEnablePrinting(int32_t value);
    int32_t GetAutoProgression();
    bool SetAutoProgression(int32_t value);
    // "Allow Add" in "KidTracker"; the setter also applies the value to the running kid tracker.
    int32_t GetAllowAdd();
    bool SetAllowAdd(int32_t value);

    // 0..7, default 0.
    int16_t GetScanRate();
    bool SetScanRate(int16_t value);

    bool SetLastUser(const XString &name);

    // The folder where challenges are kept; by default "Challeng" in the application's data
    // folder. Neither call creates or checks the folder.
    XDirSpec GetChallengeFolder();
    bool SetChallengeFolder(const XDirSpec &folder);

    // The gamma of a machine where no adult chose one: start-up lifts the screen's colours by
    // it, so the sample data's colours are made for it.
    static constexpr double kDefaultGamma = 1.3;

    // The display gamma, stored as text (kDefaultGamma's text by default). A text that does not
    // begin with a number, or a value that is not a finite number above 0, reads 0.0, which
    // start-up takes as "use the general gamma". The setter stores two significant digits.
    double GetGamma();
    bool SetGamma(double value);

    // The decimal text of a gamma value, two significant digits in the C library's general form,
    // whatever the locale.
    static XString FormatGamma(double value);
    // The gamma of a stored text, as GetGamma reads it.
    static double ParseGamma(const XString &text);

private:
    XPrefs *store_ = nullptr;
};

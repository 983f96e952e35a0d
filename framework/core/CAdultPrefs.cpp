/*
 * Maps each adult setting to a section and key of the shared application store, which the object
 * obtains at construction and gives back at destruction. Flags, the scan rate and the folder pass
 * through the store's typed calls, with the defaults supplied here. Gamma instead travels as text:
 * FormatGamma writes it, ParseGamma reads it, and both avoid the locale so that a stored value
 * survives a change of locale.
 */
#include "framework/core/CAdultPrefs.h"

#include "framework/core/XKidTracker.h"
#include "framework/core/XPrefs.h"

#include <charconv>
#include <cmath>
#include <cstring>

CAdultPrefs::CAdultPrefs() : store_(&GetAppPrefs()) {}

CAdultPrefs::~CAdultPrefs() {
    ReleasePrefs(store_);
    store_ = nullptr;
}

int32_t CAdultPrefs::GetAllowRecording() {
    return store_->GetBoolPref(kSection, kAllowRecordingKey, 1);
}

bool CAdultPrefs::SetAllowRecording(int32_t value) {
    return store_->SetLongPref(kSection, kAllowRecordingKey, value);
}

int32_t CAdultPrefs::GetAllowSaving() {
    return store_->GetBoolPref(kSection, kAllowSavingKey, 1);
}

bool CAdultPrefs::SetAllowSaving(int32_t value) {
    return store_->SetLongPref(kSection, kAllowSavingKey, value);
}

int32_t CAdultPrefs::GetEnableToolTips() {
    return store_->GetBoolPref(kSection, kToolTipsKey, 1);
}

bool CAdultPrefs::SetEnableToolTips(int32_t value) {
    return store_->SetLongPref(kSection, kToolTipsKey, value);
}

int32_t CAdultPrefs::GetEnablePrinting() {
    return store_->GetBoolPref(kSection, kPrintingKey, 1);
}

bool CAdultPrefs::SetEnablePrinting(int32_t value) {
    return store_->SetLongPref(kSection, kPrintingKey, value);
}

int32_t CAdultPrefs::GetAutoProgression() {
    return store_->GetBoolPref(kSection, kProgressionKey, 1);
}

bool CAdultPrefs::SetAutoProgression(int32_t value) {
    return store_->SetLongPref(kSection, kProgressionKey, value);
}

int32_t CAdultPrefs::GetAllowAdd() {
    return store_->GetBoolPref(kKidTrackerSection, kAllowAddKey, 1);
}

bool CAdultPrefs::SetAllowAdd(int32_t value) {
    // The result is kept for the caller while the running tracker takes the value even when
    // storing failed.
    const bool stored = store_->SetLongPref(kKidTrackerSection, kAllowAddKey, value);
    if (XKidTracker *tracker = GetKidTracker()) {
        tracker->allowAdd_ = value;
    }
    return stored;
}

int16_t CAdultPrefs::GetScanRate() {
    return store_->GetShortPref(kSection, kScanRateKey, 0, 0, 7);
}

bool CAdultPrefs::SetScanRate(int16_t value) {
    return store_->SetShortPref(kSection, kScanRateKey, value);
}

bool CAdultPrefs::SetLastUser(const XString &name) {
    return store_->SetStringPref(kSection, kLastUserKey, name);
}

XDirSpec CAdultPrefs::GetChallengeFolder() {
    const XString fallback = XPrefs::GetAppDataPath() + LoadXString(kChallengeFolderName);
    return XDirSpec(store_->GetStringPref(kSection, kChallengeFolderKey, fallback));
}

bool CAdultPrefs::SetChallengeFolder(const XDirSpec &folder) {
    return store_->SetStringPref(kSection, kChallengeFolderKey, folder.GetPath());
}

double CAdultPrefs::GetGamma() {
    // The default is formatted and parsed like a stored value, so both take the same path: 1.3
    // becomes "1.3" and reads back as 1.3.
    return ParseGamma(store_->GetStringPref(kSection, kGammaKey, FormatGamma(kDefaultGamma)));
}

bool CAdultPrefs::SetGamma(double value) {
    return store_->SetStringPref(kSection, kGammaKey, FormatGamma(value));
}

XString CAdultPrefs::FormatGamma(double value) {
    // The locale-free conversion: a program running under a locale with a decimal comma still
    // writes (and reads back) "1.3".
    char text[32];
    // to_chars writes no terminator, so one byte is held back for it. Two significant digits turn
    // 1.847 into "1.8" and 150 into "1.5e+02", which ParseGamma reads as 150.
    const std::to_chars_result result =
        std::to_chars(text, text + sizeof text - 1, value, std::chars_format::general, 2);
    *result.ptr = '\0';
    return XString(text);
}

double CAdultPrefs::ParseGamma(const XString &text) {
    // The longest leading number, after leading white space and an optional sign, as the C
    // library's conversion reads it, but without the locale's decimal point.
    const char *first = text.CStr();
    const char *last = first + std::strlen(first);
    // The end test must come first: strchr also finds the terminating zero, so without it the loop
    // would run past the text.
    while (first != last && std::strchr(" \t\n\v\f\r", *first) != nullptr) {
        ++first;
    }
    // from_chars accepts a minus sign but no plus, so a plus is skipped here.
    if (first != last && *first == '+') {
        ++first;
    }
    double value = 0.0;
    const std::from_chars_result result = std::from_chars(first, last, value);
    // Trailing characters are not checked, so "1.3x" reads 1.3 and "1,3" reads 1. The finite test
    // is needed because from_chars also accepts "inf" and "nan".
    if (result.ec != std::errc() || !std::isfinite(value) || value <= 0.0) {
        return 0.0;
    }
    return value;
}

#pragma once
// A library loaded by name at run time. Subclasses wrap the optional libraries the program
// uses; a missing library shows only as a false Load or IsAvailable and null entry points,
// unless the wrapper was made to load at once, which then throws CNotSupportedException.

class CDllWrapper {
public:
    static constexpr int kMaxName = 260;

    // Keeps at most 259 characters of the name.
    CDllWrapper(const char *libraryName, bool loadNow);
    virtual ~CDllWrapper();

    CDllWrapper(const CDllWrapper &) = delete;
    CDllWrapper &operator=(const CDllWrapper &) = delete;

    // Loads the library when it is not loaded; whether it is loaded.
    bool Load();
    void Free();
    bool IsLoaded() const { return handle_ != nullptr; }
    // True when loaded; otherwise a probe that loads the library and frees it again at once.
    bool IsAvailable();
    // The entry point's address in the loaded library; null when none or not loaded.
    void *GetProc(const char *name) const;

    const char *GetName() const { return name_; }

private:
    char name_[kMaxName];
    void *handle_ = nullptr;
};

/*
 * Forwards file requests to the platform's disk functions and keeps one process-wide pointer that
 * decides which layer callers get. Null stands for the disk layer, which holds no state, so
 * GetStoreFiles has an answer before anyone calls SetStoreFiles. The pointer is atomic but doesn't
 * own the layer it points to.
 */
#include "platform/StoreFiles.h"

#include "platform/FileLock.h"
#include "platform/FileSystem.h"

#include <atomic>
#include <system_error>

namespace platform {

namespace {

class DiskStoreFiles final : public StoreFiles {
public:
    std::filesystem::path Resolve(std::string_view text) override { return ResolvePath(text); }
    ReadStatus Read(const std::filesystem::path &path, size_t maxBytes,
                    std::string &bytes) override {
        return ReadWholeFile(path, maxBytes, bytes);
    }
    void Write(const std::filesystem::path &path, std::string_view bytes) override {
        WriteFileAtomically(path, bytes);
    }
    bool Exists(const std::filesystem::path &path) override {
        return platform::Exists(path.string());
    }
    void MakeFolderFor(const std::filesystem::path &file) override {
        // The error code overload keeps a file system failure from throwing here; its result is
        // dropped on purpose.
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
    }
    std::unique_ptr<Hold> HoldForChange(const std::filesystem::path &file) override {
        return std::make_unique<LockHold>(file);
    }

private:
    class LockHold final : public Hold {
    public:
        explicit LockHold(const std::filesystem::path &file) : lock_(FileLock::LockFileFor(file)) {}
        const std::string &GetError() const override { return lock_.GetError(); }

    private:
        FileLock lock_;
    };
};

DiskStoreFiles gDisk;
std::atomic<StoreFiles *> gFiles{nullptr};

} // namespace

StoreFiles &GetStoreFiles() {
    StoreFiles *files = gFiles.load();
    return files != nullptr ? *files : gDisk;
}

StoreFiles *SetStoreFiles(StoreFiles *files) {
    // Swaps in one step, so the returned value can be passed back later to restore the earlier
    // layer.
    return gFiles.exchange(files);
}

} // namespace platform

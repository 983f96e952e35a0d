/*
 * Keeps file contents in a map from path text to bytes, guarded by one mutex. Read, Write, Exists
 * and Get use the path exactly as passed, so two spellings of a name meet only after Resolve has
 * made them one.
 */
#include "platform/MemoryStoreFiles.h"

#include "platform/FileSystem.h"

namespace platform {

namespace {

class HeldAtOnce final : public StoreFiles::Hold {
public:
    // Returned by reference, so the empty text has to be a member that lives as long as the hold.
    const std::string &GetError() const override { return none_; }

private:
    std::string none_;
};

} // namespace

std::filesystem::path MemoryStoreFiles::Resolve(std::string_view text) {
    std::string path;
    for (const char c : text) {
        if (!IsPathSeparator(c)) {
            path += c;
        } else if (path.empty() || path.back() != '/') {
            path += '/';
        }
    }
    // "a//b/" ends as "a/b", while a lone "/" is kept by the size test.
    if (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

ReadStatus MemoryStoreFiles::Read(const std::filesystem::path &path, size_t maxBytes,
                                  std::string &bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto found = files_.find(path.string());
    if (found == files_.end()) {
        return ReadStatus::missing;
    }
    // A file of exactly maxBytes still passes; when refused or missing, `bytes` is left untouched.
    if (found->second.size() > maxBytes) {
        return ReadStatus::unreadable;
    }
    bytes = found->second;
    return ReadStatus::ok;
}

void MemoryStoreFiles::Write(const std::filesystem::path &path, std::string_view bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    files_[path.string()] = std::string(bytes);
}

bool MemoryStoreFiles::Exists(const std::filesystem::path &path) {
    std::lock_guard<std::mutex> lock(mutex_);
    return files_.count(path.string()) != 0;
}

std::unique_ptr<StoreFiles::Hold> MemoryStoreFiles::HoldForChange(const std::filesystem::path &) {
    // The hold does not take mutex_, so Read and Write can lock it while a hold is alive.
    return std::make_unique<HeldAtOnce>();
}

std::optional<std::string> MemoryStoreFiles::Get(const std::filesystem::path &path) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto found = files_.find(path.string());
    if (found == files_.end()) {
        return std::nullopt;
    }
    return found->second;
}

void MemoryStoreFiles::Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    files_.clear();
}

} // namespace platform

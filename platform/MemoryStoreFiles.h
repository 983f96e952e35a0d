#pragma once
// The settings stores' files kept in memory (StoreFiles.h): a fuzzer puts one in the disk's place
// so that thousands of inputs a second go through the stores' own reading and writing. Names are
// taken as given, either separator and doubled ones allowed, without the disk's search for a
// name's spelling in another case;
// a write replaces the whole file at once, as the disk's atomic write does; every hold is had at
// once, since nothing outside the process sees these files. Thread-safe.

#include "platform/StoreFiles.h"

#include <map>
#include <mutex>
#include <optional>

namespace platform {

class MemoryStoreFiles final : public StoreFiles {
public:
    std::filesystem::path Resolve(std::string_view text) override;
    ReadStatus Read(const std::filesystem::path &path, size_t maxBytes,
                    std::string &bytes) override;
    void Write(const std::filesystem::path &path, std::string_view bytes) override;
    bool Exists(const std::filesystem::path &path) override;
    void MakeFolderFor(const std::filesystem::path &) override {}
    std::unique_ptr<Hold> HoldForChange(const std::filesystem::path &file) override;

    // What a file holds; nothing when there is no such file.
    std::optional<std::string> Get(const std::filesystem::path &path) const;
    // Forgets every file.
    void Clear();

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::string> files_;
};

} // namespace platform

#pragma once
// An in-memory fetcher for chain and reference tests, and a fixture that leaves the chain
// empty and purging off after each test.

#include "framework/core/XPurgeList.h"
#include "framework/media/ResourceChain.h"
#include "framework/media/XMemHandleResourceRef.h"
#include "framework/media/XResourceFetcher.h"
#include "framework/media/XResourceRef.h"
#include "tests/support/TestClock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace restest {

constexpr uint32_t Code(const char (&text)[5]) {
    return static_cast<uint32_t>(static_cast<unsigned char>(text[0])) << 24 |
           static_cast<uint32_t>(static_cast<unsigned char>(text[1])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(text[2])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(text[3]));
}

// A fetcher's count of loads, shared with the references it made: a reference may outlive its
// fetcher (the chain deletes a removed fetcher while handles still hold its references), and its
// loads must then count into memory that is still there.
class LoadCount {
public:
    void Add() { ++*count_; }
    operator int() const { return *count_; }

private:
    std::shared_ptr<int> count_ = std::make_shared<int>(0);
};

// A reference over bytes held in memory; each load copies them and is counted.
class MemoryRef : public XResourceRef {
public:
    MemoryRef(std::string bytes, LoadCount loads) : bytes_(std::move(bytes)), loads_(loads) {}

    bool CanPurge(void *context) const override { return XPurgeable::CanPurge(context); }
    int64_t Purge() override { return XResourceRef::Purge() + static_cast<int64_t>(data_.size()); }
    void MarkLoaded() override {
        XResourceRef::MarkLoaded();
        if (!loaded_) {
            data_ = bytes_;
            loaded_ = true;
            loads_.Add();
        }
    }
    void *GetData() override { return data_.data(); }
    const void *GetData() const override { return data_.data(); }
    int32_t GetSize() const override { return static_cast<int32_t>(bytes_.size()); }
    bool IsLoaded() const override { return loaded_; }
    int32_t FreeData() override {
        if (!loaded_ || IsLocked()) {
            return kNothingFreed;
        }
        loaded_ = false;
        const int32_t freed = static_cast<int32_t>(data_.size());
        data_.clear();
        return freed;
    }

private:
    std::string bytes_;
    std::string data_;
    bool loaded_ = false;
    LoadCount loads_;
};

// A memory-handle reference whose loads copy bytes held in memory, as a file reference's read
// the file.
class StringResourceRef : public XMemHandleResourceRef {
public:
    explicit StringResourceRef(std::string bytes) : bytes_(std::move(bytes)) {
        SetSize(static_cast<int32_t>(bytes_.size()));
    }
    void MarkLoaded() override {
        XMemHandleResourceRef::MarkLoaded();
        if (!HasDataHandle()) {
            auto data = std::make_unique<XMemHandle>(GetSize());
            std::memcpy(data->GetPtr(), bytes_.data(), bytes_.size());
            SetDataHandle(std::move(data));
        }
    }
    using XResourceRef::SetLoadPending;

private:
    std::string bytes_;
};

class MemoryFetcher : public XResourceFetcher {
public:
    explicit MemoryFetcher(std::map<std::pair<uint32_t, int32_t>, std::string> resources = {})
        : XResourceFetcher(Code("Mem ")), resources_(std::move(resources)) {}

    void Put(uint32_t type, int32_t id, std::string bytes) {
        resources_[{type, id}] = std::move(bytes);
    }
    bool HasResource(uint32_t type, int32_t id) override {
        return resources_.count({type, id}) != 0;
    }
    int32_t GetResourceSize(uint32_t type, int32_t id) override {
        if (reportedSize) {
            return *reportedSize;
        }
        return static_cast<int32_t>(resources_.at({type, id}).size());
    }
    void LoadResource(uint32_t type, int32_t id, void *destination) override {
        const std::string &bytes = resources_.at({type, id});
        if (!bytes.empty()) { // an empty resource may come with no destination at all
            std::memcpy(destination, bytes.data(), bytes.size());
        }
    }
    XResourceRef *MakeRef(uint32_t type, int32_t id) override {
        return new MemoryRef(resources_.at({type, id}), loads);
    }
    ~MemoryFetcher() override {
        if (deleted != nullptr) {
            *deleted = true;
        }
    }

    LoadCount loads;
    const int32_t *reportedSize = nullptr;
    bool *deleted = nullptr;

private:
    std::map<std::pair<uint32_t, int32_t>, std::string> resources_;
};

// A fetcher over an archive of the other byte order: it and every reference it makes say so.
class SwappedFetcher : public MemoryFetcher {
public:
    using MemoryFetcher::MemoryFetcher;

    class Ref : public MemoryRef {
    public:
        using MemoryRef::MemoryRef;
        bool IsSwapped() const override { return true; }
    };
    XResourceRef *MakeRef(uint32_t type, int32_t id) override {
        std::string bytes(static_cast<size_t>(GetResourceSize(type, id)), '\0');
        LoadResource(type, id, bytes.data());
        return new Ref(std::move(bytes), loads);
    }
    bool IsSwapped() const override { return true; }
    // Put, for bytes written in the other byte order.
    void PutSwapped(uint32_t type, int32_t id, std::string bytes) {
        Put(type, id, std::move(bytes));
    }
};

class ChainFixture : public ::testing::Test {
protected:
    void TearDown() override {
        ReleaseAllResourceFetchers();
        DisablePurging();
    }

    testsupport::TestClock clock_{1000};
};

} // namespace restest

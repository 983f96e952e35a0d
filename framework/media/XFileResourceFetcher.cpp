/*
 * Serves resources from a folder by turning a type and id into a file name. A type that cannot
 * name a file gives an empty name, which HasResource answers with false and SpecFor with a
 * CResourceException, so sizing, loading and making a reference all throw for it. GetResourceSize
 * remembers its answer, and a LoadResource for the same resource then reads no more than that.
 */
#include "framework/media/XFileResourceFetcher.h"

#include "framework/core/NumberText.h"
#include "framework/core/XFile.h"
#include "framework/media/ResourceChain.h"
#include "framework/media/XFileResourceRef.h"
#include "platform/Exceptions.h"

#include <limits>
#include <string>

namespace {

constexpr uint32_t kFileKind = ('F' << 24) | ('i' << 16) | ('l' << 8) | 'e';

} // namespace

XFileResourceFetcher::XFileResourceFetcher(const XDirSpec &folder)
    : XResourceFetcher(0), folder_(folder) {
    SetKind(kFileKind);
}

XString XFileResourceFetcher::FileName(uint32_t type, int32_t id) {
    const XString extension = ResourceTypeName(type);
    for (uint32_t i = 0; i < extension.GetLength(); ++i) {
        const char c = extension[i];
        if (c == '\0' || c == '/' || c == '\\') {
            return XString();
        }
    }
    return LongToXString(id) + "." + extension;
}

XFileSpec XFileResourceFetcher::SpecFor(uint32_t type, int32_t id) const {
    const XString name = FileName(type, id);
    if (name.IsEmpty()) {
        throw CResourceException("The resource type " + std::to_string(type) +
                                 " names no loose file.");
    }
    return XFileSpec(folder_, name);
}

bool XFileResourceFetcher::HasResource(uint32_t type, int32_t id) {
    const XString name = FileName(type, id);
    // The empty name is ruled out first, so asking about an unusable type is an ordinary no and
    // not an exception.
    return !name.IsEmpty() && XFileSpec::Exists(XFileSpec(folder_, name));
}

int32_t XFileResourceFetcher::GetResourceSize(uint32_t type, int32_t id) {
    const int64_t length = XFile(SpecFor(type, id)).GetLength();
    // Too large to be a resource: a size no caller can use, so the chain asks on.
    const int32_t size =
        length > std::numeric_limits<int32_t>::max() ? -1 : static_cast<int32_t>(length);
    // One resource is remembered at a time, so load a resource before asking for the size of the
    // next.
    sizedKey_ = ZResCacheKey{type, id};
    sizedBytes_ = size;
    return size;
}

void XFileResourceFetcher::LoadResource(uint32_t type, int32_t id, void *destination) {
    XFile file(SpecFor(type, id));
    file.Open(XFile::kRead);
    int64_t length = file.GetLength();
    // Sized at 100 bytes and grown to 120, the file gives 100; shrunk to 80, it gives 80. A
    // remembered -1 sets no limit and leaves the length to the check below.
    if (sizedKey_ == ZResCacheKey{type, id} && sizedBytes_ >= 0 && length > sizedBytes_) {
        length = sizedBytes_;
    }
    if (length > std::numeric_limits<int32_t>::max()) {
        throw CResourceException("The resource file " +
                                 std::string(file.GetSpec().GetPath().CStr()) +
                                 " is larger than a resource may be (2 GB).");
    }
    file.Seek(XFile::kFromStart, 0);
    file.Read(destination, static_cast<int32_t>(length));
}

XResourceRef *XFileResourceFetcher::MakeRef(uint32_t type, int32_t id) {
    return new XFileResourceRef(SpecFor(type, id));
}

XFileResourceFetcher *MakeFileResourceFetcher(const XDirSpec &folder) {
    return new XFileResourceFetcher(folder);
}

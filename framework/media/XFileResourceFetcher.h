#pragma once
// XFileResourceFetcher: a folder of loose resource files, one file per resource, named by the
// id in decimal, a full stop and the type's name ("200001.PCX" for id 200001 of type 'PCX ',
// "-5.TEX" for id -5 of type 'TEX '; see ResourceTypeName). Names are found whatever the case
// of their letters: resource files are named without regard to case.
//
// A type whose name could leave the folder or end the name early (a path separator or a zero
// byte among its characters) names no file: the fetcher has no such resource.

#include "framework/core/XDirSpec.h"
#include "framework/core/XFileSpec.h"
#include "framework/media/XResourceFetcher.h"

#include <cstdint>

class XFileResourceFetcher : public XResourceFetcher {
public:
    explicit XFileResourceFetcher(const XDirSpec &folder);

    bool HasResource(uint32_t type, int32_t id) override;
    // The file's length; a missing file throws CFileException cause 2.
    int32_t GetResourceSize(uint32_t type, int32_t id) override;
    // Reads the file into `destination`: as many bytes as the size last reported for it, so a
    // file that grew in between never overruns the caller's block.
    void LoadResource(uint32_t type, int32_t id, void *destination) override;
    XResourceRef *MakeRef(uint32_t type, int32_t id) override;

    const XDirSpec &GetFolder() const { return folder_; }
    // The file name of a resource; empty for a type that names no file.
    static XString FileName(uint32_t type, int32_t id);

private:
    XFileSpec SpecFor(uint32_t type, int32_t id) const;

    XDirSpec folder_;
    // The size last reported, and for which resource.
    ZResCacheKey sizedKey_{0, 0};
    int32_t sizedBytes_ = -1;
};

// A loose-file fetcher over the folder, with its first reference (for AddResourceFetcher).
XFileResourceFetcher *MakeFileResourceFetcher(const XDirSpec &folder);

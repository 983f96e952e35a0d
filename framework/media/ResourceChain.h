#pragma once
// The resource fetcher chain: every fetcher in use, newest first, and the lookups that walk it.
//
// A request goes along the chain from its head, and the first fetcher that has the resource
// serves it, so a fetcher added later (an activity's archive, a folder of problem files, an
// open resource set) overrides what older ones hold under the same type and id, for as long as
// it stays in the chain. The chain holds one reference of each fetcher in it: adding hands the
// caller's reference over, removing releases it (which disposes of the fetcher unless someone
// else still holds it).
//
// A resource no fetcher has is an error: GetResourceOrFail has the running application show
// it ("Unable to find or load a resource!" with the id and type) and throws CResourceException;
// the size and load lookups throw without a word. Nothing in the chain changes on a failure.
// A resource that is there but damaged is reported by its reader (ReportDamagedResource).
//
// The chain is the process's one chain, used on the main thread only. It also answers the
// resource reader lists (XResourceReaderList.h), which ask it fetcher by fetcher, and copies
// resources for input handle streams made from a type and id; both hooks are installed when the
// first fetcher is added.

#include "framework/core/XMemHandle.h"
#include "framework/core/XString.h"
#include "framework/core/XTextHandle.h"

#include <cstdint>

class XResource;
class XResourceFetcher;
class XResourceRef;

// Inserts the fetcher at the head; the chain takes over the caller's reference.
void AddResourceFetcher(XResourceFetcher *fetcher);
// Puts the fetcher at the tail, where it serves only what no fetcher before it holds; the chain
// takes over the caller's reference.
void AppendResourceFetcher(XResourceFetcher *fetcher);
// Unlinks the occurrence of the fetcher nearest the tail and releases the chain's reference;
// nothing when it is not in the chain.
void RemoveResourceFetcher(XResourceFetcher *fetcher);
int32_t GetResourceFetcherCount();
// The fetcher at `index` from the head, or null outside 0 to count - 1.
XResourceFetcher *GetResourceFetcherAt(int32_t index);
// Takes the fetchers off the tail, oldest first, releasing each, until the chain is empty.
void ReleaseAllResourceFetchers();
// Every fetcher, head first, drops the references only its cache uses.
void ReleaseUnusedResources();

// 1 when some fetcher has the resource, else 0.
int32_t FindResourceInChain(uint32_t type, int32_t id);
// The size from the first fetcher that has the resource and knows its size; CResourceException
// when none does.
int32_t GetResourceSizeInChain(uint32_t type, int32_t id);
// Copies the resource from the first fetcher that has it; CResourceException when none does.
void LoadResourceInChain(uint32_t type, int32_t id, void *destination);
// The reference of the first fetcher that has the resource, cached by that fetcher and not yet
// counted for the caller (who adds itself as a user). Reports and throws CResourceException
// when none has it.
XResourceRef *GetResourceOrFail(uint32_t type, int32_t id);
// A new handle on the resource (the caller deletes it); fails as GetResourceOrFail does.
XResource *NewResource(uint32_t type, int32_t id);
// The bytes of the resource as a string, zero bytes included.
XString ResourceToXString(uint32_t type, int32_t id);
// A copy of the resource's bytes in a new memory handle (what input handle streams made from a
// type and id read).
XMemHandle CopyResourceToHandle(uint32_t type, int32_t id);
// A copy of the resource's bytes for the text parser ('TEX ' tables):
//   XParser parser(new XCScanner(GetResourceHandle('TEX ', 200010)));
XTextHandle GetResourceHandle(uint32_t type, int32_t id);

// The extension of a loose resource file: the registered name of the type, else the first
// three characters of the code ('PCX ' gives "PCX", 'WAVE' gives "WAV").
XString ResourceTypeName(uint32_t type);
void RegisterResourceTypeName(uint32_t type, const char *name);

// The text shown for a resource that no fetcher has.
XString MissingResourceMessage(uint32_t type, int32_t id);

// A resource the chain holds but whose bytes can't be read (a cut or scrambled picture, sound,
// sequence or font): the running application shows the resource message above, once for each
// type and id while the chain holds fetchers, so a picture drawn again and again asks one
// question; `why` goes to the log with it. Nothing without a running application (a tool). The
// caller then goes on as for a missing resource.
void ReportDamagedResource(uint32_t type, int32_t id, const char *why);

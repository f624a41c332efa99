/*
 * Connects web requests to streaming bundle entries through a table of functions. A request
 * creates a stream, feeds it bytes, asks for its state and finally releases it, holding the entry
 * as an opaque handle that each function casts back.
 */
#include "Runtime/Serialization/AssetBundles/WebArchiveStreamHooks.h"

#include "Runtime/Serialization/AssetBundles/StreamingBundleEntry.h"
#include "Runtime/Serialization/WWW/WWW.h"

namespace
{
// The request only ever holds the handle it was given; it is the entry itself.
StreamingBundleEntry* EntryOfStream(WebArchiveStream* stream)
{
    return reinterpret_cast<StreamingBundleEntry*>(stream);
}

WebArchiveStream* CreateBundleStream(const char* url, const Hash128& version, uint32_t crc, bool cached, int priority)
{
    auto* entry = new StreamingBundleEntry(url, version, crc, cached);
    entry->SetPriority(priority);
    // A new entry has a count of 0; this makes it 1, the request's own reference, which the
    // table's last function drops to 0, destroying the entry.
    entry->Retain();
    return reinterpret_cast<WebArchiveStream*>(entry);
}

// The functions are matched to the table's members by position, so their order matters.
const WWWArchiveStreamHooks kBundleStreamHooks {
    &CreateBundleStream,
    [](WebArchiveStream* stream, const uint8_t* bytes, size_t size, bool done)
    { EntryOfStream(stream)->FeedData(bytes, size, done); },
    [](WebArchiveStream* stream) { return EntryOfStream(stream)->IsDone(); },
    [](WebArchiveStream* stream)
    {
        StreamingBundleEntry* entry = EntryOfStream(stream);
        return entry->HasError() ? entry->GetError() : CoreString();
    },
    [](WebArchiveStream* stream) { return EntryOfStream(stream)->GetAnnouncedSize(); },
    [](WebArchiveStream* stream, int priority) { EntryOfStream(stream)->SetPriority(priority); },
    [](WebArchiveStream* stream) { return EntryOfStream(stream)->IsStoredInCache(); },
    [](WebArchiveStream* stream) { EntryOfStream(stream)->WaitUntilDone(); },
    [](WebArchiveStream* stream) { EntryOfStream(stream)->Release(); },
};
} // namespace

void InstallWebArchiveStreamHooks()
{
    SetWWWArchiveStreamHooks(&kBundleStreamHooks);
}

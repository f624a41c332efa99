/*
 * Carries the platform-independent half of a web request: creation through an installed factory,
 * reference counting, error text, and the hand-over of an archive response to a stream reached
 * through a hook table. FeedArchiveStream decides on its first call whether a stream exists; from
 * then on IsDone, IsCached and GetError consult that stream. The hooks must stay installed while a
 * request holds a stream, because those methods call through them unchecked. CallWhenDone polls
 * IsDone from a delayed call that keeps a reference to the request.
 */
#include "Runtime/Serialization/WWW/WWW.h"

#include "Runtime/CoreServices/Strings/RedactUrl.h"
#include "Runtime/CoreServices/Version.h"
#include "Runtime/ObjectModel/Object.h"

#include <cstring>

namespace
{
WWW::Creator gWWWCreator = nullptr;
// Stored as a pointer, not copied, so the table must outlive its use.
const WWWArchiveStreamHooks* gWWWArchiveStreamHooks = nullptr;

constexpr size_t kMaxArchiveSignatureLength = 64;

// One waiting caller of CallWhenDone.
struct WWWDelayCall
{
    WWW* request;
    DelayedCallback callback;
    void* userData;
    DelayedCallCleanup cleanup;
};

// Picks one wait by the address of its WWWDelayCall, since several waits on one target share the
// same poll function.
bool WWWDelayCallIs(void* userData, void* predicateData)
{
    return userData == predicateData;
}

void WWWDelayCallCleanup(void* userData)
{
    WWWDelayCall* call = static_cast<WWWDelayCall*>(userData);
    call->request->Release();
    if (call->cleanup != nullptr)
        call->cleanup(call->userData);
    delete call;
}

void WWWDelayCallPoll(Object* target, void* userData)
{
    WWWDelayCall* call = static_cast<WWWDelayCall*>(userData);
    if (!call->request->IsDone())
        return;
    call->callback(target, call->userData);
    // The ID must be the one CallWhenDone scheduled under, 0 for a null target. Nothing may touch
    // call after this, because cancelling runs the clean-up that deletes it.
    if (DelayedCallManager* manager = GetDelayedCallManager())
        manager->CancelDelayedCalls(target != nullptr ? target->GetInstanceID() : InstanceID(0), &WWWDelayCallPoll,
            &WWWDelayCallIs, call);
}
} // namespace

void SetWWWArchiveStreamHooks(const WWWArchiveStreamHooks* hooks)
{
    gWWWArchiveStreamHooks = hooks;
}

bool IsArchiveSignature(const uint8_t* bytes, size_t size)
{
    // At most 65 bytes are searched: 64 characters and their zero. Finding the zero first keeps
    // strcmp inside the buffer, so the eight bytes of "RadirFS" with its zero match, while the
    // seven letters alone do not.
    const size_t limit = size < kMaxArchiveSignatureLength + 1 ? size : kMaxArchiveSignatureLength + 1;
    const void* end = std::memchr(bytes, 0, limit);
    if (end == nullptr)
        return false;
    const char* text = reinterpret_cast<const char*>(bytes);
    for (const char* signature : {"RadirFS", "RadirWeb", "RadirRaw", "RadirArchive"})
    {
        if (std::strcmp(text, signature) == 0)
            return true;
    }
    return false;
}

void WWW::SetCreator(Creator creator)
{
    gWWWCreator = creator;
}

WWWHeaders WWW::PrepareHeaders(const char* url, const WWWHeaders& headers)
{
    WWWHeaders prepared;
    for (const auto& [name, value] : headers)
        prepared[name] = value;
    if (url != nullptr && std::strncmp(url, "http", 4) == 0)
        prepared["X-Radir-Version"] = kRadirVersion;
    return prepared;
}

WWW* WWW::Create(const char* url, const void* postData, int postLength, const WWWHeaders& headers, bool cached,
    const Hash128& version, uint32_t crc)
{
    if (gWWWCreator == nullptr)
        return nullptr;
    const WWWHeaders prepared = PrepareHeaders(url, headers);
    return gWWWCreator(url, postData, postLength, prepared, cached, version, crc);
}

WWW::WWW(bool cached, const Hash128& version, uint32_t crc)
    : m_Cached(cached), m_VersionHash(version), m_CRC(crc)
{
}

WWW::~WWW()
{
    if (WebArchiveStream* stream = m_ArchiveStream.exchange(nullptr))
    {
        if (gWWWArchiveStreamHooks != nullptr)
            gWWWArchiveStreamHooks->release(stream);
    }
}

void WWW::Release()
{
    if (m_RefCount.fetch_sub(1, std::memory_order_seq_cst) == 1)
        delete this;
}

bool WWW::IsDone()
{
    if (WebArchiveStream* stream = GetArchiveStream())
        return gWWWArchiveStreamHooks->isDone(stream);
    return IsTransferDone();
}

CoreString WWW::GetError()
{
    Mutex::ScopedLock lock(m_ErrorLock);
    // A stored error wins, so the stream's text is taken once and kept; storing an empty error
    // lets it be taken again.
    if (m_Error.empty())
    {
        if (WebArchiveStream* stream = GetArchiveStream())
        {
            const CoreString streamError = gWWWArchiveStreamHooks->getError(stream);
            if (!streamError.empty())
            {
                const CoreString url = GetUrl();
                m_Error = streamError;
                m_Error += " URL: ";
                m_Error += RedactUrl(std::string_view(url));
            }
        }
    }
    return m_Error;
}

void WWW::SetError(const CoreString& error)
{
    Mutex::ScopedLock lock(m_ErrorLock);
    m_Error = error;
}

CoreString WWW::GetResponseHeaders()
{
    return CoreString();
}

bool WWW::IsCached()
{
    if (WebArchiveStream* stream = GetArchiveStream())
        return gWWWArchiveStreamHooks->isCached(stream);
    return m_Cached;
}

void WWW::SetThreadPriority(int priority)
{
    // Stored even without a stream, because FeedArchiveStream passes this value on when it creates
    // one.
    m_ThreadPriority.store(priority, std::memory_order_relaxed);
    if (WebArchiveStream* stream = GetArchiveStream())
        gWWWArchiveStreamHooks->setPriority(stream, priority);
}

void WWW::FeedArchiveStream(bool done)
{
    if (!m_ArchiveCheckDone)
    {
        m_ArchiveCheckDone = true;
        LockPartialData();
        const bool isArchive = gWWWArchiveStreamHooks != nullptr && IsArchiveSignature(GetPartialData(), GetPartialSize());
        UnlockPartialData();
        if (isArchive)
        {
            const CoreString url = GetUrl();
            // The release store pairs with the acquire load in GetArchiveStream, so a thread that
            // sees the pointer also sees the stream it points to fully made.
            m_ArchiveStream.store(
                gWWWArchiveStreamHooks->create(url.c_str(), m_VersionHash, m_CRC, m_Cached, GetThreadPriority()),
                std::memory_order_release);
        }
    }
    WebArchiveStream* stream = GetArchiveStream();
    if (stream == nullptr)
        return;
    LockPartialData();
    const size_t size = GetPartialSize();
    // With 100 bytes fed and 250 present, 150 bytes from offset 100 go out. A final call without
    // new bytes still feeds, with size 0, so that the stream learns of the end.
    if (size > m_BytesFed || done)
        gWWWArchiveStreamHooks->feed(stream, GetPartialData() + m_BytesFed, size - m_BytesFed, done);
    m_BytesFed = size;
    UnlockPartialData();
}

uint64_t WWW::GetArchiveStreamSize()
{
    WebArchiveStream* stream = GetArchiveStream();
    return stream != nullptr ? gWWWArchiveStreamHooks->getSize(stream) : 0;
}

void WWW::BlockUntilArchiveStreamDone()
{
    if (WebArchiveStream* stream = GetArchiveStream())
        gWWWArchiveStreamHooks->blockUntilDone(stream);
}

void WWW::CallWhenDone(
    WWW* request, DelayedCallback callback, Object* target, void* userData, DelayedCallCleanup cleanup)
{
    WWWDelayCall* call = new WWWDelayCall {request, callback, userData, cleanup};
    // The reference must be taken before scheduling, which may run the clean-up and its Release at
    // once.
    request->AddRef();
    const InstanceID targetID = target != nullptr ? target->GetInstanceID() : InstanceID(0);
    // Without a delayed-call manager the clean-up runs at once.
    ScheduleDelayedCall(
        &WWWDelayCallPoll, targetID, call, &WWWDelayCallCleanup, kRunDynamicFrameRate | kWaitForNextFrame, 0.0f, -1.0f);
}

DelayedCallback WWW::GetCallWhenDoneCallback()
{
    return &WWWDelayCallPoll;
}

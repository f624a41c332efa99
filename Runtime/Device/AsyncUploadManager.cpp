/*
 * Streams texture data from files to the graphics device in stages. Submit queues a request,
 * StartReads reserves ring space and issues the file read, PollReadSlots converts finished data
 * where needed and queues it as ready, and Process uploads it within a time slice. Finish then
 * returns the ring space, raises the request's completion counter and puts the request back in the
 * pool. The counts of issued and completed requests decide when the ring may be replaced, because
 * requests in flight point into it.
 */
#include "Runtime/Device/AsyncUploadManager.h"

#include "Platform/System/MonotonicClock.h"
#include "Runtime/CoreServices/Jobs/JobSystem.h"
#include "Runtime/CoreServices/Logging/Console.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/CoreServices/Threads/AtomicQueue.h"
#include "Runtime/CoreServices/Threads/AtomicStack.h"
#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Image/Decoders/TextureDecompression.h"
#include "Runtime/Image/Image.h"
#include "Runtime/Image/ImageReference.h"
#include "Runtime/Image/TextureFormat.h"
#include "Runtime/ObjectModel/ClassIDs.h"
#include "Runtime/ObjectModel/Object.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Serialization/AsyncReadManager.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace
{
constexpr int kInitialPoolSize = 32;
// The largest ring: a power of two a 32-bit size still holds.
constexpr uint64_t kMaxRingCapacity = uint64_t(1) << 30;

AsyncUploadManager* s_AsyncUploadManager = nullptr;
// Where an upload routine is null, Upload calls the device directly; without a start routine,
// TryStartAsyncUpload answers false.
AsyncUploadTextureRoutines s_TextureRoutines;

void CreateAsyncUploadManager(void*)
{
    if (s_AsyncUploadManager == nullptr)
        s_AsyncUploadManager = new (AllocateForNew(sizeof(AsyncUploadManager), kMemDefault,
            alignof(AsyncUploadManager), __FILE__, __LINE__)) AsyncUploadManager();
}

void DestroyAsyncUploadManager(void*)
{
    if (s_AsyncUploadManager == nullptr)
        return;
    s_AsyncUploadManager->~AsyncUploadManager();
    FreeLabeled(s_AsyncUploadManager, kMemDefault);
    s_AsyncUploadManager = nullptr;
}

const StartupShutdownRegistration gAsyncUploadRegistration(&CreateAsyncUploadManager, &DestroyAsyncUploadManager, 0);

// Sizes 0 and 1 give 1, and 5 gives 8. The ring size passed in stays within kMaxRingCapacity, so
// the cast loses no bits.
uint32_t NextPowerOfTwo(uint64_t size)
{
    uint64_t capacity = 1;
    while (capacity < size)
        capacity <<= 1;
    return uint32_t(capacity);
}

// Works for queue nodes and for the poolLink inside a request alike, since both keep the request
// in data[0].
AsyncUploadRequest* RequestOfNode(AtomicNode* node)
{
    return static_cast<AsyncUploadRequest*>(node->data[0]);
}

// Negative sizes and counts are taken as 0. One extra pixel is added behind the data: 6 images of
// 100 bytes at 4 bytes per pixel take 604 bytes.
uint64_t ImageBytes(int32_t imageSize, int32_t imageCount, int32_t format)
{
    return uint64_t(std::max(imageSize, 0)) * uint64_t(std::max(imageCount, 0))
        + uint64_t(std::max(GetBytesPerPixel(format), 0));
}

// One mip level of the request's file data into one conversion output, the way the texture
// code builds its upload copies: the scaled output (0) resampled bilinearly, the unscaled one (1)
// copied into its corner with the edges repeated, or as whole blocks when both are the same
// compressed format. Compressed data is decompressed to RGBA32 first.
void ConvertLevel(const AsyncUploadRequest& request, const uint8_t* source, int width, int height, int outputIndex,
    uint8_t* destination, int outputWidth, int outputHeight)
{
    const AsyncUploadImage& output = request.conversionOutputs[outputIndex];
    const int format = request.format;
    const bool compressed = IsCompressedTextureFormat(format);
    const size_t sourceBytes = size_t(CalculateImageSize(width, height, format));
    if (outputIndex == 1 && compressed && output.format == format)
    {
        CopyCompressedBlocks(format, source, width, height, destination, outputWidth, outputHeight, true);
        return;
    }
    ImageReference to(outputWidth, outputHeight, GetRowBytes(outputWidth, output.format), output.format, destination);
    Image decoded;
    ImageReference from;
    if (compressed)
    {
        // Both sides are rounded up to a multiple of four, so a 5 by 2 level is decoded into 8 by
        // 4. The sub-image below cuts it back to the real size, which keeps the padding out of the
        // resampling.
        decoded.ReformatImage((width + 3) & ~3, (height + 3) & ~3, kTexFormatRGBA32);
        if (!DecompressTextureImageToRGBA32(
                format, width, height, source, sourceBytes, decoded.GetWidth(), decoded.GetHeight(), decoded.GetImageData()))
            return;
        from = decoded.GetSubImage(0, 0, width, height);
    }
    else
        from = ImageReference(width, height, GetRowBytes(width, format), format, const_cast<uint8_t*>(source));
    if (outputIndex == 0)
        to.BlitImage(from, kBlitModeBilinear);
    else
    {
        to.BlitImage(from, kBlitModeCopy);
        PadImageEdges(to, std::min(width, outputWidth), std::min(height, outputHeight));
    }
}
} // namespace

void SetAsyncUploadTextureRoutines(const AsyncUploadTextureRoutines& routines)
{
    s_TextureRoutines = routines;
}

// The anisotropy level is clamped into bits 8 to 13, while the filter mode (bits 22 to 24) and
// wrap mode (bits 25 and 26) are masked. Filter 1, wrap 1 and level 4 give 0x02400400.
// UnpackAsyncUploadSampler uses the same shifts, so change both together.
uint32_t PackAsyncUploadSampler(int filterMode, int wrapMode, int anisoLevel)
{
    return (uint32_t(std::clamp(anisoLevel, 0, 63)) << 8) | (uint32_t(filterMode & 7) << 22)
        | (uint32_t(wrapMode & 3) << 25);
}

GfxSamplerSettings UnpackAsyncUploadSampler(const AsyncUploadRequest& request)
{
    GfxSamplerSettings settings;
    settings.anisoLevel = int((request.flags >> 8) & 63);
    settings.filterMode = int((request.flags >> 22) & 7);
    settings.wrapMode = int((request.flags >> 25) & 3);
    settings.hasMipMap = (request.flags & kAsyncUploadHasMipMaps) != 0;
    settings.colorSpace = request.GetColorSpaceBits();
    settings.mipBias = request.mipBias;
    return settings;
}

AsyncUploadManager::AsyncUploadManager()
    : m_Incoming(CreateAtomicQueue())
    , m_Ready(CreateAtomicQueue())
    , m_NodePool(CreateAtomicStack())
    , m_RequestPool(CreateAtomicStack())
{
    // Fills both pools in advance; AcquireNode and AcquireRequest allocate more when a pool runs
    // empty.
    for (int i = 0; i < kInitialPoolSize; ++i)
    {
        ReleaseNode(static_cast<AtomicNode*>(RADIR_MALLOC_ALIGNED(kMemThread, sizeof(AtomicNode), 16)));
        AsyncUploadRequest* request = new (AllocateForNew(sizeof(AsyncUploadRequest), kMemGfxDevice,
            alignof(AsyncUploadRequest), __FILE__, __LINE__)) AsyncUploadRequest();
        ReleaseRequest(request);
    }
}

// Requests found in the slots, the queues and m_Pending first go back to the pool, so that one
// loop can then free them all. The pools are emptied before their stacks are destroyed, and the
// ring goes last because reads and conversions work in its memory.
AsyncUploadManager::~AsyncUploadManager()
{
    // Reads still in flight land in the ring: wait for them before it goes.
    for (AsyncReadCommand& slot : m_Slots)
        if (slot.GetStatus() == AsyncReadCommand::kStatusQueued && GetAsyncReadManager() != nullptr)
            AsyncReadWaitDone(slot);
    // Submitted requests belong to the queue: back to the pool, freed below with it.
    for (AsyncUploadRequest*& request : m_SlotRequests)
        if (request != nullptr)
        {
            WaitForJobHandle(request->conversionJob);
            ReleaseRequest(request);
            request = nullptr;
        }
    for (AtomicQueue* queue : {m_Ready, m_Incoming})
        while (AtomicNode* node = queue->Dequeue())
        {
            AsyncUploadRequest* request = RequestOfNode(node);
            if (!request->conversionJob.IsEmpty())
                WaitForJobHandle(request->conversionJob);
            ReleaseRequest(request);
            ReleaseNode(node);
        }
    if (m_Pending != nullptr)
        ReleaseRequest(m_Pending);
    while (AtomicNode* node = m_NodePool->Pop())
        RADIR_FREE(kMemThread, node);
    // A request handed out and never submitted is its owner's to lose; pooled ones are freed.
    while (AtomicNode* node = m_RequestPool->Pop())
    {
        // The popped node is the poolLink inside the request, so it is freed with the request and
        // not as a separate node.
        AsyncUploadRequest* request = RequestOfNode(node);
        request->~AsyncUploadRequest();
        FreeLabeled(request, kMemGfxDevice);
    }
    DestroyAtomicQueue(m_Ready);
    DestroyAtomicQueue(m_Incoming);
    DestroyAtomicStack(m_NodePool);
    DestroyAtomicStack(m_RequestPool);
    delete m_Ring;
}

AtomicNode* AsyncUploadManager::AcquireNode()
{
    AtomicNode* node = m_NodePool->Pop();
    if (node == nullptr)
        node = static_cast<AtomicNode*>(RADIR_MALLOC_ALIGNED(kMemThread, sizeof(AtomicNode), 16));
    // A pooled node still carries the link and data of its last use.
    node->next = nullptr;
    node->data[0] = node->data[1] = node->data[2] = nullptr;
    return node;
}

void AsyncUploadManager::ReleaseNode(AtomicNode* node)
{
    m_NodePool->Push(node);
}

AsyncUploadRequest* AsyncUploadManager::AcquireRequest()
{
    AtomicNode* node = m_RequestPool->Pop();
    AsyncUploadRequest* request = node != nullptr ? RequestOfNode(node)
                                                  : new (AllocateForNew(sizeof(AsyncUploadRequest), kMemGfxDevice,
                                                        alignof(AsyncUploadRequest), __FILE__, __LINE__))
                                                        AsyncUploadRequest();
    // Only a counter at 0 is changed. A reused request keeps its count: if the first use was
    // submitted at 1 and finished at 2, the next use starts from 2 and the old value 1 still reads
    // as done.
    uint32_t expected = 0;
    request->completionCounter.compare_exchange_strong(expected, 1);
    return request;
}

// Clears pointers, strings and per-run state but leaves the completion counter alone, because
// holders of an earlier counter value still compare against it. Sizes, flags and texture ids are
// not reset either, so the next user must fill them in.
void AsyncUploadManager::ReleaseRequest(AsyncUploadRequest* request)
{
    request->texture = nullptr;
    request->convertedBuffer = nullptr;
    request->readBuffer = nullptr;
    request->filePath.clear();
    request->name.clear();
    request->conversionStarted = false;
    request->conversionJob = JobWaitHandle {};
    request->reservationSize = 0;
    request->reservationSlot = -1;
    // The link is part of the request, so pooling needs no node from m_NodePool.
    request->poolLink.data[0] = request;
    m_RequestPool->Push(&request->poolLink);
}

uint32_t AsyncUploadManager::Submit(AsyncUploadRequest* request)
{
    // Read before the request is queued. Once it is in the queue it may finish at any time, and a
    // counter read after that would already hold the finished value, so the caller would wait for
    // a change that has happened.
    const uint32_t counter = request->completionCounter.load(std::memory_order_acquire);
    AtomicNode* node = AcquireNode();
    node->data[0] = request;
    m_Incoming->Enqueue(node);
    m_Submitted.fetch_add(1, std::memory_order_acq_rel);
    return counter;
}

// Finished reads are collected first, so they can be uploaded in the same call. Uploads come
// before AdjustRing and StartReads because they give back the ring space those two need. With a
// time slice of 0 nothing is uploaded, but reads are still collected and started.
void AsyncUploadManager::Process(GfxDevice& device, int timeSliceMs, int bufferSizeMB)
{
    const double start = GetMonotonicSeconds();
    PollReadSlots();
    // An upload that starts inside the slice runs to its end.
    while (GetMonotonicSeconds() - start < double(timeSliceMs) / 1000.0)
    {
        AtomicNode* node = m_Ready->Dequeue();
        if (node == nullptr)
            break;
        AsyncUploadRequest& request = *RequestOfNode(node);
        // The request has been taken out of the node, so the node can be reused at once.
        ReleaseNode(node);
        if (!request.conversionJob.IsEmpty())
            WaitForJobHandle(request.conversionJob);
        // The result only decides whether an error is logged. A failed upload goes through Finish
        // as well, or its ring space would stay taken and its waiter would never see the counter
        // change.
        const bool uploaded = Upload(device, request);
        // Freed only after Upload, which prefers this buffer to the read buffer. The read buffer
        // is ring memory and goes back through the reservation instead.
        if (request.convertedBuffer != nullptr)
            RADIR_FREE(kMemTempJobAlloc, request.convertedBuffer);
        request.convertedBuffer = nullptr;
        if (!uploaded)
            RADIR_LOG_ERROR("AsyncResourceUpload failed.");
        if (!request.name.empty())
            device.SetTextureName(request.textureID, request.name.c_str());
        Finish(request);
    }
    AdjustRing(bufferSizeMB);
    StartReads();
}

// Handles dimensions 2 and 4; any other value uploads nothing and returns false.
bool AsyncUploadManager::Upload(GfxDevice& device, AsyncUploadRequest& request)
{
    const uint32_t flags = request.flags;
    const int mipCount = request.GetMipCount();
    const int colorSpace = request.GetColorSpaceBits();
    const int usageKind = request.GetUsageKind();
    const GfxSamplerSettings sampler = UnpackAsyncUploadSampler(request);
    auto upload2D = [&](int32_t textureID, const uint8_t* data, size_t size, int width, int height, int format)
    {
        // The device call reports no result, so the comma expression makes the fallback count as
        // success.
        const bool done = s_TextureRoutines.uploadTexture2D != nullptr
            ? s_TextureRoutines.uploadTexture2D(device, textureID, data, size, width, height, mipCount, format,
                request.uploadFlags, usageKind, colorSpace)
            : (device.UploadTexture2D(textureID, 2, data, size, width, height, format, mipCount, request.uploadFlags,
                   colorSpace),
                true);
        device.SetTextureParams(textureID, 2, sampler);
        return done;
    };

    switch (request.GetDimension())
    {
    case 2:
    {
        bool done = true;
        if ((flags & kAsyncUploadNeedsConversion) == 0)
        {
            const uint8_t* data = request.convertedBuffer != nullptr ? request.convertedBuffer : request.readBuffer;
            // An image count of 0 is uploaded as one image.
            const size_t size = size_t(request.imageSize) * size_t(std::max(request.imageCount, 1));
            done = upload2D(request.textureID, data, size, request.width, request.height, request.format);
            // The upload stands to the left of "&& done" so that the second texture is still
            // uploaded when the first one failed.
            if ((flags & kAsyncUploadSecondaryTexture) != 0)
                done = upload2D(request.secondaryTextureID, data, size, request.width, request.height, request.format)
                    && done;
            return done;
        }
        // With the second-output-only usage ConversionJob never fills output 0, so the main
        // texture has to take output 1.
        const AsyncUploadImage& main
            = request.conversionOutputs[usageKind == kAsyncUploadUsageSecondOutputOnly ? 1 : 0];
        done = upload2D(request.textureID, main.data, size_t(main.imageSize) * size_t(std::max(main.imageCount, 1)),
            main.width, main.height, main.format);
        if ((flags & kAsyncUploadSecondaryTexture) != 0)
        {
            const AsyncUploadImage& second = request.conversionOutputs[1];
            done = upload2D(request.secondaryTextureID, second.data,
                       size_t(second.imageSize) * size_t(std::max(second.imageCount, 1)), second.width, second.height,
                       second.format)
                && done;
        }
        return done;
    }
    case 4:
    {
        // Cubemaps use the converted buffer or the file data as it was read; the conversion
        // outputs play no part here.
        const uint8_t* data = request.convertedBuffer != nullptr ? request.convertedBuffer : request.readBuffer;
        const size_t size = size_t(request.imageSize) * size_t(std::max(request.imageCount, 1));
        bool done = true;
        if (s_TextureRoutines.uploadCubemap != nullptr)
            done = s_TextureRoutines.uploadCubemap(device, request.textureID, data, size,
                size_t(request.faceDataSize), request.faceSize, mipCount, request.format, request.uploadFlags,
                colorSpace);
        else
            device.UploadTextureCube(request.textureID, data, size, size_t(request.faceDataSize), request.faceSize,
                request.format, mipCount, request.uploadFlags, colorSpace);
        device.SetTextureParams(request.textureID, 4, sampler);
        return done;
    }
    default: return false;
    }
}

// The order matters: the counter is raised after the ring space is returned, and the request goes
// to the pool last, because from then on it can be handed out again. The reference must not be
// used after this call.
void AsyncUploadManager::Finish(AsyncUploadRequest& request)
{
    ReleaseReservation(request);
    ++m_Completed;
    request.completionCounter.fetch_add(1, std::memory_order_acq_rel);
    ReleaseRequest(&request);
}

// Ring space is returned oldest first, whatever order the requests finish in. With reservations A,
// B and C, finishing B only marks it; finishing A then releases A and B together, and C stays. A
// request that never got space has slot -1 and is skipped.
void AsyncUploadManager::ReleaseReservation(AsyncUploadRequest& request)
{
    if (request.reservationSlot < 0)
        return;
    m_Reservations[request.reservationSlot].done = true;
    request.reservationSlot = -1;
    while (m_ReservationCount > 0 && m_Reservations[m_ReservationHead].done)
    {
        if (m_Ring != nullptr)
            m_Ring->Release(m_Reservations[m_ReservationHead].size);
        m_ReservationHead = (m_ReservationHead + 1) % kReadSlotCount;
        --m_ReservationCount;
    }
}

// Fills the conversion outputs from the read buffer, either on a worker or directly inside
// PollReadSlots. It writes only to ring memory reserved for this request, so the reservation must
// last until the job has ended.
void AsyncUploadManager::ConversionJob(void* data)
{
    AsyncUploadRequest& request = *static_cast<AsyncUploadRequest*>(data);
    if (request.width <= 0 || request.height <= 0)
        return;
    const int mipCount = std::max(request.GetMipCount(), 1);
    const bool firstOutput = request.GetUsageKind() != kAsyncUploadUsageSecondOutputOnly;
    for (int image = 0; image < std::max(request.imageCount, 1); ++image)
    {
        const uint8_t* source = request.readBuffer + size_t(image) * size_t(request.imageSize);
        // Source and outputs advance separately, since their sizes and formats can differ. Each
        // image starts at a multiple of its own image size, with its mip levels packed one after
        // another.
        size_t outputOffsets[2] = {size_t(image) * size_t(request.conversionOutputs[0].imageSize),
            size_t(image) * size_t(request.conversionOutputs[1].imageSize)};
        for (int level = 0; level < mipCount; ++level)
        {
            // Sides stop at 1: an 8 by 2 image has the levels 8x2, 4x1, 2x1 and 1x1.
            const int width = std::max(1, request.width >> level);
            const int height = std::max(1, request.height >> level);
            for (int index = firstOutput ? 0 : 1; index < 2; ++index)
            {
                const AsyncUploadImage& output = request.conversionOutputs[index];
                const int outputWidth = std::max(1, output.width >> level);
                const int outputHeight = std::max(1, output.height >> level);
                ConvertLevel(
                    request, source, width, height, index, output.data + outputOffsets[index], outputWidth, outputHeight);
                outputOffsets[index] += size_t(CalculateImageSize(outputWidth, outputHeight, output.format));
            }
            source += size_t(CalculateImageSize(width, height, request.format));
        }
    }
}

// Visits the slots in the order their reads were issued and stops at the first one that is idle,
// still reading or still converting. A later read that is already done waits behind it, so
// requests become ready in issue order.
void AsyncUploadManager::PollReadSlots()
{
    for (int i = 0; i < kReadSlotCount; ++i)
    {
        AsyncReadCommand& slot = m_Slots[m_PollIndex];
        AsyncUploadRequest* request = m_SlotRequests[m_PollIndex];
        const int32_t status = slot.GetStatus();
        if (status == AsyncReadCommand::kStatusDone)
        {
            if ((request->flags & kAsyncUploadNeedsConversion) != 0)
            {
                // The slot is visited again on later calls while its job runs; this flag keeps the
                // conversion from being started twice.
                if (!request->conversionStarted)
                {
                    request->conversionStarted = true;
                    if (GetJobQueueWorkerThreadCount() > 0)
                        ScheduleJob(request->conversionJob, &ConversionJob, request);
                    else
                        ConversionJob(request);
                }
                // A conversion run directly leaves the handle empty, so its request moves on in
                // the same pass.
                if (!request->conversionJob.IsEmpty() && !IsJobWaitHandleComplete(request->conversionJob))
                    return;
            }
            AtomicNode* node = AcquireNode();
            node->data[0] = request;
            m_Ready->Enqueue(node);
        }
        else if (status == AsyncReadCommand::kStatusFailed)
        {
            PrintToConsole(
                "async texture load: failed to load %s from %s\n", request->name.c_str(), request->filePath.c_str());
            // A failed read also raises the completion counter, so a waiter sees it as done and
            // has to find out in another way whether the texture was filled.
            Finish(*request);
        }
        else
            return;
        // Makes the slot available to StartReads again; the request has already moved on to
        // m_Ready or back to the pool.
        __atomic_store_n(&slot.status, int32_t(AsyncReadCommand::kStatusIdle), __ATOMIC_RELEASE);
        m_SlotRequests[m_PollIndex] = nullptr;
        m_PollIndex = (m_PollIndex + 1) % kReadSlotCount;
    }
}

// Replaces or drops the ring only while no issued request is unfinished, since read buffers and
// conversion outputs point into it.
void AsyncUploadManager::AdjustRing(int bufferSizeMB)
{
    if (m_Issued != m_Completed)
        return;
    int32_t idle = m_Issued;
    // Succeeds only if every submitted request has also been issued and completed; the counts then
    // restart at 0 and the ring is freed. A Submit that gets in first makes the exchange fail, and
    // the ring is kept or enlarged for it.
    if (m_Submitted.compare_exchange_strong(idle, 0, std::memory_order_acq_rel))
    {
        delete m_Ring;
        m_Ring = nullptr;
        m_RingSize = m_WantedSize = 0;
        m_Issued = m_Completed = 0;
        return;
    }
    // The product is formed in 64 bits so that a large setting cannot overflow before the clamp: 4
    // MB gives 4194304. Taking the maximum keeps a larger size that StartReads asked for.
    m_WantedSize = std::max(int32_t(std::clamp(int64_t(bufferSizeMB) * 1048576, int64_t(0), int64_t(kMaxRingCapacity))),
        m_WantedSize);
    if (m_WantedSize > m_RingSize)
    {
        delete m_Ring;
        m_RingSize = m_WantedSize;
        m_PeakSize = std::max(m_PeakSize, m_RingSize);
        // Only the capacity is rounded up: a 3 MB setting keeps m_RingSize at 3145728 and builds a
        // ring of 4194304 bytes.
        m_Ring = new AsyncUploadRing(NextPowerOfTwo(uint64_t(m_RingSize)));
    }
}

// Must add up the same parts that StartReads lays out in the block, or the outputs would run past
// the reservation. The total is rounded up to a multiple of 4, so 605 becomes 608.
uint64_t AsyncUploadManager::ReservationBytes(const AsyncUploadRequest& request)
{
    uint64_t bytes = ImageBytes(request.imageSize, request.imageCount, request.format);
    if ((request.flags & kAsyncUploadNeedsConversion) != 0)
        for (const AsyncUploadImage& output : request.conversionOutputs)
            bytes += ImageBytes(output.imageSize, output.imageCount, output.format);
    return (bytes + 3) & ~uint64_t(3);
}

AsyncUploadRequest* AsyncUploadManager::NextRequestToRead()
{
    // The request that found no room last time goes first, which keeps requests in submission
    // order.
    if (m_Pending != nullptr)
        return m_Pending;
    AtomicNode* node = m_Incoming->Dequeue();
    if (node == nullptr)
        return nullptr;
    AsyncUploadRequest* request = RequestOfNode(node);
    ReleaseNode(node);
    return request;
}

void AsyncUploadManager::StartReads()
{
    while (AsyncUploadRequest* request = NextRequestToRead())
    {
        // Cleared because the request is now in hand; it is stored again below if it still has to
        // wait.
        m_Pending = nullptr;
        const uint64_t reservation = ReservationBytes(*request);
        if (reservation > kMaxRingCapacity / 2)
        {
            // No ring could hold it: sizes this large come only from corrupt data.
            RADIR_LOG_ERROR("AsyncResourceUpload failed.");
            // Counted as issued although no read starts, because Finish counts it as completed and
            // AdjustRing needs the two counts to match.
            ++m_Issued;
            Finish(*request);
            continue;
        }
        // Without a ring (a 0 MB setting) the request still says how large one must be.
        if (reservation >= uint64_t(m_RingSize))
            m_WantedSize = int32_t(reservation);
        AsyncReadCommand& slot = m_Slots[m_IssueIndex];
        uint8_t* block = m_Ring != nullptr && slot.GetStatus() == AsyncReadCommand::kStatusIdle
            ? m_Ring->Allocate(uint32_t(reservation))
            : nullptr;
        if (block == nullptr)
        {
            // Waits for a free slot, for ring space or for a larger ring, and is tried again on
            // the next Process. Returning here keeps smaller requests behind it from overtaking.
            m_Pending = request;
            return;
        }
        const int32_t reservationSlot = (m_ReservationHead + m_ReservationCount) % kReadSlotCount;
        m_Reservations[reservationSlot] = Reservation {uint32_t(reservation), false};
        ++m_ReservationCount;
        request->reservationSlot = reservationSlot;
        request->reservationSize = int32_t(reservation);
        request->readBuffer = block;
        // Only the real image bytes are read from the file; the extra pixel that ImageBytes adds
        // is left out.
        const uint64_t fileBytes = uint64_t(std::max(request->imageSize, 0)) * uint64_t(std::max(request->imageCount, 0));
        if ((request->flags & kAsyncUploadNeedsConversion) != 0)
        {
            // The block holds the file data, then output 0, then output 1, each followed by its
            // extra pixel. With 100 bytes of file data at 4 bytes per pixel, output 0 starts at
            // byte 104.
            uint8_t* output = block + ImageBytes(request->imageSize, request->imageCount, request->format);
            for (AsyncUploadImage& image : request->conversionOutputs)
            {
                image.data = output;
                output += ImageBytes(image.imageSize, image.imageCount, image.format);
            }
        }
        slot.filePath = request->filePath;
        slot.destination = block;
        slot.byteCount = fileBytes;
        // Going through uint32_t stops a negative offset from being sign-extended: -2147483648
        // becomes 2147483648.
        slot.fileOffset = uint64_t(uint32_t(request->fileOffset));
        slot.kind = AsyncReadCommand::kKindRead;
        m_SlotRequests[m_IssueIndex] = request;
        // Comes after the slot is completely filled in, since the read may begin as soon as it is
        // requested.
        AsyncReadRequest(slot);
        ++m_Issued;
        m_IssueIndex = (m_IssueIndex + 1) % kReadSlotCount;
    }
}

AsyncUploadManager* GetAsyncUploadManager()
{
    return s_AsyncUploadManager;
}

// Returns null while no manager exists, so callers must check before they fill the request in.
AsyncUploadRequest* AcquireAsyncUploadRequest()
{
    return s_AsyncUploadManager != nullptr ? s_AsyncUploadManager->AcquireRequest() : nullptr;
}

// Needs a live manager and a request from AcquireAsyncUploadRequest. Keep the returned counter for
// IsAsyncUploadDone.
uint32_t SubmitAsyncUploadRequest(AsyncUploadRequest* request)
{
    return s_AsyncUploadManager->Submit(request);
}

// Done means that the counter has moved from the submitted value, after success or failure alike.
// Testing for a difference also holds when the counter wraps or the request has been reused. A
// null request counts as done.
bool IsAsyncUploadDone(const AsyncUploadRequest* request, uint32_t counter)
{
    return request == nullptr || request->completionCounter.load(std::memory_order_acquire) != counter;
}

// When no start routine is set or the object is not a 2D texture, returns false and leaves request
// and counter untouched.
bool TryStartAsyncUpload(Object& object, AsyncUploadRequest*& request, uint32_t& counter)
{
    if (s_TextureRoutines.startAsyncUpload == nullptr
        || !Object::IsDerivedFromClassID(object.GetClassID(), kTexture2DClassID))
        return false;
    return s_TextureRoutines.startAsyncUpload(object, request, counter);
}

// Goes through the graphics device instead of calling the manager directly, and does nothing while
// there is no device.
void ProcessAsyncUploadsFromQualitySettings(int timeSliceMs, int bufferSizeMB)
{
    if (HasGfxDevice())
        GetGfxDevice()->ProcessAsyncUploads(timeSliceMs, bufferSizeMB);
}

void ProcessAsyncUploadsWithCurrentQuality()
{
    const QualitySettings* quality = GetQualitySettingsPtr();
    if (quality == nullptr)
        return;
    const QualitySetting& current = quality->GetCurrent();
    ProcessAsyncUploadsFromQualitySettings(current.asyncUploadTimeSlice, current.asyncUploadBufferSize);
}

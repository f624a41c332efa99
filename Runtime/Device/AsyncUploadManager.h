#pragma once

#include "Runtime/Device/AsyncUploadRequest.h"
#include "Runtime/Device/AsyncUploadRing.h"
#include "Runtime/Serialization/AsyncReadCommand.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

class AtomicQueue;
class AtomicStack;
class GfxDevice;
class Object;

// What the queue needs of the texture code above the device. A missing upload routine hands the
// data straight to the device (no quality-limit skipping); a missing starter starts nothing.
struct AsyncUploadTextureRoutines
{
    bool (*uploadTexture2D)(GfxDevice& device, int32_t textureID, const uint8_t* data, size_t size, int width,
        int height, int mipCount, int format, uint32_t uploadFlags, int usageKind, int colorSpace)
        = nullptr;
    bool (*uploadCubemap)(GfxDevice& device, int32_t textureID, const uint8_t* data, size_t size,
        size_t faceDataSize, int faceSize, int mipCount, int format, uint32_t uploadFlags, int colorSpace)
        = nullptr;
    // A Texture2D's own start: fills a request from its file data and submits it.
    bool (*startAsyncUpload)(Object& texture, AsyncUploadRequest*& request, uint32_t& counter) = nullptr;
};
void SetAsyncUploadTextureRoutines(const AsyncUploadTextureRoutines& routines);

// Streams texture data to the GPU without stalling a frame: requests are read on the
// asynchronous read thread into one ring buffer, converted on job workers when the GPU cannot
// take the file's format, and uploaded on the main thread within each frame's time slice.
//
// Threads: submission (incoming queue, pools, `submitted`) from any thread, lock-free; all the
// rest on the main thread inside Process. The read thread writes only the slots' status and the
// ring block it was given; conversion jobs only their request's reservation.
class AsyncUploadManager
{
public:
    static constexpr int kReadSlotCount = 32;

    AsyncUploadManager();
    ~AsyncUploadManager();
    AsyncUploadManager(const AsyncUploadManager&) = delete;
    AsyncUploadManager& operator=(const AsyncUploadManager&) = delete;

    AsyncUploadRequest* AcquireRequest();
    // Queues the request; returns its completion counter at this moment.
    uint32_t Submit(AsyncUploadRequest* request);
    // One frame's work: poll reads, upload within the slice, fit the ring, start reads.
    void Process(GfxDevice& device, int timeSliceMs, int bufferSizeMB);

    int GetIssued() const { return m_Issued; }
    int GetCompleted() const { return m_Completed; }
    int GetSubmitted() const { return m_Submitted.load(std::memory_order_acquire); }
    int GetRingSize() const { return m_RingSize; }
    int GetWantedSize() const { return m_WantedSize; }
    int GetPeakSize() const { return m_PeakSize; }
    const AsyncUploadRing* GetRing() const { return m_Ring; }

private:
    // Reservations in ring order, so the ring gets them back in that order even when a failed
    // read finishes before the uploads ahead of it.
    struct Reservation
    {
        uint32_t size;
        bool done;
    };

    AtomicNode* AcquireNode();
    void ReleaseNode(AtomicNode* node);
    void ReleaseRequest(AsyncUploadRequest* request);
    void PollReadSlots();
    bool Upload(GfxDevice& device, AsyncUploadRequest& request);
    void Finish(AsyncUploadRequest& request);
    void ReleaseReservation(AsyncUploadRequest& request);
    void AdjustRing(int bufferSizeMB);
    void StartReads();
    AsyncUploadRequest* NextRequestToRead();
    static uint64_t ReservationBytes(const AsyncUploadRequest& request);
    static void ConversionJob(void* request);

    int32_t m_Issued = 0;
    int32_t m_Completed = 0;
    std::atomic<int32_t> m_Submitted {0};
    int32_t m_RingSize = 0;
    int32_t m_WantedSize = 0;
    int32_t m_PollIndex = 0;
    int32_t m_IssueIndex = 0;
    int32_t m_PeakSize = 0;
    AtomicQueue* m_Incoming = nullptr;
    AtomicQueue* m_Ready = nullptr;
    AsyncUploadRequest* m_Pending = nullptr;
    AsyncReadCommand m_Slots[kReadSlotCount];
    AsyncUploadRequest* m_SlotRequests[kReadSlotCount] = {};
    AsyncUploadRing* m_Ring = nullptr;
    AtomicStack* m_NodePool = nullptr;
    AtomicStack* m_RequestPool = nullptr;
    Reservation m_Reservations[kReadSlotCount] = {};
    int32_t m_ReservationHead = 0;
    int32_t m_ReservationCount = 0;
};

// The one manager, made at engine start-up and destroyed at shut-down; null outside that span.
AsyncUploadManager* GetAsyncUploadManager();
AsyncUploadRequest* AcquireAsyncUploadRequest();
// Submits and returns the request's counter; the texture code keeps both.
uint32_t SubmitAsyncUploadRequest(AsyncUploadRequest* request);
// True once the request has finished since submission returned `counter`.
bool IsAsyncUploadDone(const AsyncUploadRequest* request, uint32_t counter);
// For an object of class Texture2D or derived: the texture's own start; false otherwise.
bool TryStartAsyncUpload(Object& object, AsyncUploadRequest*& request, uint32_t& counter);
// The player loop's per-frame call (and the preload's): ProcessAsyncUploads on the main device.
void ProcessAsyncUploadsFromQualitySettings(int timeSliceMs, int bufferSizeMB);
// The same with the current quality level's "asyncUploadTimeSlice" and "asyncUploadBufferSize".
void ProcessAsyncUploadsWithCurrentQuality();

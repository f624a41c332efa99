#pragma once

#include <cstdint>
#include <list>
#include <set>

class RenderTexture;

// The pool of temporary render textures: a request takes an idle texture of exactly its shape
// or makes one; returned textures wait, stamped with the frame, and go after 15 idle frames.
// One pool for the engine; main thread only.
class RenderBufferManager
{
public:
    enum RequestFlags
    {
        kRequestCube = 1,
        kRequestFromScript = 2, // made lazily, and a reused one has its contents discarded
        kRequestSampleOnlyDepth = 4,
    };
    enum ReadWrite
    {
        kReadWriteDefault = 0,
        kReadWriteLinear = 1,
        kReadWriteSRGB = 2,
    };
    static constexpr int kMaxIdleFrames = 15;

    RenderBufferManager() = default;
    ~RenderBufferManager();
    RenderBufferManager(const RenderBufferManager&) = delete;
    RenderBufferManager& operator=(const RenderBufferManager&) = delete;

    // Null for an invalid request, a size from the camera without a current camera, and a new
    // texture the device could not create.
    RenderTexture* GetTempBuffer(int width, int height, int depthFormat, int colorFormat, uint32_t flags,
        int readWrite = kReadWriteDefault, int antiAliasing = 1);
    void ReleaseTempBuffer(RenderTexture* texture);
    // Advances the frame and destroys the textures idle for more than `maxAge` frames.
    void ReleaseUnused(int maxAge);
    void DestroyAll();

    int GetFreeCount() const { return int(m_Free.size()); }
    int GetTakenCount() const { return int(m_Taken.size()); }
    int GetCreatedCount() const { return m_CreatedCount; }
    int GetFrame() const { return m_Frame; }

private:
    struct FreeEntry
    {
        int32_t frame;
        int32_t instanceID;
    };
    std::list<FreeEntry> m_Free; // oldest first
    std::set<int32_t> m_Taken;
    int32_t m_CreatedCount = 0;
    int32_t m_Frame = 0;
};

// Null before InitializeRenderBufferManager and after ShutdownRenderBufferManager.
RenderBufferManager* GetRenderBufferManagerPtr();
RenderBufferManager& GetRenderBufferManager();
void InitializeRenderBufferManager();
void ShutdownRenderBufferManager();

#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Utilities/ThreadSharedObject.h"

#include <cstddef>
#include <cstdint>
#include <string>

class RenderTexture;
struct ShaderPassContext;

// Command codes of the stream; each command starts 4-byte aligned with its code.
enum RenderCommandType : uint32_t
{
    kRenderCommandDrawRenderer = 0,
    kRenderCommandDrawMesh = 1,
    kRenderCommandDrawProcedural = 2,
    kRenderCommandDrawProceduralIndirect = 3,
    kRenderCommandSetRenderTarget = 4,
    kRenderCommandSetRenderTargets = 5,
    kRenderCommandBlit = 6,
    kRenderCommandClearTarget = 7,
    kRenderCommandAcquireTemporaryRT = 8,
    kRenderCommandReleaseTemporaryRT = 9,
    kRenderCommandSetGlobalFloat = 10,
    kRenderCommandSetGlobalVector = 11,
    kRenderCommandSetGlobalMatrix = 12,
    kRenderCommandSetGlobalTexture = 13,
    kRenderCommandSetShadowSamplingMode = 14,
    kRenderCommandCallPluginEvent = 15,
    kRenderCommandCount = 16,
};

// Command sizes including the code; draws with a property block add the block. The plug-in
// event's payload ({64-bit id of a registered callback, int32 event id, 4 unused bytes}) starts at
// the next 8-byte aligned offset after its code.
constexpr size_t kRenderCommandSizes[kRenderCommandCount]
    = {16, 84, 92, 92, 24, 124, 36, 32, 36, 8, 12, 24, 72, 20, 20, 4};

// A render target reference inside a command: a render texture's instance id, a built-in texture
// type (0 = none) and a temporary texture's property name id (-1 = none).
struct RenderTargetReference
{
    int32_t textureID = 0;
    int32_t builtinType = 0;
    int32_t temporaryNameID = -1;
};

// A named, recorded list of rendering commands in a compact binary stream, replayed on the
// device at a camera's or light's event. Reference counted: lists hold references, the last
// Release frees it. Temporary textures it acquires stay with it until a release command or the
// camera's end-of-render clean-up.
//
// Threads: recorded and executed on the main thread.
class RenderingCommandBuffer : public ThreadSharedObject
{
public:
    static constexpr MemoryLabel kLabel = kMemRenderer;

    // New buffers (count 1) allocated with kLabel; release them with Release(kLabel).
    static RenderingCommandBuffer* Create(const char* name);
    static RenderingCommandBuffer* CreateCopy(const RenderingCommandBuffer& source);

    const std::string& GetName() const { return m_Name; }
    const uint8_t* GetData() const { return m_Data; }
    size_t GetSize() const { return m_Size; }
    bool IsEmpty() const { return m_Size == 0; }

    // Appends raw bytes at the end of the stream; the stream format is the caller's business.
    void Write(const void* bytes, size_t size);
    // Pads the stream with zeros to a multiple of `alignment`.
    void Align(size_t alignment);
    void Clear();

    // Replays the stream on the device with the global properties of `globals`; render targets,
    // matrices and the stencil hand-over are as they were afterwards.
    void Execute(ShaderPassContext& globals);
    // A command's texture: built-in types 1..14 from the current camera, else the temporary of
    // `*nameID`, else the texture the caller resolved from the instance id. False (with a warning
    // logged once) for a missing built-in or temporary texture.
    bool ResolveTexture(int builtinType, const int32_t* nameID, const char* context, RenderTexture*& texture) const;
    // Returns every acquired temporary texture to the pool.
    void ReleaseTemporaryRTs();

    struct TemporaryTexture
    {
        int32_t nameID;
        RenderTexture* texture;
    };
    const dynamic_array<TemporaryTexture>& GetTemporaryTextures() const { return m_Temporaries; }

private:
    explicit RenderingCommandBuffer(const char* name);
    RenderingCommandBuffer(const RenderingCommandBuffer& source);
    ~RenderingCommandBuffer() override;
    void Reserve(size_t capacity);
    void ReleaseTemporary(int32_t nameID);

    uint8_t* m_Data = nullptr;
    size_t m_Capacity = 0;
    size_t m_Size = 0;
    dynamic_array<TemporaryTexture> m_Temporaries;
    std::string m_Name;

    friend class CommandBufferExecution;
};

#pragma once

#include <cstdint>

enum GfxBufferKind : int32_t
{
    kGfxBufferVertex = 0,
    kGfxBufferIndex = 1,
};

enum GfxBufferUsage : int32_t
{
    kGfxBufferUsageStatic = 0,
    kGfxBufferUsageDynamic = 1,
    kGfxBufferUsageStream = 2,
    kGfxBufferUsageDeviceWrite = 3, // written by the device itself (skinning on the GPU)
};

class GfxBuffer;

// A node of the circular intrusive list of a device's live buffers; a node that is in no list
// points at itself. A list head has no owner.
struct GfxBufferLink
{
    GfxBufferLink* prev = this;
    GfxBufferLink* next = this;
    GfxBuffer* owner = nullptr;

    GfxBufferLink() = default;
    GfxBufferLink(const GfxBufferLink&) = delete;
    GfxBufferLink& operator=(const GfxBufferLink&) = delete;

    bool IsLinked() const { return next != this; }
};

// The base record of every device buffer; each back end derives its own buffer classes from
// IndexBuffer and VertexBuffer and links them into its device's lists (GfxDevice::LinkBuffer).
class GfxBuffer
{
public:
    explicit GfxBuffer(GfxBufferKind bufferKind)
        : kind(bufferKind)
    {
        link.owner = this;
    }
    virtual ~GfxBuffer() = default;
    // Fresh storage of the same size (only back ends that rotate storage need it).
    virtual void RenewStorage() { }
    // The buffer that device writes go to: itself, or for a handle that stands for a buffer of
    // another device the buffer behind it (null while there is none).
    virtual GfxBuffer* GetRealBuffer() { return this; }

    GfxBufferLink link;
    GfxBufferKind kind;
    int32_t usage = kGfxBufferUsageStatic; // of the last UpdateBuffer
    int32_t mode = 0;
    int64_t size = 0;
};

class IndexBuffer : public GfxBuffer
{
public:
    IndexBuffer()
        : GfxBuffer(kGfxBufferIndex)
    {
    }
};

class VertexBuffer : public GfxBuffer
{
public:
    VertexBuffer()
        : GfxBuffer(kGfxBufferVertex)
    {
    }
};

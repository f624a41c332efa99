/*
 * Wraps one GL buffer whose storage is made late, by the first upload, map or copy into it, or at
 * once when it must be cleared. Writes stamp the updated frame and RecordUse stamps the used
 * frame, both from the manager's current frame. The manager reads the used frame through
 * IsInFlight to decide when a released buffer can be recycled. A buffer of an invalid usage has no
 * target, and its storage operations do nothing.
 */
#include "Runtime/Device/GLES/DataBufferGLES.h"

#include "Runtime/CoreServices/Logging/Console.h"
#include "Runtime/Device/GLES/BufferManagerGLES.h"
#include "Runtime/Device/GLES/GLInterfaceGLES.h"
#include "Runtime/Device/GLES/GraphicsCapsGLES.h"

// Usages 0-2 and 4-6 get index 2 only if copy buffers exist and buffers do not bind to any target;
// the others need just the copy buffers. With both capabilities, usage 0 gives 1, usage 4 gives 0
// and usage 8 gives 2.
uint32_t DataBufferTargetIndexGLES(int usage)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    const bool copyTarget = caps.gl.hasCopyBuffer && !caps.gl.buffersBindToAnyTarget;
    if (usage >= 0 && usage <= 2)
        return copyTarget ? 2 : 1;
    if (usage >= 4 && usage <= 6)
        return copyTarget ? 2 : 0;
    if (usage == 3 || (usage >= 7 && usage <= 10))
        return caps.gl.hasCopyBuffer ? 2 : 1;
    return kInvalidBufferTargetGLES;
}

GLenum DataBufferGLUsageGLES(int usage)
{
    static const GLenum kUsages[kDataBufferUsageCountGLES] = {GL_STATIC_DRAW, GL_DYNAMIC_DRAW, GL_STREAM_DRAW,
        GL_STATIC_COPY, GL_STATIC_DRAW, GL_DYNAMIC_DRAW, GL_STREAM_DRAW, GL_STATIC_DRAW, GL_DYNAMIC_DRAW,
        GL_DYNAMIC_DRAW, GL_DYNAMIC_DRAW};
    // An invalid usage still gets a hint, because the constructor asks for one before it reports
    // the error.
    return usage >= 0 && usage < kDataBufferUsageCountGLES ? kUsages[usage] : GL_DYNAMIC_DRAW;
}

DataBufferGLES::DataBufferGLES(BufferManagerGLES& manager, int size, int usage, bool clear)
    : m_Manager(manager)
    , m_Size(size)
    , m_Usage(usage)
    , m_GLUsage(DataBufferGLUsageGLES(usage))
    , m_TargetIndex(DataBufferTargetIndexGLES(usage))
{
    if (usage < 0 || usage >= kDataBufferUsageCountGLES)
        PrintToConsole("ERROR: Invalid DataBufferGLES usage: %d\n", usage);
    // Without `clear` no GL call is made here, and m_Size is just the size the storage will get.
    if (!clear || !HasTarget())
        return;
    Reallocate(size, nullptr);
    GLInterfaceGLES& gl = *GetCurrentGLInterface();
    if (GetGraphicsCaps().gl.hasClearBufferData)
        gl.ClearBuffer(m_Name, int(m_TargetIndex));
    else
        gl.ClearBufferRange(m_Name, int(m_TargetIndex), size);
}

DataBufferGLES::~DataBufferGLES()
{
    // A buffer that never got storage, or whose name was forgotten, needs no GL interface here.
    if (IsValidGLName(m_Name))
        GetCurrentGLInterface()->DeleteBuffer(m_Name);
}

// May delete this object, so nothing may touch it afterwards.
void DataBufferGLES::Release()
{
    m_Manager.ReleaseBuffer(this);
}

// Keeps an existing GL name but replaces the contents; with null data they are undefined. Call it
// only while holding the buffer, since the free lists are sorted by m_Size.
void DataBufferGLES::Reallocate(int size, const void* data)
{
    // A buffer of an invalid usage has no target to upload through; it stays without storage.
    if (!HasTarget())
        return;
    GLInterfaceGLES& gl = *GetCurrentGLInterface();
    if (IsValidGLName(m_Name))
        gl.BufferData(m_Name, int(m_TargetIndex), size, data, m_GLUsage);
    else
        m_Name = gl.CreateBuffer(int(m_TargetIndex), size, data, m_GLUsage);
    m_Size = size;
    m_AllocatedFrame = m_Manager.GetCurrentFrame();
    m_Allocated = true;
}

// Growing loses the old contents. Storage that is large enough is kept, never shrunk.
void DataBufferGLES::EnsureSize(int size)
{
    if (m_Allocated && m_Size >= size)
        return;
    Reallocate(size, nullptr);
}

void DataBufferGLES::Upload(int offset, int size, const void* data)
{
    if (!HasTarget())
        return;
    if (!m_Allocated)
    {
        // A first upload of the full size creates the storage and fills it in one call. A partial
        // one first needs storage for all of m_Size, as the sub-range write cannot create it.
        if (offset == 0 && size == m_Size)
        {
            Reallocate(size, data);
            return;
        }
        Reallocate(m_Size, nullptr);
    }
    if (data != nullptr)
        GetCurrentGLInterface()->BufferSubData(m_Name, int(m_TargetIndex), offset, size, data);
    m_UpdatedFrame = m_Manager.GetCurrentFrame();
}

void DataBufferGLES::MarkUpdated()
{
    m_UpdatedFrame = m_Manager.GetCurrentFrame();
}

void* DataBufferGLES::Map(int offset, int length, GLbitfield access)
{
    if (!HasTarget())
        return nullptr;
    if (!m_Allocated)
        Reallocate(m_Size, nullptr);
    // Remembered for Unmap, which leaves the updated frame alone after a map just for reading.
    m_MappedForReading = (access & GL_MAP_READ_BIT) != 0 && (access & GL_MAP_WRITE_BIT) == 0;
    return GetCurrentGLInterface()->MapBufferRange(m_Name, int(m_TargetIndex), offset, length, access);
}

void DataBufferGLES::FlushMapped(int offset, int length)
{
    if (HasTarget() && GetGraphicsCaps().gl.hasMapBufferRange)
        GetCurrentGLInterface()->FlushMappedBufferRange(m_Name, int(m_TargetIndex), offset, length);
}

void DataBufferGLES::Unmap()
{
    if (!HasTarget())
        return;
    GetCurrentGLInterface()->UnmapBuffer(m_Name, int(m_TargetIndex));
    if (!m_MappedForReading)
        m_UpdatedFrame = m_Manager.GetCurrentFrame();
}

// The destination gets storage on demand, but the source must already have its own. Source and
// destination may be the same buffer, as in BindCounter, if the ranges do not overlap.
void DataBufferGLES::CopyFrom(DataBufferGLES& source, int sourceOffset, int destinationOffset, int size)
{
    if (!HasTarget())
        return;
    if (!m_Allocated)
        Reallocate(m_Size, nullptr);
    GetCurrentGLInterface()->CopyBufferSubData(source.m_Name, m_Name, sourceOffset, destinationOffset, size);
    m_UpdatedFrame = m_Manager.GetCurrentFrame();
}

void DataBufferGLES::RecordUse()
{
    m_UsedFrame = m_Manager.GetCurrentFrame();
}

bool DataBufferGLES::IsInFlight() const
{
    // Used in frame 10 with frame 9 completed, the buffer is in flight; once 10 completes it is
    // not. A buffer without a recorded use has frame 0 and is never in flight, nor is one stamped
    // ahead of the current frame.
    return m_Manager.GetCurrentFrame() >= m_UsedFrame && m_Manager.GetCompletedFrame() < m_UsedFrame;
}

/*
 * Keeps one set of framebuffer and vertex-array objects per platform context key and switches the
 * device between them. Select finds or creates the entry, makes it current, then resets the GL
 * state cache from its Record. Entries stay at a fixed address until the table is destroyed, so
 * the current and master pointers remain usable while other contexts are added.
 */
#include "Runtime/Device/GLES/Device/ContextTableGLES.h"

#include "Runtime/Device/GLES/GraphicsCapsGLES.h"

#include <new>

ContextResourcesGLES::ContextResourcesGLES(GLInterfaceGLES& gl, FramebufferDeviceGLES& device)
    : framebuffers(gl, this, device)
{
    // Where the cap is off the name stays 0, which the table reads as "nothing to bind or delete".
    if (GetGraphicsCaps().gl.needsDefaultVertexArray)
        defaultVertexArray = gl.GenVertexArray();
}

GLContextRecordGLES ContextResourcesGLES::Record() const
{
    GLContextRecordGLES record;
    record.defaultFramebuffer = framebuffers.DefaultFramebuffer();
    record.defaultVertexArray = defaultVertexArray;
    return record;
}

ContextTableGLES::ContextTableGLES(GLInterfaceGLES& gl, FramebufferDeviceGLES& device)
    : m_GL(gl)
    , m_Device(device)
{
}

// Returns how many were stored, not how many exist: with three contexts, one of them `context`,
// and a capacity of 1, the result is 1.
int ContextTableGLES::OtherManagers(const ContextResourcesGLES* context, FramebufferManagerGLES** managers, int capacity)
{
    int count = 0;
    for (auto& entry : m_Contexts)
        if (entry.second != context && count < capacity)
            managers[count++] = &entry.second->framebuffers;
    return count;
}

ContextTableGLES::~ContextTableGLES()
{
    for (auto& entry : m_Contexts)
    {
        ContextResourcesGLES* context = entry.second;
        if (context->defaultVertexArray != 0)
            m_GL.DeleteVertexArray(context->defaultVertexArray);
        // Counterpart of the placement new in Select: destructor first, then the labelled memory.
        context->~ContextResourcesGLES();
        FreeLabeled(context, kMemGfxDevice);
    }
}

ContextResourcesGLES& ContextTableGLES::Select(uintptr_t key)
{
    if (key == kMasterKey && m_Master != nullptr)
    {
        // Stores the real key, not the alias: if the master was registered as 7, Select(1) leaves
        // 7 here and a following Select(7) needs no lookup.
        m_CurrentKey = m_MasterKey;
        m_Current = m_Master;
    }
    else if (key != m_CurrentKey || m_Current == nullptr)
    {
        const auto found = m_Contexts.find(key);
        if (found != m_Contexts.end())
        {
            m_Current = found->second;
        }
        else
        {
            void* memory = AllocateForNew(
                sizeof(ContextResourcesGLES), kMemGfxDevice, alignof(ContextResourcesGLES), __FILE__, __LINE__);
            ContextResourcesGLES* context = new (memory) ContextResourcesGLES(m_GL, m_Device);
            // Read before the insertion, after which the map is never empty.
            const bool first = m_Contexts.empty();
            m_Contexts.emplace(key, context);
            m_Current = context;
            if (first)
            {
                m_MasterKey = key;
                m_Master = context;
            }
        }
        m_CurrentKey = key;
    }
    // Binds the context's vertex array (made again when the name is no longer one) and its
    // default framebuffer.
    if (m_Current->defaultVertexArray != 0 && !m_GL.IsVertexArray(m_Current->defaultVertexArray))
        m_Current->defaultVertexArray = m_GL.GenVertexArray();
    // Runs even when the key is unchanged, and after the name check, so that the record carries a
    // regenerated vertex array.
    m_GL.ResetState(m_Current->Record());
    if (m_Current->defaultVertexArray != 0)
        m_GL.BindVertexArray(m_Current->defaultVertexArray);
    return *m_Current;
}

void ContextTableGLES::ClearSelection()
{
    // The entries and the master stay registered, so a later Select finds them again.
    m_CurrentKey = 0;
    m_Current = nullptr;
}

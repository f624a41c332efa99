#pragma once

#include "Runtime/CoreServices/Containers/LabelledAllocator.h"
#include "Runtime/Device/GLES/GLInterfaceGLES.h"
#include "Runtime/Device/GLES/Surfaces/FramebufferManagerGLES.h"

#include <map>

// What one API context owns apart from the shared objects: vertex-array and framebuffer objects
// are not shared between contexts.
struct ContextResourcesGLES
{
    ContextResourcesGLES(GLInterfaceGLES& gl, FramebufferDeviceGLES& device);
    ContextResourcesGLES(const ContextResourcesGLES&) = delete;
    ContextResourcesGLES& operator=(const ContextResourcesGLES&) = delete;

    // What a state reset binds for this context.
    GLContextRecordGLES Record() const;

    FramebufferManagerGLES framebuffers;
    GLuint defaultVertexArray = 0; // 0 unless the driver needs one
};

// The API contexts the device has rendered with, by the platform's context key. The first
// context ever registered is the master. Main thread only.
class ContextTableGLES
{
public:
    // The key SetActiveContext passes for "the master context".
    static constexpr uintptr_t kMasterKey = 1;

    ContextTableGLES(GLInterfaceGLES& gl, FramebufferDeviceGLES& device);
    // Deletes each context's vertex array; framebuffer names are dropped without deleting them.
    ~ContextTableGLES();
    ContextTableGLES(const ContextTableGLES&) = delete;
    ContextTableGLES& operator=(const ContextTableGLES&) = delete;

    // Selects the context of `key`, registering it when new, and resets the GL state cache for
    // it. Key 1 on a non-empty table selects the master.
    ContextResourcesGLES& Select(uintptr_t key);
    // After context loss: nothing is selected until the next Select.
    void ClearSelection();

    ContextResourcesGLES* Current() const { return m_Current; }
    ContextResourcesGLES* Master() const { return m_Master; }
    // The framebuffer managers of every context but `context`, for surface destruction.
    int OtherManagers(const ContextResourcesGLES* context, FramebufferManagerGLES** managers, int capacity);
    uintptr_t CurrentKey() const { return m_CurrentKey; }
    uintptr_t MasterKey() const { return m_MasterKey; }
    size_t Size() const { return m_Contexts.size(); }
    template<class Visit> void ForEach(Visit&& visit)
    {
        for (auto& entry : m_Contexts)
            visit(*entry.second);
    }

private:
    using ContextMap = std::map<uintptr_t, ContextResourcesGLES*, std::less<uintptr_t>,
        LabelledAllocator<std::pair<const uintptr_t, ContextResourcesGLES*>, kMemGfxDevice>>;

    GLInterfaceGLES& m_GL;
    FramebufferDeviceGLES& m_Device;
    ContextMap m_Contexts;
    uintptr_t m_CurrentKey = 0;
    ContextResourcesGLES* m_Current = nullptr;
    uintptr_t m_MasterKey = 0;
    ContextResourcesGLES* m_Master = nullptr;
};

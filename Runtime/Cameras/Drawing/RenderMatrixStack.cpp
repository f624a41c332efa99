/*
 * Keeps one matrix stack each for world, view and projection, shared by the whole program, and
 * saves or restores the device's three matrices through them. Saves and restores must pair up and
 * nest, since a restore takes whatever the latest unmatched save left.
 */
#include "Runtime/Cameras/Drawing/RenderMatrixStack.h"

#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"

namespace
{
RenderMatrixStack s_WorldMatrixStack;
RenderMatrixStack s_ViewMatrixStack;
RenderMatrixStack s_ProjectionMatrixStack;
} // namespace

void RenderMatrixStack::Reset()
{
    m_Depth = 1;
    m_RefusedPushes = 0;
    m_Matrices[0].SetIdentity();
}

void RenderMatrixStack::Push(const Matrix4x4f& matrix)
{
    // The base slot counts towards the depth, so 15 saves fit and the sixteenth is refused.
    if (m_Depth >= kMaxDepth)
    {
        RADIR_LOG_ERROR("Matrix stack full depth reached");
        ++m_RefusedPushes;
        return;
    }
    // The matrix goes into the current top slot and the depth moves past it: a first push of A
    // fills slot 0 and makes the depth 2, and the matching pop returns to depth 1 with A on top.
    m_Matrices[m_Depth - 1] = matrix;
    ++m_Depth;
}

bool RenderMatrixStack::Pop()
{
    // The pop that matches a refused push must not uncover an older save.
    if (m_RefusedPushes > 0)
    {
        --m_RefusedPushes;
        return false;
    }
    if (m_Depth <= 1)
    {
        RADIR_LOG_ERROR("Matrix stack empty");
        return false;
    }
    --m_Depth;
    return true;
}

RenderMatrixStack& GetWorldMatrixStack()
{
    return s_WorldMatrixStack;
}

RenderMatrixStack& GetViewMatrixStack()
{
    return s_ViewMatrixStack;
}

RenderMatrixStack& GetProjectionMatrixStack()
{
    return s_ProjectionMatrixStack;
}

void SaveDeviceMatrices()
{
    GfxDevice& device = *GetGfxDevice();
    s_ViewMatrixStack.Push(device.GetViewMatrix());
    s_WorldMatrixStack.Push(device.GetWorldMatrix());
    s_ProjectionMatrixStack.Push(device.GetProjectionMatrix());
}

void RestoreDeviceMatrices()
{
    // All three are popped before any result is tested, so one refused save does not leave the
    // stacks at different levels.
    const bool world = s_WorldMatrixStack.Pop();
    const bool view = s_ViewMatrixStack.Pop();
    const bool projection = s_ProjectionMatrixStack.Pop();
    GfxDevice& device = *GetGfxDevice();
    if (view)
        device.SetViewMatrix(s_ViewMatrixStack.GetTop());
    if (world)
        device.SetWorldMatrix(s_WorldMatrixStack.GetTop());
    if (projection)
        device.SetProjectionMatrix(s_ProjectionMatrixStack.GetTop());
}

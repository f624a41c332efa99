#pragma once

#include "Classes/GlesHelper.h"
#include "Classes/HostState.h"
#include "Runtime/Device/GLES/Tests/GLESTestDeviceSwap.h"
#include "Runtime/Platform/iOS/HostCallbacks.h"
#include "Runtime/Platform/iOS/RenderingApi.h"

#include <gtest/gtest.h>

// The real GL ES device on Mesa with the host's surface capabilities set for GL ES 3: what a
// display surface is built against. Skips when EGL cannot make a context.
class GlesHostTest : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!m_Swap.Install() || m_Swap.Get() == nullptr)
            GTEST_SKIP() << "EGL cannot make a GL ES context here: " << GetGraphicsContextFailureGLES();
        m_SavedCallbacks = GetHostCallbacks();
        HostCallbacks callbacks = m_SavedCallbacks;
        callbacks.selectedRenderingApi = [] { return int(apiOpenGLES3); };
        SetHostCallbacks(callbacks);
        m_SavedState = GetHostState();
        InitRenderingGLES();
    }

    void TearDown() override
    {
        if (m_Swap.Get() == nullptr)
            return;
        MakeMasterContextCurrentGLES();
        GetHostState() = m_SavedState;
        GetGLESSurfaceCapabilities() = GLESSurfaceCapabilities {true, true};
        SetHostCallbacks(m_SavedCallbacks);
        m_Swap.Remove();
    }

    bool HasDevice() const { return m_Swap.Get() != nullptr; }

private:
    GLESTestDeviceSwap m_Swap;
    HostCallbacks m_SavedCallbacks;
    HostState m_SavedState {};
};

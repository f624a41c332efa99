#pragma once

#include "Runtime/Cameras/Tests/CamerasTestSupport.h"
#include "Runtime/Device/GLES/Tests/GLESTestDeviceSwap.h"
#include "Runtime/MeshRendering/MeshVertexFormat.h"
#include "Runtime/Texturing/RenderBufferManager.h"

#include <gtest/gtest.h>

// The cameras' test environment with the OpenGL ES device on Mesa in place of the recording one
// while a test runs; skipped when EGL cannot make a context. A derived SetUp returns when
// IsSkipped() or HasFatalFailure().
class GIOnMesaTest : public CameraTest
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        // Pooled textures belong to the device that made them: none crosses the swap.
        GetRenderBufferManager().DestroyAll();
        if (!m_Swap.Install())
            GTEST_SKIP() << "EGL cannot make a GL ES context here: " << GetGraphicsContextFailureGLES();
        ASSERT_NE(m_Swap.Get(), nullptr);
        // Declarations the other tests' device made mean nothing to this one, and the other way.
        GetMeshVertexFormatManager().ForgetDeclarations();
    }
    void TearDown() override
    {
        GetRenderBufferManager().DestroyAll();
        m_Swap.Remove();
        GetMeshVertexFormatManager().ForgetDeclarations();
        CameraTest::TearDown();
    }
    bool Ready() const { return !IsSkipped() && !HasFatalFailure(); }

    GLESTestDeviceSwap m_Swap;
};

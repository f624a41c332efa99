#pragma once

#include "Platform/GLContext/GLContext.h"
#include "Runtime/Device/GLES/Device/GfxDeviceGLES.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/ShaderSystem/GraphicsCaps.h"

// A GLSL program for draw checks: positions through the model-view-projection matrix, every
// pixel in the colour "_Color".
inline const char* const kGLESTestColorProgram = "#version 300 es\n"
                                               "#ifdef VERTEX\n"
                                               "uniform highp mat4 glstate_matrix_mvp;\n"
                                               "in highp vec4 _glesVertex;\n"
                                               "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n"
                                               "#endif\n"
                                               "#ifdef FRAGMENT\n"
                                               "uniform lowp vec4 _Color;\n"
                                               "out lowp vec4 fragColor;\n"
                                               "void main() { fragColor = _Color; }\n"
                                               "#endif\n";

// The real OpenGL ES device on a Mesa context in place of a test program's own device (a
// recording one) while a test runs: Install makes it the main and the real device, Remove
// destroys it and puts back the devices and the capabilities it found. A test deletes what it
// made on the device before Remove (the destructor removes it too).
class GLESTestDeviceSwap
{
public:
    GLESTestDeviceSwap() = default;
    GLESTestDeviceSwap(const GLESTestDeviceSwap&) = delete;
    GLESTestDeviceSwap& operator=(const GLESTestDeviceSwap&) = delete;
    ~GLESTestDeviceSwap() { Remove(); }

    // False when EGL cannot make a context here (GetGraphicsContextFailureGLES says why); Get is
    // null when the device could not be made. Host API 3 makes the start-up's ES 3.0 level (2);
    // 4 makes level 3, Mesa's ES 3.2 context with compute.
    bool Install(int hostApi = kHostRenderingApiOpenGLES3)
    {
        m_SavedDevice = GetGfxDeviceNoCheck();
        m_SavedRealDevice = GetRealGfxDeviceNoCheck();
        m_SavedCaps = GetGraphicsCaps();
        m_Saved = true;
        if (!CreateMasterGraphicsContext(3))
            return false;
        RegisterGfxDeviceGLES();
        SetHostRenderingApi(hostApi);
        m_Device = static_cast<GfxDeviceGLES*>(CreateRealGfxDevice(kGfxRendererOpenGLES3x, false));
        if (m_Device != nullptr)
        {
            SetGfxDevice(m_Device);
            SetRealGfxDevice(m_Device);
        }
        return true;
    }

    void Remove()
    {
        if (!m_Saved)
            return;
        if (m_Device != nullptr)
        {
            SetGfxDevice(m_SavedDevice);
            SetRealGfxDevice(m_SavedRealDevice);
            DestroyGfxDevice(m_Device);
            m_Device = nullptr;
        }
        SetHostRenderingApi(kHostRenderingApiNone);
        GetGraphicsCaps() = m_SavedCaps;
        m_Saved = false;
    }

    GfxDeviceGLES* Get() const { return m_Device; }

private:
    GfxDeviceGLES* m_Device = nullptr;
    GfxDevice* m_SavedDevice = nullptr;
    GfxDevice* m_SavedRealDevice = nullptr;
    GraphicsCaps m_SavedCaps;
    bool m_Saved = false;
};

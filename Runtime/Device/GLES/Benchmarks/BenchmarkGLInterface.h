#pragma once

#include "Platform/GLContext/GLContext.h"
#include "Runtime/Device/GLES/GLInterfaceGLES.h"

// One interface on the master context for the whole benchmark run; null when EGL cannot make a
// context.
inline GLInterfaceGLES* BenchmarkInterface()
{
    static GLInterfaceGLES* const s_Interface = []() -> GLInterfaceGLES* {
        if (!CreateMasterGraphicsContext(3))
            return nullptr;
        GLInterfaceGLES* gl = new GLInterfaceGLES();
        if (!gl->Init(2))
            return nullptr;
        gl->ResetState(GLContextRecordGLES {});
        return gl;
    }();
    return s_Interface;
}

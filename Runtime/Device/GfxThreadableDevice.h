#pragma once

#include "Runtime/Device/GfxDevice.h"

class ProgramParameterSet;

// The base of the real (back-end) devices, which may run on a render thread of their own: they
// take programs through SetShadersThreadable with prepared parameter blocks.
class GfxThreadableDevice : public GfxDevice
{
public:
    // A programming error on these devices: logged, nothing bound.
    void SetShadersMainThread(ShaderSubProgram* const* programs, const ShaderPropertySheet* local,
        const ShaderPropertySheet* global) override;

    virtual void ThreadableNoOpHook() = 0; // 199
    virtual void SetShadersThreadable(
        GpuProgram* const* programs, const ProgramParameterSet* const* parameters, const uint8_t* const* values)
        = 0; // 200
    // Connects the device to the API at a level; false on failure.
    virtual bool Init(int apiLevel) = 0; // 201
    virtual uint32_t GetDefaultFramebuffer() = 0; // 202
    virtual void SetLineSmoothing(bool enable) = 0; // 203

    // Whether SetShadersThreadable reads only the vertex stage's values (one linked GLSL program
    // carries every stage); a pass set-up then prepares no values for the other stages.
    bool TakesVertexStageValuesOnly() const { return m_VertexStageValuesOnly; }

protected:
    bool m_VertexStageValuesOnly = false;
};

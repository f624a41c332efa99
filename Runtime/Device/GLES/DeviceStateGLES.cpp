/*
 * Keeps the pointer to the current device state and changes programs and texture bindings through
 * records that skip repeated GL calls.
 */
#include "Runtime/Device/GLES/DeviceStateGLES.h"

#include "Runtime/Device/GLES/GLInterfaceGLES.h"
#include "Runtime/Device/GLES/GraphicsCapsGLES.h"

namespace
{
DeviceStateGLES* s_CurrentDeviceStateGLES = nullptr;
} // namespace

DeviceStateGLES* GetCurrentDeviceStateGLES()
{
    return s_CurrentDeviceStateGLES;
}

void SetCurrentDeviceStateGLES(DeviceStateGLES* state)
{
    // Only the pointer is kept, so the state must outlive its use here or be replaced with null.
    s_CurrentDeviceStateGLES = state;
}

void SetDeviceProgram(
    GLInterfaceGLES& gl, DeviceStateGLES& state, GLuint program, uint32_t tessellation, int patchVertices)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (gl.CurrentProgram() != program)
    {
        gl.UseProgram(program, tessellation);
    }
    else if (caps.gl.forceProgramRebind)
    {
        // Going through program 0 makes the second call a real change of program.
        gl.UseProgram(0, 0);
        gl.UseProgram(program, tessellation);
    }
    if (tessellation != 0 && caps.gl.hasTessellation)
        gl.SetPatchVertices(patchVertices);
    state.dirtyBits |= kDeviceDirtyVertexInput;
}

void BindDeviceTexture(
    GLInterfaceGLES& gl, DeviceStateGLES& state, GLuint texture, int targetIndex, int unit, int samplerPreset)
{
    if (state.activeUnit != unit)
    {
        gl.ActiveTexture(unit);
        state.activeUnit = unit;
    }
    DeviceStateGLES::TextureUnit& record = state.units[unit];
    // Any preset outside 0 to 3 binds sampler 0, which leaves filtering and wrapping to the
    // texture's own parameters.
    if (record.samplerPreset != samplerPreset && GetGraphicsCaps().supportsComputeShaders)
    {
        GLuint sampler = 0;
        if (samplerPreset >= 0 && samplerPreset < 4)
        {
            GLuint& preset = state.presetSamplers[samplerPreset];
            // Bit 0 selects bilinear and values below 2 clamp: preset 2 gives 0 and 0, point with
            // repeat.
            if (preset == 0)
                preset = gl.CreateSampler(samplerPreset & 1, samplerPreset < 2 ? 1 : 0, 0);
            sampler = preset;
        }
        gl.BindSampler(unit, sampler);
        record.samplerPreset = samplerPreset;
    }
    // A unit at or above usedUnits is bound without trusting its record.
    if (unit >= state.usedUnits)
        state.usedUnits = unit + 1;
    else if (record.texture == texture)
        return;
    gl.BindTexture(texture, targetIndex);
    record.texture = texture;
    record.targetIndex = targetIndex;
}

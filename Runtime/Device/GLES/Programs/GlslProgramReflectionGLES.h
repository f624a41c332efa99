#pragma once

#include "Runtime/CoreServices/Containers/sorted_vector.h"
#include "Runtime/Device/GLES/GLApiGLES.h"

#include <cstdint>

class GfxDevice;
class GLInterfaceGLES;
class GlslGpuProgramGLES;
class ProgramParameterSet;

// The engine parameter a GLSL built-in light uniform stands for, or the name after the
// "hlslcc_zcmp" prefix; null for every other name.
const char* LookupGlslBuiltinUniformName(const char* name);

// Makes the program current, reflects it into the set, registers its constant buffers with the
// real device and readies the set.
void FillProgramParameters(
    GLInterfaceGLES& gl, GlslGpuProgramGLES& program, ProgramParameterSet& parameters, sorted_vector<int32_t>* usedNames);
// Records the uniform blocks, uniforms, samplers, images, storage blocks and atomic counters the
// linked (and current) program declares; samplers are pointed at their units on the way.
void ReflectGlslProgram(
    GLInterfaceGLES& gl, GLuint program, ProgramParameterSet& parameters, sorted_vector<int32_t>* usedNames);
// Uploads one program's part of a value stream: plain uniforms through the program's cache,
// constant-buffer members into the device's buffer copies, textures through the device's
// SetTextures (skipped without a device). Returns the position after the part.
const uint8_t* ApplyGlslValues(GLInterfaceGLES& gl, GlslGpuProgramGLES& program, const ProgramParameterSet& parameters,
    const uint8_t* stream, GfxDevice* device);

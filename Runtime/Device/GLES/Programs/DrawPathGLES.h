#pragma once

#include "Runtime/CoreServices/Math/Matrix4x4f.h"
#include "Runtime/Device/BuiltinShaderParams.h"
#include "Runtime/Device/GfxDeviceTypes.h"

#include <cstdint>

class ConstantBufferSetGLES;
class GfxBuffer;
class GfxDevice;
class GfxDeviceStats;
class GLInterfaceGLES;
class GlslGpuProgramGLES;
class ProgramParameterSet;
class VertexDeclarationGLES;
struct VertexChannelBinding;

// The six per-draw matrix slots of a program's parameter set.
enum BuiltinMatrixSlotGLES : int
{
    kBuiltinSlotModelViewProjection = 0,
    kBuiltinSlotModelView = 1,
    kBuiltinSlotObjectToWorld = 2,
    kBuiltinSlotWorldToObject = 3,
    kBuiltinSlotTransposedModelView = 4,
    kBuiltinSlotInverseTransposedModelView = 5,
};

// Primitives a range of `count` indices (or vertices) draws; quads count two triangles each.
int CountPrimitivesGLES(int topology, int count);

// Sends one built-in matrix: a plain uniform for key 0, else 64 bytes into the shadow copy of
// the program's constant buffer with that key (marked dirty only when the bytes change).
void SetBuiltinMatrixParamGLES(GLInterfaceGLES& gl, ConstantBufferSetGLES& buffers,
    const ProgramParameterSet& parameters, const BuiltinMatrixBinding& binding, const Matrix4x4f& matrix);

// Recomputes world-view when the world (dirty bit 1) or view (bit 2) changed and sends the
// matrices the program uses whose inputs changed; the projection bit (4) is never cleared.
void UploadBuiltinMatricesGLES(GLInterfaceGLES& gl, ConstantBufferSetGLES& buffers,
    const ProgramParameterSet* parameters, const Matrix4x4f& world, const Matrix4x4f& view,
    const Matrix4x4f& projection, Matrix4x4f& worldView, uint32_t& dirtyBits);

// The draws of one DrawBuffers call after its checks: binds the vertex input (once with a base
// vertex in the API, else per base vertex), runs `beforeDraw` once, issues each range and counts
// it. Ranges whose topology GL cannot draw (quads) are counted but not sent to GL.
void DrawBufferRangesGLES(GLInterfaceGLES& gl, GfxDevice* device, GfxDeviceStats& stats,
    const GlslGpuProgramGLES* program, const VertexChannelBinding& binding, const VertexDeclarationGLES& declaration,
    GfxBuffer* indexBuffer, const VertexStreamSource* streams, int streamCount, const DeviceDrawRange* ranges,
    int rangeCount, void (*beforeDraw)(void* context), void* context);

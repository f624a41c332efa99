/*
 * Turns a list of draw ranges into GL draw calls and feeds the built-in matrices to the shader
 * program. DrawBufferRangesGLES binds the vertex attributes, runs the caller's beforeDraw hook
 * once, submits the ranges in order and adds to the statistics. UploadBuiltinMatricesGLES
 * refreshes the caller's world-view matrix when the dirty bits ask for it, then sends affected
 * matrices through SetBuiltinMatrixParamGLES, either as a plain uniform or into a constant buffer.
 * Plain uniforms go to the program in use, so it must be current before the upload.
 */
#include "Runtime/Device/GLES/Programs/DrawPathGLES.h"

#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/Device/Drawing/PrimitiveCount.h"
#include "Runtime/Device/GfxDeviceStats.h"
#include "Runtime/Device/Programs/ProgramParameterSet.h"
#include "Runtime/Device/VertexChannelBinding.h"
#include "Runtime/Device/GLES/ConstantBufferSetGLES.h"
#include "Runtime/Device/GLES/DataBufferGLES.h"
#include "Runtime/Device/GLES/DeviceStateGLES.h"
#include "Runtime/Device/GLES/DrawBufferGLES.h"
#include "Runtime/Device/GLES/GLInterfaceGLES.h"
#include "Runtime/Device/GLES/Programs/GlslGpuProgramGLES.h"
#include "Runtime/Device/GLES/GraphicsCapsGLES.h"
#include "Runtime/Device/GLES/VertexDeclarationGLES.h"

#include <algorithm>
#include <climits>

namespace
{
// Sizes the stack array in DrawBufferRangesGLES; streams past the eighth are ignored there.
constexpr int kDrawPathMaxStreams = 8;
constexpr int kProgramPointSizeCapability = 26;

Matrix4x4f TransposedCopy(const Matrix4x4f& matrix)
{
    // Works on a copy because the world-view matrix belongs to the caller and later slots still
    // read it.
    Matrix4x4f transposed = matrix;
    transposed.Transpose();
    return transposed;
}

Matrix4x4f AffineInverse(const Matrix4x4f& matrix)
{
    Matrix4x4f inverse;
    // If the inversion reports failure the result is identity, so the shader still gets a defined
    // matrix.
    if (!InvertMatrixAffine(matrix, inverse))
        inverse.SetIdentity();
    return inverse;
}

// A stream without a buffer, or whose buffer has no data behind it, yields GL name 0.
GLuint StreamBufferName(const VertexStreamSource& stream)
{
    if (stream.buffer == nullptr)
        return 0;
    const DataBufferGLES* data = static_cast<VertexBufferGLES*>(stream.buffer)->GetDataBuffer();
    return data != nullptr ? data->GetName() : 0;
}

// GL has no mode for quads (and none outside the six topologies): those ranges are not sent.
bool HasGLDrawMode(int topology)
{
    return topology >= 0 && topology <= kPrimitivePoints && topology != kPrimitiveQuads;
}
} // namespace

// Integer division drops an incomplete quad: 10 vertices are 10 / 4 = 2 quads and count as 4
// primitives.
int CountPrimitivesGLES(int topology, int count)
{
    // A drawn quad is counted as its two triangles.
    return topology == kPrimitiveQuads ? (count / 4) * 2 : PrimitiveCountOf(topology, count);
}

void SetBuiltinMatrixParamGLES(GLInterfaceGLES& gl, ConstantBufferSetGLES& buffers,
    const ProgramParameterSet& parameters, const BuiltinMatrixBinding& binding, const Matrix4x4f& matrix)
{
    // Key 0 marks a plain uniform, with parameterIndex as its location. With another key,
    // parameterIndex is a byte offset inside the constant buffer that the key identifies.
    if (binding.constantBufferKey == 0)
    {
        gl.gl.glUniformMatrix4fv(binding.parameterIndex, 1, GL_FALSE, matrix.GetPtr());
        return;
    }
    for (const ConstantBufferParameter& layout : parameters.GetConstantBuffers())
    {
        // The name id sits in the low 16 bits and the size above it: id 5 with size 256 gives
        // 0x01000005. The binding's key must be packed the same way, or no layout matches and the
        // matrix is silently not written.
        const int32_t key = int32_t(uint32_t(layout.nameId) | (uint32_t(layout.size) << 16));
        if (key != binding.constantBufferKey)
            continue;
        const int index = buffers.Find(layout.nameId, layout.size, layout.bindIndex);
        // A matrix is sixteen floats, 64 bytes. In a 128-byte buffer offset 64 passes, since 64 +
        // 64 = 128, while offset 80 would end at 144 and is refused.
        if (index >= 0 && binding.parameterIndex >= 0 && binding.parameterIndex + 64 <= layout.size)
            buffers.SetData(index, binding.parameterIndex, matrix.GetPtr(), 64);
        return;
    }
}

void UploadBuiltinMatricesGLES(GLInterfaceGLES& gl, ConstantBufferSetGLES& buffers,
    const ProgramParameterSet* parameters, const Matrix4x4f& world, const Matrix4x4f& view,
    const Matrix4x4f& projection, Matrix4x4f& worldView, uint32_t& dirtyBits)
{
    // The snapshot keeps the bits as they were on entry. The block below clears the world and view
    // bits, and the slot tests further down still need them.
    const uint32_t dirty = dirtyBits;
    if ((dirty & (kDeviceDirtyWorldMatrix | kDeviceDirtyViewMatrix)) != 0)
    {
        MultiplyMatrices4x4(view, world, worldView);
        dirtyBits &= ~uint32_t(kDeviceDirtyWorldMatrix | kDeviceDirtyViewMatrix);
    }
    if (parameters == nullptr)
        return;
    const bool worldOrView = (dirty & (kDeviceDirtyWorldMatrix | kDeviceDirtyViewMatrix)) != 0;
    const BuiltinMatrixBinding* slots = parameters->GetBuiltinMatrices();
    for (int slot = 0; slot < kBuiltinPerDrawMatrixCount; ++slot)
    {
        const BuiltinMatrixBinding& binding = slots[slot];
        // A negative index means the program has no such parameter.
        if (binding.parameterIndex < 0)
            continue;
        switch (slot)
        {
            case kBuiltinSlotModelViewProjection:
                // This product also depends on the projection, so the world and view bits alone
                // would not be enough to decide. It builds on worldView, which must have been
                // refreshed above.
                if ((dirty & kDeviceDirtyMatrices) != 0)
                {
                    Matrix4x4f mvp;
                    MultiplyMatrices4x4(projection, worldView, mvp);
                    SetBuiltinMatrixParamGLES(gl, buffers, *parameters, binding, mvp);
                }
                break;
            case kBuiltinSlotModelView:
                if (worldOrView)
                    SetBuiltinMatrixParamGLES(gl, buffers, *parameters, binding, worldView);
                break;
            case kBuiltinSlotTransposedModelView:
                if (worldOrView)
                    SetBuiltinMatrixParamGLES(gl, buffers, *parameters, binding, TransposedCopy(worldView));
                break;
            case kBuiltinSlotInverseTransposedModelView:
                if (worldOrView)
                    SetBuiltinMatrixParamGLES(gl, buffers, *parameters, binding, TransposedCopy(AffineInverse(worldView)));
                break;
            case kBuiltinSlotObjectToWorld:
                // The world matrix and its inverse do not involve the view, so a change of view
                // alone does not resend them.
                if ((dirty & kDeviceDirtyWorldMatrix) != 0)
                    SetBuiltinMatrixParamGLES(gl, buffers, *parameters, binding, world);
                break;
            case kBuiltinSlotWorldToObject:
                if ((dirty & kDeviceDirtyWorldMatrix) != 0)
                    SetBuiltinMatrixParamGLES(gl, buffers, *parameters, binding, AffineInverse(world));
                break;
            default:
                break;
        }
    }
}

void DrawBufferRangesGLES(GLInterfaceGLES& gl, GfxDevice* device, GfxDeviceStats& stats,
    const GlslGpuProgramGLES* program, const VertexChannelBinding& binding, const VertexDeclarationGLES& declaration,
    GfxBuffer* indexBuffer, const VertexStreamSource* streams, int streamCount, const DeviceDrawRange* ranges,
    int rangeCount, void (*beforeDraw)(void* context), void* context)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    const bool hasBaseVertex = caps.gl.hasBaseVertex;
    streamCount = std::clamp(streamCount, 0, kDrawPathMaxStreams);
    VertexStreamGLES glStreams[kDrawPathMaxStreams];
    for (int i = 0; i < streamCount; ++i)
        glStreams[i] = VertexStreamGLES {StreamBufferName(streams[i]), streams[i].stride};
    // One attribute binding can serve several ranges, so it is given the largest vertex count
    // among them.
    int maxVertices = 0;
    for (int i = 0; i < rangeCount; ++i)
        maxVertices = std::max(maxVertices, ranges[i].vertexCount);

    // With base vertex support one binding at base 0 serves the whole list, and the offset goes
    // into the draw call. Otherwise the loop below binds the attributes, after beforeDraw has run.
    if (hasBaseVertex)
        BindVertexAttributes(gl, device, binding, declaration, glStreams, 0, streamCount, maxVertices);
    if (beforeDraw != nullptr)
        beforeDraw(context);

    const DataBufferGLES* indexData
        = indexBuffer != nullptr ? static_cast<IndexBufferGLES*>(indexBuffer)->GetDataBuffer() : nullptr;
    // A start value that no ordinary range uses forces a bind for the first one. Base vertices 0,
    // 0, 100 then lead to two binds, not three.
    int boundBaseVertex = INT_MIN;
    for (int i = 0; i < rangeCount; ++i)
    {
        const DeviceDrawRange& range = ranges[i];
        int baseVertex = range.baseVertex;
        if (!hasBaseVertex)
        {
            if (range.baseVertex != boundBaseVertex)
            {
                BindVertexAttributes(gl, device, binding, declaration, glStreams, range.baseVertex, streamCount, maxVertices);
                boundBaseVertex = range.baseVertex;
            }
            // The offset is already contained in the attribute bindings; passing it on as well
            // would apply it twice.
            baseVertex = 0;
        }
        // A mismatch is just reported, and the range is still submitted.
        if (program != nullptr && program->HasStage(kGlslSlotGeometry)
            && range.topology != program->GetGeometryInputPrimitive())
            LogMessageOnce("The given primitive topology does not match with the topology expected by the geometry shader",
                kLogModeScriptError, 0);

        if (HasGLDrawMode(range.topology))
        {
            // The capability is on just around this draw, so it does not leak into later ones.
            const bool pointSize = range.topology == kPrimitivePoints && caps.gl.needsProgramPointSize;
            if (pointSize)
                gl.EnableCapability(kProgramPointSizeCapability);
            if (indexBuffer != nullptr)
            {
                // An index buffer without data behind it skips the draw. Falling through to
                // DrawArrays would read the vertices in the wrong order.
                if (indexData != nullptr)
                {
                    gl.BindElementArrayBuffer(indexData->GetName());
                    gl.DrawElements(
                        range.topology, uintptr_t(range.firstIndexByte), range.indexCount, baseVertex, range.instanceCount);
                }
            }
            else
                gl.DrawArrays(range.topology, range.firstVertex, range.vertexCount, range.instanceCount);
            if (pointSize)
                gl.DisableCapability(kProgramPointSizeCapability);
        }

        const int primitives = CountPrimitivesGLES(range.topology, indexBuffer != nullptr ? range.indexCount : range.vertexCount);
        stats.drawCalls += 1;
        stats.triangles += primitives;
        stats.primitives += primitives;
        stats.vertices += range.vertexCount;
        // One call counts as one batch however many ranges it has, whereas drawCalls grows with
        // each range.
        if (i == 0)
            stats.batches += 1;
    }

    // Use is recorded after the last range and once per call for the index buffer, not once per
    // range.
    if (indexData != nullptr)
        const_cast<DataBufferGLES*>(indexData)->RecordUse();
    for (int i = 0; i < streamCount; ++i)
        if (streams[i].buffer != nullptr)
            if (DataBufferGLES* data = static_cast<VertexBufferGLES*>(streams[i].buffer)->GetDataBuffer())
                data->RecordUse();
}

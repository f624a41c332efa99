/*
 * Issues the draws, clears, submissions and debug labels of the GLES back end through the
 * interface's entry-point table, `gl`. DrawArrays and DrawElements turn a topology into a GL mode,
 * then pick the call variant that the instance count, base vertex and capabilities allow.
 * Capability checks guard the optional variants and the label calls, whose slots can be null; the
 * remaining calls go through unchecked, so the table must be filled first.
 */
#include "Runtime/Device/GLES/GLInterfaceGLES.h"

#include "Runtime/Device/GLES/GraphicsCapsGLES.h"
#include "Platform/GLContext/DriverLeakScope.h"

GLenum GLInterfaceGLES::DrawMode(int topology) const
{
    // A tessellation program accepts only patches, so the topology is ignored while one is set.
    return m_ProgramTessellation != 0 ? GLenum(GL_PATCHES) : TranslatePrimitiveType(topology);
}

void GLInterfaceGLES::DrawArrays(int topology, int firstVertex, int vertexCount, int instanceCount)
{
    const GLenum mode = DrawMode(topology);
    const DriverLeakScope leakScope;
    // Counts of 0 and 1 both take the plain call; without instancing support so does a count of 5,
    // which then draws one instance.
    if (instanceCount > 1 && GetGraphicsCaps().supportsInstancing)
        gl.glDrawArraysInstanced(mode, firstVertex, vertexCount, instanceCount);
    else
        gl.glDrawArrays(mode, firstVertex, vertexCount);
}

void GLInterfaceGLES::DrawElements(int topology, uintptr_t byteOffset, int indexCount, int baseVertex, int instanceCount)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    const GLenum mode = DrawMode(topology);
    // With an index buffer bound, GL reads this pointer as a byte offset: 16-bit indices starting
    // at index 6 need 12.
    const void* offset = reinterpret_cast<const void*>(byteOffset);
    const bool instanced = instanceCount >= 2 && caps.supportsInstancing;
    const DriverLeakScope leakScope;
    if (baseVertex != 0 && caps.gl.hasBaseVertex)
    {
        if (instanced)
            gl.glDrawElementsInstancedBaseVertex(
                mode, indexCount, GL_UNSIGNED_SHORT, offset, instanceCount, baseVertex);
        else
            gl.glDrawElementsBaseVertex(mode, indexCount, GL_UNSIGNED_SHORT, offset, baseVertex);
        return;
    }
    // Without base-vertex support the base vertex is dropped: callers only pass one when the
    // capability says it can be honoured.
    if (instanced)
        gl.glDrawElementsInstanced(mode, indexCount, GL_UNSIGNED_SHORT, offset, instanceCount);
    else
        gl.glDrawElements(mode, indexCount, GL_UNSIGNED_SHORT, offset);
}

void GLInterfaceGLES::DrawTransformFeedback(int topology, int vertexCount)
{
    const GLenum primitive = TranslatePrimitiveType(topology);
    // ES 3.0 requires the draw mode to match the primitive that capture began with, hence one
    // value for both calls.
    gl.glBeginTransformFeedback(primitive);
    gl.glDrawArrays(primitive, 0, vertexCount);
    gl.glEndTransformFeedback();
}

void GLInterfaceGLES::DrawArraysIndirect(int topology, uintptr_t byteOffset)
{
    gl.glDrawArraysIndirect(TranslatePrimitiveType(topology), reinterpret_cast<const void*>(byteOffset));
}

void GLInterfaceGLES::ClearTargets(GLbitfield bits, const float (&color)[4], int stencil, float depth)
{
    if (bits == 0)
        return;
    // Only the clear values of the selected buffers are set; the others keep their GL state.
    if ((bits & GL_COLOR_BUFFER_BIT) != 0)
        gl.glClearColor(color[0], color[1], color[2], color[3]);
    if ((bits & GL_DEPTH_BUFFER_BIT) != 0)
        gl.glClearDepthf(depth);
    if ((bits & GL_STENCIL_BUFFER_BIT) != 0)
        gl.glClearStencil(stencil);
    gl.glClear(bits);
}

void GLInterfaceGLES::SubmitCommands(int mode)
{
    // Modes other than 0 and 1 submit nothing.
    if (mode == 0)
        gl.glFlush();
    else if (mode == 1)
        gl.glFinish();
}

void GLInterfaceGLES::SetObjectLabel(int objectKind, GLuint name, GLsizei length, const char* label)
{
    if (!GetGraphicsCaps().gl.hasDebugLabels)
        return;
    gl.glLabelObjectEXT(tables.ObjectKind(objectKind), name, length, label);
}

void GLInterfaceGLES::GetObjectLabel(int objectKind, GLuint name, GLsizei bufferSize, GLsizei* length, char* label)
{
    // Without label support `length` and `label` stay unwritten, so callers must initialise them.
    if (!GetGraphicsCaps().gl.hasDebugLabels)
        return;
    gl.glGetObjectLabelEXT(tables.ObjectKind(objectKind), name, bufferSize, length, label);
}

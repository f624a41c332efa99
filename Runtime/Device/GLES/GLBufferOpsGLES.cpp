/*
 * Creates, fills, maps, copies, clears and deletes GL buffer objects while keeping the cached
 * bindings in step with the driver. Most operations take a buffer name and a target index;
 * BindBuffer binds the name there and returns the GL target for the call that follows. The same
 * index selects the cache entry in m_Buffers, and separate arrays hold the indexed slots for
 * uniform, transform feedback, storage and atomic counter buffers. DeleteBuffer has to clear a
 * name from all of these caches, since GL may hand the same name out again.
 */
#include "Runtime/Device/GLES/GLInterfaceGLES.h"

#include "Runtime/Device/GLES/GraphicsCapsGLES.h"

#include <cstring>

GLuint GLInterfaceGLES::CreateBuffer(int targetIndex, GLsizeiptr size, const void* data, GLenum usage)
{
    GLuint name = 0;
    gl.glGenBuffers(1, &name);
    const GLenum target = BindBuffer(name, targetIndex);
    gl.glBufferData(target, size, data, usage);
    return name;
}

// The cache entry and the GL binding change together; if only one did, a later bind could be
// skipped wrongly or repeated for nothing.
void GLInterfaceGLES::UnbindBufferIfBound(GLenum target, GLuint& cache, GLuint name)
{
    if (cache != name)
        return;
    cache = 0;
    gl.glBindBuffer(target, 0);
}

void GLInterfaceGLES::DeleteBuffer(GLuint& name)
{
    if (!IsValidGLName(name))
        return;
    const GraphicsCaps& caps = GetGraphicsCaps();
    UnbindBufferIfBound(GL_ARRAY_BUFFER, m_Buffers[1], name);
    // The helper does not report whether it unbound anything, and it zeroes the cache entry, so
    // the match is tested here first: only losing the index buffer also calls SetMatrixDirtyBits.
    if (m_Buffers[0] == name)
    {
        UnbindBufferIfBound(GL_ELEMENT_ARRAY_BUFFER, m_Buffers[0], name);
        SetMatrixDirtyBits();
    }
    // These targets are touched only where the context knows them, because binding to an unknown
    // target raises a GL error.
    if (caps.gl.hasQueryBufferObject)
        UnbindBufferIfBound(GL_QUERY_BUFFER, m_Buffers[9], name);
    if (caps.gl.hasIndirectParameters)
        UnbindBufferIfBound(GL_PARAMETER_BUFFER_ARB, m_Buffers[8], name);
    if (caps.gl.hasCopyBuffer)
    {
        UnbindBufferIfBound(GL_COPY_READ_BUFFER, m_Buffers[3], name);
        UnbindBufferIfBound(GL_COPY_WRITE_BUFFER, m_Buffers[2], name);
    }
    if (caps.supportsComputeShaders)
        UnbindBufferIfBound(GL_DISPATCH_INDIRECT_BUFFER, m_Buffers[6], name);
    if (caps.gl.hasDrawIndirect)
        UnbindBufferIfBound(GL_DRAW_INDIRECT_BUFFER, m_Buffers[7], name);
    auto unbindSlots = [this, name](GLenum target, GLuint* cache, int count) {
        // The loop goes on after a match, since one buffer may sit in several slots of the same
        // target.
        for (int slot = 0; slot < count; ++slot)
            if (cache[slot] == name)
            {
                cache[slot] = 0;
                gl.glBindBufferBase(target, GLuint(slot), 0);
            }
    };
    unbindSlots(GL_UNIFORM_BUFFER, m_UniformBuffers, kUniformBufferSlots);
    unbindSlots(GL_TRANSFORM_FEEDBACK_BUFFER, m_TransformFeedbackBuffers, kTransformFeedbackSlots);
    unbindSlots(GL_SHADER_STORAGE_BUFFER, m_StorageBuffers, kStorageBufferSlots);
    unbindSlots(GL_ATOMIC_COUNTER_BUFFER, m_AtomicCounterBuffers, kAtomicCounterSlots);
    gl.glDeleteBuffers(1, &name);
    // The caller's variable is overwritten so that it no longer holds a name GL is free to reuse.
    name = kGLNoName;
}

// Replaces the whole storage of an existing buffer, size and usage included; the name stays the
// same and is returned as given. Null data leaves the new contents undefined.
GLuint GLInterfaceGLES::BufferData(GLuint name, int targetIndex, GLsizeiptr size, const void* data, GLenum usage)
{
    const GLenum target = BindBuffer(name, targetIndex);
    gl.glBufferData(target, size, data, usage);
    return name;
}

void GLInterfaceGLES::BufferSubData(GLuint name, int targetIndex, GLintptr offset, GLsizeiptr size, const void* data)
{
    const GLenum target = BindBuffer(name, targetIndex);
    gl.glBufferSubData(target, offset, size, data);
}

// Returns what GL returns, which is null on failure. FlushMappedBufferRange and UnmapBuffer bind
// the name again themselves, so other buffers may be bound between these calls.
void* GLInterfaceGLES::MapBufferRange(GLuint name, int targetIndex, GLintptr offset, GLsizeiptr length, GLbitfield access)
{
    const GLenum target = BindBuffer(name, targetIndex);
    return gl.glMapBufferRange(target, offset, length, access);
}

void GLInterfaceGLES::UnmapBuffer(GLuint name, int targetIndex)
{
    const GLenum target = BindBuffer(name, targetIndex);
    gl.glUnmapBuffer(target);
}

void GLInterfaceGLES::FlushMappedBufferRange(GLuint name, int targetIndex, GLintptr offset, GLsizeiptr length)
{
    const GLenum target = BindBuffer(name, targetIndex);
    gl.glFlushMappedBufferRange(target, offset, length);
}

void GLInterfaceGLES::CopyBufferSubData(
    GLuint source, GLuint destination, GLintptr sourceOffset, GLintptr destinationOffset, GLsizeiptr size)
{
    // Index 2 is GL_COPY_WRITE_BUFFER. The read side is bound by hand below and goes through entry
    // 3, which DeleteBuffer clears for the same target; with m_Caching off it is bound on each
    // call.
    BindBuffer(destination, 2);
    if (!m_Caching || m_Buffers[3] != source)
    {
        m_Buffers[3] = source;
        gl.glBindBuffer(GL_COPY_READ_BUFFER, source);
    }
    gl.glCopyBufferSubData(GL_COPY_READ_BUFFER, GL_COPY_WRITE_BUFFER, sourceOffset, destinationOffset, size);
}

// Clears the whole buffer through glClearBufferData with no other path, so the context must have
// that entry point; ClearBufferRange is the variant that can fall back to mapping.
void GLInterfaceGLES::ClearBuffer(GLuint name, int targetIndex)
{
    const GLenum target = BindBuffer(name, targetIndex);
    const GLuint zero = 0;
    gl.glClearBufferData(target, GL_R32UI, GL_RED, GL_UNSIGNED_INT, &zero);
}

// Zeroes the first byteCount bytes, by a GL clear or else by mapping; with neither capability it
// does nothing. The count should be a multiple of 4, as both paths work in 32-bit units: the
// mapped one turns 10 into 8. Mapping also invalidates the whole buffer, so bytes past the range
// are not kept there.
void GLInterfaceGLES::ClearBufferRange(GLuint name, int targetIndex, GLsizeiptr byteCount)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (caps.gl.hasClearBufferData)
    {
        const GLenum target = BindBuffer(name, targetIndex);
        const GLuint zero = 0;
        gl.glClearBufferSubData(target, GL_R32UI, 0, byteCount, GL_RED, GL_UNSIGNED_INT, &zero);
    }
    else if (caps.gl.hasMapBufferRange)
    {
        void* memory = MapBufferRange(name, targetIndex, 0, byteCount, GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT);
        if (memory != nullptr)
            std::memset(memory, 0, size_t(byteCount / 4) * 4);
        UnmapBuffer(name, targetIndex);
    }
}

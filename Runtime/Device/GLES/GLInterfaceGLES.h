#pragma once

#include "Runtime/Device/GLES/GLEntryPointsGLES.h"
#include "Runtime/Device/GLES/TranslationTablesGLES.h"
#include "Runtime/CoreServices/Containers/CoreString.h"
#include "Runtime/CoreServices/Threads/Thread.h"

#include <cstdint>

struct DeviceStateGLES;
struct RenderSurfaceBase;
struct RenderTargetSetup;

// 0 and -1 both mean "no GL object"; the delete operations leave -1 (vertex arrays 0).
constexpr GLuint kGLNoName = 0xFFFFFFFFu;
inline bool IsValidGLName(GLuint name)
{
    return name != 0 && name != kGLNoName;
}

// What a context contributes to a state reset: its default framebuffer and vertex array.
struct GLContextRecordGLES
{
    GLuint defaultFramebuffer = 0;
    GLuint defaultVertexArray = 0;
};

// The bit sizes of the bound draw framebuffer; fields not queried stay 0.
struct FramebufferBitsGLES
{
    int red, green, blue, alpha, depth, stencil, samples, sampleBuffers, coverageSamples, coverageBuffers;
};

// The one road to GL for the back end: the entry-point table, the translation tables and a
// cache of what GL was last told, so that redundant binds and switches make no call. The cache
// is trusted only after ResetState; until then (and during it) every operation calls GL.
// Used only on the thread that owns the GL context; nothing here is locked.
class GLInterfaceGLES
{
public:
    static constexpr int kTextureUnitCount = 32;
    static constexpr int kAttributeCount = 11;
    static constexpr int kUniformBufferSlots = 64;
    static constexpr int kTransformFeedbackSlots = 4;
    static constexpr int kStorageBufferSlots = 24;
    static constexpr int kAtomicCounterSlots = 8;

    GLInterfaceGLES();
    // Stops being the current interface: objects that outlive it (programs) then skip GL.
    ~GLInterfaceGLES();
    GLInterfaceGLES(const GLInterfaceGLES&) = delete;
    GLInterfaceGLES& operator=(const GLInterfaceGLES&) = delete;

    // Resolves the entry points, detects the capabilities and builds the translation tables.
    // False, with an error naming it, when a GL ES 2 core entry point is missing.
    bool Init(int apiLevel, GLEntryPointSource* source = nullptr);

    GLEntryPointsGLES gl;
    TranslationTablesGLES tables;

    int ApiLevel() const { return m_ApiLevel; }
    void* PlatformContext() const { return m_PlatformContext; }

    // The device state whose dirty bits element-array binds and buffer deletions set; null none.
    void SetDeviceState(DeviceStateGLES* state) { m_DeviceState = state; }
    DeviceStateGLES* GetDeviceState() const { return m_DeviceState; }

    // State cache.
    bool IsCaching() const { return m_Caching; }
    void EnableCapability(int capability);
    void DisableCapability(int capability);
    bool IsCapabilityEnabled(int capability) const { return (m_Capabilities >> capability) & 1; }
    void UseProgram(GLuint program, uint32_t tessellation = 0);
    GLuint CurrentProgram() const { return m_Program; }
    void BindFramebuffer(int slot, GLuint framebuffer);
    GLuint BoundFramebuffer(int slot) const { return m_Framebuffers[slot]; }
    void ActiveTexture(int unit);
    void BindTexture(GLuint texture, int targetIndex);
    void BindTextureOnUnit(int unit, GLuint texture, int targetIndex);
    GLuint BoundTexture(int unit) const { return m_Units[unit].texture; }
    void BindSampler(int unit, GLuint sampler);
    GLenum BindBuffer(GLuint buffer, int targetIndex);
    void UnbindBuffer(int targetIndex);
    void BindElementArrayBuffer(GLuint buffer);
    void BindDrawIndirectBuffer(GLuint buffer);
    void BindUniformBufferBase(int slot, GLuint buffer);
    void BindTransformFeedbackBufferBase(int slot, GLuint buffer);
    void BindStorageBufferBase(int slot, GLuint buffer);
    void BindAtomicCounterBufferBase(int slot, GLuint buffer);
    GLuint GenVertexArray();
    void DeleteVertexArray(GLuint& name);
    void BindVertexArray(GLuint name);
    bool IsVertexArray(GLuint name);
    void SetVertexAttribute(int attribute, GLuint buffer, int kind, int componentCount, int componentType,
        uint32_t stride, uint64_t offset);
    void DisableVertexAttribute(int attribute);
    void SetPatchVertices(int count);
    void SetCullMode(int mode);
    void ApplyStencilState(const StencilStateGLES* state, int reference);
    GLint GetInteger(GLenum parameter);
    void ResetState(const GLContextRecordGLES& context);

    // Buffers.
    GLuint CreateBuffer(int targetIndex, GLsizeiptr size, const void* data, GLenum usage);
    void DeleteBuffer(GLuint& name);
    GLuint BufferData(GLuint name, int targetIndex, GLsizeiptr size, const void* data, GLenum usage);
    void BufferSubData(GLuint name, int targetIndex, GLintptr offset, GLsizeiptr size, const void* data);
    void* MapBufferRange(GLuint name, int targetIndex, GLintptr offset, GLsizeiptr length, GLbitfield access);
    void UnmapBuffer(GLuint name, int targetIndex);
    void FlushMappedBufferRange(GLuint name, int targetIndex, GLintptr offset, GLsizeiptr length);
    void CopyBufferSubData(GLuint source, GLuint destination, GLintptr sourceOffset, GLintptr destinationOffset,
        GLsizeiptr size);
    void ClearBuffer(GLuint name, int targetIndex);
    void ClearBufferRange(GLuint name, int targetIndex, GLsizeiptr byteCount);

    // Textures, samplers and renderbuffers.
    GLuint GenTexture();
    GLuint CreateTexture(int targetIndex, uint32_t formatRow, int mipCount, int width, int height, int depth);
    int CreateTextureStorage(
        GLuint texture, int targetIndex, uint32_t formatRow, int mipCount, int width, int height, int depth);
    void UploadTextureLevel(GLuint texture, int targetIndex, int cubeFace, uint32_t formatRow, int level, int width,
        int height, int depth, GLsizei imageSize, const void* data);
    void UploadTextureRegion(GLuint texture, int targetIndex, uint32_t formatRow, int level, int x, int y, int z,
        int width, int height, int depth, GLsizei imageSize, const void* data);
    void GenerateTextureMipmaps(GLuint texture, int targetIndex);
    void SetTextureParameters(int targetIndex, int filterMode, int wrapMode, int anisotropy, bool hasMipMaps,
        int compareSelector, float mipBias, int sRGBDecodeSelector);
    void SetTextureSwizzle(int targetIndex, uint32_t swizzle);
    void DeleteTexture(GLuint& texture);
    bool CreateSparseTexture(int targetIndex, uint32_t formatRow, int mipCount, int width, int height,
        int& tileWidth, int& tileHeight, int& firstNonResidentLevel);
    void CommitTexturePages(
        int targetIndex, int level, int x, int y, int z, int width, int height, int depth, bool commit);
    GLuint CreateSampler(int filterMode, int wrapMode, int anisotropy);
    void DeleteSampler(GLuint& sampler);
    GLuint CreateRenderbuffer(int sampleCount, uint32_t formatRow, int width, int height);
    void DeleteRenderbuffer(GLuint& name);

    // Shaders and programs.
    GLuint CompileShader(int stage, const char* source);
    bool CheckShaderCompiled(GLuint& shader);
    void DeleteShader(GLuint& shader);
    GLuint CreateProgram(GLuint vertex, GLuint tessControl, GLuint tessEvaluation, GLuint geometry, GLuint fragment);
    GLuint CreateComputeProgram(GLuint compute);
    void LinkProgram(GLuint program);
    bool CheckProgramLinked(GLuint& program);
    void DeleteProgram(GLuint& program);
    GLuint CreateProgramObject();

    // Framebuffers.
    GLuint GenFramebuffer();
    void DeleteFramebuffer(GLuint& framebuffer, GLuint replacement);
    bool CheckFramebuffer(GLuint framebuffer);
    void SetDrawBuffers(int count, const GLenum* buffers);
    void BlitFramebuffer(GLuint source, int readSelector, GLuint destination, int sourceX, int sourceY,
        int destinationX, int destinationY, int width, int height, int blitSelector);
    void BlitFramebufferSimple(
        GLuint source, int readSelector, GLuint destination, int width, int height, int blitSelector);
    FramebufferBitsGLES ReadFramebufferBits();

    // Draws, clears and labels.
    void DrawArrays(int topology, int firstVertex, int vertexCount, int instanceCount);
    void DrawElements(int topology, uintptr_t byteOffset, int indexCount, int baseVertex, int instanceCount);
    void DrawTransformFeedback(int topology, int vertexCount);
    void DrawArraysIndirect(int topology, uintptr_t byteOffset);
    void ClearTargets(GLbitfield bits, const float (&color)[4], int stencil, float depth);
    void SubmitCommands(int mode);
    void SetObjectLabel(int objectKind, GLuint name, GLsizei length, const char* label);
    void GetObjectLabel(int objectKind, GLuint name, GLsizei bufferSize, GLsizei* length, char* label);

private:
    friend void FillEntryPoints(GLInterfaceGLES&, int, GLEntryPointSource*);

    struct TextureUnitCache
    {
        GLuint texture;
        int targetIndex;
        GLuint sampler;
    };
    struct AttributeRecord
    {
        uint64_t offset;
        uint32_t stride;
        GLuint buffer;
        uint32_t key;
        bool operator==(const AttributeRecord&) const = default;
    };

    void ResetCacheFields();
    void SetMatrixDirtyBits();
    void BindBufferBaseCached(GLenum target, GLuint* cache, int slot, GLuint buffer);
    void UnbindBufferIfBound(GLenum target, GLuint& cache, GLuint name);
    GLenum DrawMode(int topology) const;

    int m_ApiLevel = 0;
    void* m_PlatformContext = nullptr;
    ThreadID m_Thread = {};
    DeviceStateGLES* m_DeviceState = nullptr;

    bool m_Caching = false;
    GLuint m_Program = 0;
    uint32_t m_ProgramTessellation = 0;
    GLuint m_Framebuffers[2] = {};
    GLuint m_Buffers[10] = {};
    GLuint m_UniformBuffers[kUniformBufferSlots] = {};
    GLuint m_TransformFeedbackBuffers[kTransformFeedbackSlots] = {};
    GLuint m_StorageBuffers[kStorageBufferSlots] = {};
    GLuint m_AtomicCounterBuffers[kAtomicCounterSlots] = {};
    GLuint m_VertexArray = 0;
    uint64_t m_Capabilities = 0;
    uint32_t m_EnabledAttributes = 0;
    AttributeRecord m_Attributes[kAttributeCount] = {};
    int m_CullMode = 0;
    int m_PatchVertices = 0;
    const StencilStateGLES* m_StencilState = nullptr;
    int m_StencilReference = 0;
    GLuint m_DefaultVertexArray = 0;
    int m_ActiveUnit = 0;
    TextureUnitCache m_Units[kTextureUnitCount] = {};
};

// The set-up of the host's display surfaces: colour 0 and the depth surface as given, one colour
// when a colour surface is given (else none), mip level 0, cube face -1, every action and flag 0.
void InitRenderTargetSetup(RenderTargetSetup& setup, RenderSurfaceBase* color, RenderSurfaceBase* depth);

// The most recently initialised interface; the GL helpers use it when not handed one.
GLInterfaceGLES* GetCurrentGLInterface();

// Extension queries on the interface's context; every answer is false under "-no-extensions".
bool HasGLExtension(GLInterfaceGLES& gl, const char* extension);
CoreString GetGLExtensionString(GLInterfaceGLES& gl);
// 0 vendor, 1 renderer, 2 version, 3 extensions.
const char* GetGLString(GLInterfaceGLES& gl, int selector);

/*
 * Carries bone matrices from a CPU-side write area to the skinning vertex program by three
 * interchangeable routes. An update is Map, fill, Commit; a draw is Bind, the draw itself, then
 * AfterDraw. The plain-uniform route uploads only in Bind, while the other two have their data in
 * a GL object by the end of Commit. Uniform block and texture both use slot 0, which the program
 * builder assigns to them in the program.
 */
#include "Runtime/Device/GLES/Skinning/TFMethod.h"

#include "Runtime/Device/GLES/BufferManagerGLES.h"
#include "Runtime/Device/GLES/DataBufferGLES.h"
#include "Runtime/Device/GLES/DeviceStateGLES.h"
#include "Runtime/Device/GLES/GLInterfaceGLES.h"
#include "Runtime/Device/GLES/GraphicsCapsGLES.h"

namespace
{
constexpr int kTFConstantBufferUsage = 8;
constexpr int kTFTexture2DTarget = 2;
constexpr int kTFBoneFloats = 12;
} // namespace

bool UniformTFMethodCanHandle(uint32_t boneCount)
{
    // Four components make one vec4 and a bone takes three. With 1024 components this is (256 -
    // 10) / 3 = 82, and the strict comparison admits 81 bones. A small capability value makes the
    // limit negative, so the comparison is done in signed 64 bits and then refuses every count.
    const int limit = (GetGraphicsCaps().gl.maxVertexUniformComponents / 4 - 10) / 3;
    return int64_t(boneCount) < int64_t(limit);
}

UniformTFMethod::UniformTFMethod()
    : TFMethod(kUniform)
    , m_Data(kMemGfxDevice)
{
}

float* UniformTFMethod::Map(int floatCount)
{
    // Sized exactly, not just grown, because Bind derives its vector count from the size: 8 bones
    // are 96 floats, hence 24 vectors.
    m_Data.resize_uninitialized(size_t(floatCount));
    return m_Data.data();
}

void UniformTFMethod::Bind(GLint location)
{
    // Uniform values belong to the current program, so the skinning program must be in use before
    // this call.
    GetCurrentGLInterface()->gl.glUniform4fv(location, GLsizei(m_Data.size() / 4), m_Data.data());
}

bool UniformTFMethod::CanHandle(uint32_t boneCount) const
{
    return UniformTFMethodCanHandle(boneCount);
}

UniformBufferTFMethod::UniformBufferTFMethod()
    : TFMethod(kUniformBuffer)
{
}

UniformBufferTFMethod::~UniformBufferTFMethod()
{
    if (m_Buffer != nullptr)
        m_Buffer->Release();
}

float* UniformBufferTFMethod::Map(int floatCount)
{
    // The previous buffer is given back first, so the object holds at most one. Invalidating the
    // mapping discards old contents: floats the caller does not write are undefined.
    if (m_Buffer != nullptr)
        m_Buffer->Release();
    const int bytes = floatCount * 4;
    m_Buffer = GetBufferManager().AcquireBuffer(bytes, kTFConstantBufferUsage, false);
    m_Mapped = static_cast<float*>(m_Buffer->Map(0, bytes, GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT));
    return m_Mapped;
}

void UniformBufferTFMethod::Commit()
{
    // Clearing m_Mapped below makes a repeated Commit, or one after a failed mapping, do nothing.
    if (m_Buffer == nullptr || m_Mapped == nullptr)
        return;
    m_Buffer->Unmap();
    m_Buffer->MarkUpdated();
    m_Mapped = nullptr;
}

void UniformBufferTFMethod::Bind(GLint)
{
    if (m_Buffer != nullptr)
        GetCurrentGLInterface()->BindUniformBufferBase(0, m_Buffer->GetName());
}

void UniformBufferTFMethod::AfterDraw()
{
    if (m_Buffer != nullptr)
        m_Buffer->RecordUse();
}

bool UniformBufferTFMethod::CanHandle(uint32_t boneCount) const
{
    // Uniform blocks misbehave on Adreno drivers; the detection leaves them unusable there, and
    // the vendor test is repeated so a hand-set capability record cannot bring them back.
    const GraphicsCapsGL& gl = GetGraphicsCaps().gl;
    // A bone is three vec4 of 16 bytes, so 48 bytes; a 16384-byte block holds 341 bones.
    return gl.hasUsableUniformBuffers && !gl.isAdreno && uint32_t(gl.maxUniformBlockSize / 48) >= boneCount;
}

TextureTFMethod::TextureTFMethod()
    : TFMethod(kTexture)
    , m_Data(kMemGfxDevice)
{
    GLInterfaceGLES& gl = *GetCurrentGLInterface();
    // Only names are made here. The row counts start at zero, so the first Commit to a slot with a
    // non-zero row count creates its storage.
    for (GLuint& texture : m_Textures)
        texture = gl.GenTexture();
}

TextureTFMethod::~TextureTFMethod()
{
    GLInterfaceGLES* gl = GetCurrentGLInterface();
    if (gl == nullptr)
        return;
    for (GLuint& texture : m_Textures)
        gl->DeleteTexture(texture);
}

float* TextureTFMethod::Map(int floatCount)
{
    m_CurrentRows = floatCount / kTFBoneFloats;
    // This array only grows, so Commit must take its size from m_CurrentRows and not from the
    // array.
    if (m_Data.size() < size_t(floatCount))
        m_Data.resize_uninitialized(size_t(floatCount));
    return m_Data.data();
}

void TextureTFMethod::Commit()
{
    GLInterfaceGLES& gl = *GetCurrentGLInterface();
    const uint32_t row = TranslationTablesGLES::FormatRowForGLInternalFormat(GL_RGBA32F);
    GLuint& texture = m_Textures[m_RingIndex];
    // The program samples at row i / boneCount, so the texture must have exactly boneCount rows:
    // one left over from a larger pose would be read at the wrong rows.
    if (m_Rows[m_RingIndex] != m_CurrentRows)
    {
        gl.DeleteTexture(texture);
        texture = gl.CreateTexture(kTFTexture2DTarget, row, 1, 3, m_CurrentRows, 1);
        m_Rows[m_RingIndex] = m_CurrentRows;
    }
    // A row is 3 texels of 16 bytes: 8 bones upload 384 bytes.
    gl.UploadTextureLevel(texture, kTFTexture2DTarget, -1, row, 0, 3, m_CurrentRows, 1,
        GLsizei(m_CurrentRows * kTFBoneFloats * 4), m_Data.data());
}

void TextureTFMethod::Bind(GLint)
{
    GLInterfaceGLES& gl = *GetCurrentGLInterface();
    DeviceStateGLES* state = GetCurrentDeviceStateGLES();
    if (state != nullptr)
        BindDeviceTexture(gl, *state, m_Textures[m_RingIndex], kTFTexture2DTarget, 0, 0);
    else
        gl.BindTextureOnUnit(0, m_Textures[m_RingIndex], kTFTexture2DTarget);
    // Float textures are not filterable everywhere and have one level: sample texels as stored.
    gl.gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl.gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

void TextureTFMethod::AfterDraw()
{
    GLInterfaceGLES& gl = *GetCurrentGLInterface();
    DeviceStateGLES* state = GetCurrentDeviceStateGLES();
    if (state != nullptr)
        BindDeviceTexture(gl, *state, 0, kTFTexture2DTarget, 0, 0);
    else
        gl.BindTextureOnUnit(0, 0, kTFTexture2DTarget);
    // The slot advances only after a draw, so Bind finds the one Commit filled, and updates with
    // no draw between them reuse the same slot.
    m_RingIndex = (m_RingIndex + 1) % kRingSize;
}

bool TextureTFMethod::CanHandle(uint32_t boneCount) const
{
    return uint32_t(GetGraphicsCaps().maxTextureSize) >= boneCount;
}

/*
 * Creates, fills, configures and deletes textures, samplers and renderbuffers, taking GL formats
 * from the table row that the caller names. CreateTextureStorage allocates a texture and the
 * upload methods then fill it. The storage, upload and mipmap methods borrow the active unit
 * through BindTexture and put the previous binding back, so the unit cache stays in step with GL.
 * SetTextureParameters, SetTextureSwizzle, CreateSparseTexture and CommitTexturePages take just a
 * target index and act on the texture bound to the active unit, so the caller has to bind it
 * first. Target index 2 is 2D, 3 is 3D and 4 is a cube map.
 */
#include "Runtime/Device/GLES/GLInterfaceGLES.h"

#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/Device/GLES/GraphicsCapsGLES.h"

#include <algorithm>

namespace
{
// Halves the largest side down to 1 and counts the levels of that full chain: 256 gives 9, and 100
// gives 7 (100, 50, 25, 12, 6, 3, 1). Sizes of 1 or less give 1.
int MipCountOfImage(int width, int height, int depth)
{
    int size = std::max(std::max(width, height), depth);
    int count = 1;
    while (size > 1)
    {
        size >>= 1;
        ++count;
    }
    return count;
}

// The smallest mip size a compressed family keeps: PVRTC blocks stop at 16 (2 bpp) or 8 (4 bpp,
// 2D only), ETC and EAC at 4.
int SmallestKeptMipSize(uint32_t row, uint32_t flags, int targetIndex)
{
    if (row == 39 || row == 40 || row == 43 || row == 44)
        return 16;
    if (row == 41 || row == 42 || row == 45 || row == 46)
        return targetIndex == 2 ? 8 : 16;
    return (flags & kFormatFlagETC) != 0 ? 4 : 1;
}

bool IsCompressedRow(const FormatDescGLES& desc)
{
    return (desc.flags & kFormatFlagCompressed) != 0;
}
} // namespace

GLuint GLInterfaceGLES::GenTexture()
{
    GLuint name = 0;
    gl.glGenTextures(1, &name);
    return name;
}

// The mip count that CreateTextureStorage settles on is not passed on here; a caller that needs it
// must call that method directly.
GLuint GLInterfaceGLES::CreateTexture(int targetIndex, uint32_t formatRow, int mipCount, int width, int height, int depth)
{
    const GLuint texture = GenTexture();
    CreateTextureStorage(texture, targetIndex, formatRow, mipCount, width, height, depth);
    return texture;
}

// Allocates storage for an existing name and returns the mip count it settled on, which can be
// lower than requested. A texture that is already immutable is left as it is, and the count is
// still returned.
int GLInterfaceGLES::CreateTextureStorage(
    GLuint texture, int targetIndex, uint32_t formatRow, int mipCount, int width, int height, int depth)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    const FormatDescGLES& desc = tables.FormatDesc(formatRow);
    if (mipCount > 1)
    {
        // Levels below the kept size are cut. For a 256x256 ETC texture of depth 1, kept is 4 and
        // dropped is 3 (the levels 4, 2 and 1), so 9 levels become 9 - 3 + 1 = 7, ending at 4x4. A
        // request shorter than the dropped part falls back to a single level.
        const int kept = SmallestKeptMipSize(formatRow, desc.flags, targetIndex);
        const int dropped = MipCountOfImage(kept, kept, depth);
        mipCount = mipCount < dropped ? 1 : mipCount - dropped + 1;
    }

    // This has to be a copy, because BindTexture overwrites the record of this unit and the old
    // values are needed at the end.
    const TextureUnitCache previous = m_Units[m_ActiveUnit];
    BindTexture(texture, targetIndex);
    const GLenum target = tables.TextureTarget(targetIndex);

    bool hasStorage = false;
    if (caps.gl.hasTextureStorage)
    {
        // Immutable storage can be specified just once per texture. If an earlier call has done
        // it, allocating again would be a GL error.
        GLint immutable = 0;
        gl.glGetTexParameteriv(target, GL_TEXTURE_IMMUTABLE_FORMAT, &immutable);
        hasStorage = immutable == 1;
    }
    if (!hasStorage)
    {
        // GL's default minification filter expects a mip chain, which a one-level texture lacks;
        // GL_NEAREST keeps such a texture complete.
        gl.glTexParameteri(target, GL_TEXTURE_MIN_FILTER, mipCount < 2 ? GL_NEAREST : GL_NEAREST_MIPMAP_NEAREST);
        gl.glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        if (caps.gl.hasTextureBaseLevel)
            gl.glTexParameteri(target, GL_TEXTURE_BASE_LEVEL, 0);
        // This is the highest level index and not a count: 7 levels run from 0 to 6. It keeps GL
        // from expecting the levels that were cut above.
        if (caps.supportsMipMaxLevel)
            gl.glTexParameteri(target, GL_TEXTURE_MAX_LEVEL, mipCount - 1);

        // Immutable storage allocates the whole chain in one call, and the 2D form covers the six
        // faces of a cube map as well.
        if ((desc.flags & kFormatFlagStorage) != 0)
        {
            if (targetIndex == 3)
                gl.glTexStorage3D(target, mipCount, desc.internalFormat, width, height, depth);
            else
                gl.glTexStorage2D(target, mipCount, desc.internalFormat, width, height);
        }
        else
        {
            bool allocated = true;
            if (IsCompressedRow(desc))
            {
                // A compressed 3D texture would need a compressed 3D image upload, which is not
                // resolved: such textures get no storage here.
                if (targetIndex == 2)
                    gl.glCompressedTexImage2D(target, 0, desc.internalFormat, width, height, 0, 0, nullptr);
                else if (targetIndex == 4)
                    for (int face = 0; face < 6; ++face)
                        gl.glCompressedTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + GLenum(face), 0, desc.internalFormat,
                            width, height, 0, 0, nullptr);
                else
                    allocated = false;
            }
            else
            {
                // ES 2.0 requires the internal format to equal the pixel format, so level 1 passes
                // the same value for both.
                const GLint internal = GLint(m_ApiLevel == 1 ? desc.format : desc.internalFormat);
                if (targetIndex == 3)
                    gl.glTexImage3D(target, 0, internal, width, height, depth, 0, desc.format, desc.type, nullptr);
                else if (targetIndex == 4)
                    for (int face = 0; face < 6; ++face)
                        gl.glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + GLenum(face), 0, internal, width, height, 0,
                            desc.format, desc.type, nullptr);
                else
                    gl.glTexImage2D(target, 0, internal, width, height, 0, desc.format, desc.type, nullptr);
            }
            // Just level 0 has been specified on this path. Generating mipmaps from it makes GL
            // allocate the remaining levels, even though there is no image data yet.
            if (allocated && mipCount >= 2)
                gl.glGenerateMipmap(target);
        }
    }
    BindTexture(previous.texture, previous.targetIndex);
    return mipCount;
}

// Writes one whole level. cubeFace is 0 to 5 for a face of a cube map and negative for other
// textures.
void GLInterfaceGLES::UploadTextureLevel(GLuint texture, int targetIndex, int cubeFace, uint32_t formatRow, int level,
    int width, int height, int depth, GLsizei imageSize, const void* data)
{
    const FormatDescGLES& desc = tables.FormatDesc(formatRow);
    const TextureUnitCache previous = m_Units[m_ActiveUnit];
    BindTexture(texture, targetIndex);
    // A cube map is bound through its own target, but image calls need the target of one face. The
    // face enums are consecutive from positive X, so face 3 is negative Y.
    const GLenum target =
        cubeFace >= 0 ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + GLenum(cubeFace) : tables.TextureTarget(targetIndex);
    // Immutable storage cannot be respecified, so these formats write into levels that must
    // already have been allocated. The other formats define the level anew and need no earlier
    // allocation.
    if ((desc.flags & kFormatFlagStorage) != 0)
    {
        if (IsCompressedRow(desc))
            gl.glCompressedTexSubImage2D(target, level, 0, 0, width, height, desc.internalFormat, imageSize, data);
        else if (targetIndex == 3)
            gl.glTexSubImage3D(target, level, 0, 0, 0, width, height, depth, desc.format, desc.type, data);
        else
            gl.glTexSubImage2D(target, level, 0, 0, width, height, desc.format, desc.type, data);
    }
    else
    {
        const GLint internal = GLint(m_ApiLevel == 1 ? desc.format : desc.internalFormat);
        if (IsCompressedRow(desc))
            gl.glCompressedTexImage2D(target, level, desc.internalFormat, width, height, 0, imageSize, data);
        else if (targetIndex == 3)
            gl.glTexImage3D(target, level, internal, width, height, depth, 0, desc.format, desc.type, data);
        else
            gl.glTexImage2D(target, level, internal, width, height, 0, desc.format, desc.type, data);
    }
    BindTexture(previous.texture, previous.targetIndex);
}

// Updates part of a level that must already exist, however it was allocated. z and depth are used
// just for uncompressed 3D textures. For compressed formats the region has to fit the block grid,
// which is not checked here.
void GLInterfaceGLES::UploadTextureRegion(GLuint texture, int targetIndex, uint32_t formatRow, int level, int x, int y,
    int z, int width, int height, int depth, GLsizei imageSize, const void* data)
{
    const FormatDescGLES& desc = tables.FormatDesc(formatRow);
    const TextureUnitCache previous = m_Units[m_ActiveUnit];
    BindTexture(texture, targetIndex);
    const GLenum target = tables.TextureTarget(targetIndex);
    if (IsCompressedRow(desc))
        gl.glCompressedTexSubImage2D(target, level, x, y, width, height, desc.internalFormat, imageSize, data);
    else if (targetIndex == 3)
        gl.glTexSubImage3D(target, level, x, y, z, width, height, depth, desc.format, desc.type, data);
    else
        gl.glTexSubImage2D(target, level, x, y, width, height, desc.format, desc.type, data);
    BindTexture(previous.texture, previous.targetIndex);
}

// The base level must hold its final data before this call, since GL derives the smaller levels
// from it and later uploads do not refresh them.
void GLInterfaceGLES::GenerateTextureMipmaps(GLuint texture, int targetIndex)
{
    const TextureUnitCache previous = m_Units[m_ActiveUnit];
    BindTexture(texture, targetIndex);
    gl.glGenerateMipmap(tables.TextureTarget(targetIndex));
    BindTexture(previous.texture, previous.targetIndex);
}

void GLInterfaceGLES::SetTextureParameters(int targetIndex, int filterMode, int wrapMode, int anisotropy,
    bool hasMipMaps, int compareSelector, float mipBias, int sRGBDecodeSelector)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    const GLenum target = tables.TextureTarget(targetIndex);
    const GLint wrap = GLint(TranslateWrapMode(wrapMode));
    gl.glTexParameteri(target, GL_TEXTURE_WRAP_S, wrap);
    gl.glTexParameteri(target, GL_TEXTURE_WRAP_T, wrap);
    if (caps.supports3DTextures)
        gl.glTexParameteri(target, GL_TEXTURE_WRAP_R, wrap);
    gl.glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GLint(TranslateMagFilter(filterMode)));
    gl.glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GLint(TranslateMinFilter(filterMode, hasMipMaps)));
    // Zero or less leaves the texture's anisotropy as it was. Larger requests are capped, so 16 on
    // a device with a maximum of 8 sets 8.
    if (anisotropy > 0 && caps.supportsAnisotropicFiltering)
        gl.glTexParameteri(target, GL_TEXTURE_MAX_ANISOTROPY_EXT, std::min(caps.maxAnisotropy, anisotropy));
    if (caps.hasMipLodBias)
        gl.glTexParameterf(target, GL_TEXTURE_LOD_BIAS, mipBias);
    if (caps.supportsNativeShadowMaps)
    {
        // Selector 0 turns depth comparison on and 1 turns it off; another value keeps the mode
        // the texture already has.
        if (compareSelector == 0)
        {
            gl.glTexParameteri(target, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
            gl.glTexParameteri(target, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        }
        else if (compareSelector == 1)
        {
            gl.glTexParameteri(target, GL_TEXTURE_COMPARE_MODE, GL_NONE);
        }
    }
    // Selector 1 samples the stored sRGB values without decoding and 0 decodes them to linear;
    // other values change nothing.
    if (caps.gl.hasSRGBDecodeControl && (sRGBDecodeSelector == 0 || sRGBDecodeSelector == 1))
        gl.glTexParameteri(
            target, GL_TEXTURE_SRGB_DECODE_EXT, sRGBDecodeSelector == 1 ? GL_SKIP_DECODE_EXT : GL_DECODE_EXT);
}

void GLInterfaceGLES::SetTextureSwizzle(int targetIndex, uint32_t swizzle)
{
    const GLenum target = tables.TextureTarget(targetIndex);
    // The set must hold four entries, read in the order red, green, blue, alpha.
    const GLint* set = SwizzleSet(swizzle);
    gl.glTexParameteri(target, GL_TEXTURE_SWIZZLE_R, set[0]);
    gl.glTexParameteri(target, GL_TEXTURE_SWIZZLE_G, set[1]);
    gl.glTexParameteri(target, GL_TEXTURE_SWIZZLE_B, set[2]);
    gl.glTexParameteri(target, GL_TEXTURE_SWIZZLE_A, set[3]);
}

void GLInterfaceGLES::DeleteTexture(GLuint& texture)
{
    if (!IsValidGLName(texture))
        return;
    const int active = m_ActiveUnit;
    const int units = std::min(GetGraphicsCaps().maxTextureUnitsForDelete, kTextureUnitCount);
    // GL drops a deleted texture from its units by itself, but the cache would not notice. A new
    // texture could then receive the same name, and BindTexture would skip a bind that is needed.
    for (int unit = 0; unit < units; ++unit)
        if (m_Units[unit].texture == texture)
            BindTextureOnUnit(unit, 0, m_Units[unit].targetIndex);
    // The loop above may have moved the active unit, so it is moved back. While caching is off the
    // call is sent regardless.
    if (!m_Caching || m_ActiveUnit != active)
    {
        m_ActiveUnit = active;
        gl.glActiveTexture(GL_TEXTURE0 + GLenum(active));
    }
    gl.glDeleteTextures(1, &texture);
    texture = kGLNoName;
}

// The tile sizes are written before they are checked, so the caller has them on failure too;
// firstNonResidentLevel is left untouched in that case.
bool GLInterfaceGLES::CreateSparseTexture(int targetIndex, uint32_t formatRow, int mipCount, int width, int height,
    int& tileWidth, int& tileHeight, int& firstNonResidentLevel)
{
    const FormatDescGLES& desc = tables.FormatDesc(formatRow);
    const GLenum target = tables.TextureTarget(targetIndex);
    GLint value = 0;
    gl.glGetInternalformativ(target, desc.internalFormat, GL_VIRTUAL_PAGE_SIZE_X_ARB, 1, &value);
    tileWidth = value;
    value = 0;
    gl.glGetInternalformativ(target, desc.internalFormat, GL_VIRTUAL_PAGE_SIZE_Y_ARB, 1, &value);
    tileHeight = value;
    // The tests for zero come first and also keep the remainders from dividing by zero. With
    // 128x128 tiles a width of 300 is refused, as 300 % 128 is 44.
    if (tileWidth <= 0 || tileHeight <= 0 || width % tileWidth != 0 || height % tileHeight != 0)
    {
        RADIR_LOG_ERROR(FormatString("Sparse textures on OpenGL must be multiple of tile size. Tile size for this format "
                                     "is %ix%i; trying to create texture of size %ix%i",
            tileWidth, tileHeight, width, height)
                            .c_str());
        return false;
    }
    // The sparse flag has to precede glTexStorage2D, because GL fixes the kind of storage when it
    // is allocated.
    gl.glTexParameteri(target, GL_TEXTURE_SPARSE_ARB, GL_TRUE);
    gl.glTexStorage2D(target, mipCount, desc.internalFormat, width, height);
    firstNonResidentLevel = GetInteger(GL_NUM_SPARSE_LEVELS_ARB);
    if (firstNonResidentLevel < mipCount)
    {
        const int level = firstNonResidentLevel;
        // Shifting can bring the shorter side to 0, so each side is held at 1 or more: 256x64 at
        // level 7 becomes 2x1 and not 2x0.
        CommitTexturePages(
            targetIndex, level, 0, 0, 0, std::max(1, width >> level), std::max(1, height >> level), 1, true);
    }
    return true;
}

void GLInterfaceGLES::CommitTexturePages(
    int targetIndex, int level, int x, int y, int z, int width, int height, int depth, bool commit)
{
    gl.glTexPageCommitment(
        tables.TextureTarget(targetIndex), level, x, y, z, width, height, depth, commit ? GL_TRUE : GL_FALSE);
}

GLuint GLInterfaceGLES::CreateSampler(int filterMode, int wrapMode, int anisotropy)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    GLuint sampler = 0;
    gl.glGenSamplers(1, &sampler);
    const GLint wrap = GLint(TranslateWrapMode(wrapMode));
    gl.glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, wrap);
    gl.glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, wrap);
    if (caps.supports3DTextures)
        gl.glSamplerParameteri(sampler, GL_TEXTURE_WRAP_R, wrap);
    gl.glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, GLint(TranslateMagFilter(filterMode)));
    // A sampler is not tied to one texture, so there is no mip chain to ask about; the filter is
    // chosen as for a texture without mipmaps.
    gl.glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, GLint(TranslateMinFilter(filterMode, false)));
    if (anisotropy > 0 && caps.supportsAnisotropicFiltering)
        gl.glSamplerParameteri(sampler, GL_TEXTURE_MAX_ANISOTROPY_EXT, std::min(caps.maxAnisotropy, anisotropy));
    return sampler;
}

void GLInterfaceGLES::DeleteSampler(GLuint& sampler)
{
    if (!IsValidGLName(sampler))
        return;
    // GL unbinds a deleted sampler from every unit, and may hand its name out again.
    for (TextureUnitCache& unit : m_Units)
        if (unit.sampler == sampler)
            unit.sampler = 0;
    gl.glDeleteSamplers(1, &sampler);
    sampler = kGLNoName;
}

GLuint GLInterfaceGLES::CreateRenderbuffer(int sampleCount, uint32_t formatRow, int width, int height)
{
    const FormatDescGLES& desc = tables.FormatDesc(formatRow);
    GLuint name = 0;
    gl.glGenRenderbuffers(1, &name);
    gl.glBindRenderbuffer(GL_RENDERBUFFER, name);
    // A sample count of 0 or 1, or a device without multisampled render textures, gets plain
    // storage.
    if (sampleCount >= 2 && GetGraphicsCaps().supportsRenderTextureMSAA)
        gl.glRenderbufferStorageMultisample(GL_RENDERBUFFER, sampleCount, desc.internalFormat, width, height);
    else
        gl.glRenderbufferStorage(GL_RENDERBUFFER, desc.internalFormat, width, height);
    // The renderbuffer binding has no cache entry, so it is bound directly and left at 0
    // afterwards.
    gl.glBindRenderbuffer(GL_RENDERBUFFER, 0);
    return name;
}

void GLInterfaceGLES::DeleteRenderbuffer(GLuint& name)
{
    if (!IsValidGLName(name))
        return;
    gl.glBindRenderbuffer(GL_RENDERBUFFER, 0);
    gl.glDeleteRenderbuffers(1, &name);
    name = kGLNoName;
}

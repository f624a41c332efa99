/*
 * Turns pixel buffers into GL or Metal textures and keeps a record of each until it is flushed. A
 * cache is of one kind for life, set by which create call made it. Each texture holds a reference
 * to its buffer; ReleaseTexture only marks it, and Flush frees the marked ones, setting their GL
 * names aside for later textures of the same size. The GL calls go to whatever context is current,
 * so the cache's own context, or one sharing with it, must be current for creating, flushing and
 * releasing.
 */
#include "Platform/Media/TextureCache.h"

#include "Platform/GLContext/GLContext.h"
#include "Platform/Media/PixelBuffer.h"
#include "Platform/MetalFake/MetalDevice.h"
#include "Platform/MetalFake/MetalObjects.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <algorithm>

namespace
{
struct CacheGLEntryPoints
{
    PFNGLGENTEXTURESPROC GenTextures;
    PFNGLDELETETEXTURESPROC DeleteTextures;
    PFNGLBINDTEXTUREPROC BindTexture;
    PFNGLTEXIMAGE2DPROC TexImage2D;
    PFNGLTEXSUBIMAGE2DPROC TexSubImage2D;
    PFNGLGETINTEGERVPROC GetIntegerv;
    PFNGLPIXELSTOREIPROC PixelStorei;
};

// Looks the entry points up once, on first use, and keeps the result, a null pointer included.
// CreateGLES tests GenTextures for that reason.
const CacheGLEntryPoints& CacheGL()
{
    static const CacheGLEntryPoints s_GL = []
    {
        CacheGLEntryPoints gl {};
        gl.GenTextures = reinterpret_cast<PFNGLGENTEXTURESPROC>(GetGLLibraryProcAddress("glGenTextures"));
        gl.DeleteTextures = reinterpret_cast<PFNGLDELETETEXTURESPROC>(GetGLLibraryProcAddress("glDeleteTextures"));
        gl.BindTexture = reinterpret_cast<PFNGLBINDTEXTUREPROC>(GetGLLibraryProcAddress("glBindTexture"));
        gl.TexImage2D = reinterpret_cast<PFNGLTEXIMAGE2DPROC>(GetGLLibraryProcAddress("glTexImage2D"));
        gl.TexSubImage2D = reinterpret_cast<PFNGLTEXSUBIMAGE2DPROC>(GetGLLibraryProcAddress("glTexSubImage2D"));
        gl.GetIntegerv = reinterpret_cast<PFNGLGETINTEGERVPROC>(GetGLLibraryProcAddress("glGetIntegerv"));
        gl.PixelStorei = reinterpret_cast<PFNGLPIXELSTOREIPROC>(GetGLLibraryProcAddress("glPixelStorei"));
        return gl;
    }();
    return s_GL;
}

// The most GL names kept for reuse once a flush is over.
constexpr size_t kRecycledTextures = 2;
int s_NextCreateFailure = 0;
int s_LiveCaches = 0;

// Reads and clears the armed status, so it fails one creation only. Both create calls ask here
// before they check their arguments, so a call with a null context uses it up too.
int TakeCreateFailure()
{
    const int status = s_NextCreateFailure;
    s_NextCreateFailure = 0;
    return status;
}
} // namespace

TextureCache::TextureCache(void* context, void* device)
    : m_Context(context)
    , m_Device(device)
{
    ++s_LiveCaches;
}

TextureCache::~TextureCache()
{
    --s_LiveCaches;
}

int TextureCache::CreateGLES(void* context, TextureCache** out)
{
    *out = nullptr;
    if (const int failure = TakeCreateFailure(); failure != 0)
        return failure;
    if (context == nullptr || CacheGL().GenTextures == nullptr)
        return kInvalidArgument;
    *out = new TextureCache(context, nullptr);
    return kSuccess;
}

int TextureCache::CreateMetal(void* device, TextureCache** out)
{
    *out = nullptr;
    if (const int failure = TakeCreateFailure(); failure != 0)
        return failure;
    // A non-null device is what makes IsMetal() true later, so it must not get past this check as
    // null.
    if (device == nullptr)
        return kInvalidArgument;
    *out = new TextureCache(nullptr, device);
    return kSuccess;
}

// Frees the textures still held, then the names waiting for reuse, which no texture record owns
// any more. The cache deletes itself, so neither it nor its textures may be used afterwards.
void TextureCache::Release()
{
    for (CacheTexture* texture : m_Textures)
        FreeTexture(texture);
    m_Textures.clear();
    for (const RecycledName& recycled : m_Recycled)
        CacheGL().DeleteTextures(1, &recycled.name);
    delete this;
}

int TextureCache::CreateTextureFromImage(PixelBuffer* image, uint32_t target, uint32_t internalFormat, int width,
    int height, uint32_t format, uint32_t type, int plane, CacheTexture** out)
{
    *out = nullptr;
    // The checks run from the general to the specific and the first mismatch decides the status.
    // Nothing has been allocated or retained yet, so these returns need no cleanup.
    if (IsMetal() || image == nullptr || plane != 0 || target != GL_TEXTURE_2D || internalFormat != GL_RGBA)
        return kInvalidArgument;
    if (format != GL_BGRA_EXT || type != GL_UNSIGNED_BYTE)
        return kInvalidPixelFormat;
    if (width != image->Width() || height != image->Height())
        return kInvalidSize;
    const CacheGLEntryPoints& gl = CacheGL();
    // Remembers the caller's 2D binding on the active texture unit, since the upload has to bind
    // its own texture there.
    GLint previous = 0;
    gl.GetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    GLuint name = TakeRecycled(width, height);
    // A recycled name already has storage of this exact size, so its pixels are overwritten in
    // place; a new name needs TexImage2D to allocate storage first.
    const bool recycled = name != 0;
    if (!recycled)
        gl.GenTextures(1, &name);
    if (name == 0)
        return kAllocationFailed;
    gl.BindTexture(GL_TEXTURE_2D, name);
    // Rows of 4-byte texels always meet this alignment: 3 pixels make 12 bytes, with no padding
    // expected.
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // GL ES takes BGRA only as its own internal format; the system's RGBA-over-BGRA is the same.
    if (recycled)
        gl.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_BGRA_EXT, GL_UNSIGNED_BYTE, image->Data());
    else
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_BGRA_EXT, width, height, 0, GL_BGRA_EXT, GL_UNSIGNED_BYTE, image->Data());
    gl.BindTexture(GL_TEXTURE_2D, GLuint(previous));
    // Retained only now that the texture exists, so the error returns above leave the buffer's
    // count alone. FreeTexture gives this reference back.
    image->Retain();
    *out = new CacheTexture {this, image, target, name, width, height, false, nullptr};
    m_Textures.push_back(*out);
    return kSuccess;
}

int TextureCache::CreateMetalTextureFromImage(
    PixelBuffer* image, uint32_t pixelFormat, int width, int height, int plane, CacheTexture** out)
{
    *out = nullptr;
    if (!IsMetal() || image == nullptr || plane != 0)
        return kInvalidArgument;
    if (pixelFormat != kMetalPixelFormatBGRA8Unorm)
        return kInvalidPixelFormat;
    if (width != image->Width() || height != image->Height())
        return kInvalidSize;
    // The fields not set here keep their defaults: a 2D texture with one level, one slice and one
    // sample.
    mtl::TextureDescriptor descriptor;
    descriptor.pixelFormat = mtl::kPixelFormatBGRA8Unorm;
    descriptor.width = width;
    descriptor.height = height;
    mtl::TextureRef metal = static_cast<mtl::Device*>(m_Device)->newTextureWithDescriptor(descriptor);
    if (metal == nullptr)
        return kAllocationFailed;
    mtl::Region region;
    region.width = width;
    region.height = height;
    // Passes the buffer's own row stride, which need not be width times 4.
    metal->replaceRegion(region, 0, image->Data(), image->BytesPerRow());
    image->Retain();
    *out = new CacheTexture {this, image, 0, 0, width, height, false, std::move(metal)};
    m_Textures.push_back(*out);
    return kSuccess;
}

// Only marks the texture, so a second release before the flush changes nothing. Null and textures
// of another cache are ignored. The next flush deletes the record, so the caller must drop its
// pointer.
void TextureCache::ReleaseTexture(CacheTexture* texture)
{
    if (texture != nullptr && texture->cache == this)
        texture->released = true;
}

void TextureCache::Flush(uint64_t /*flags*/)
{
    ++m_Flushes;
    // Moves the released textures to the back and keeps the order within both groups, so names
    // enter the recycle list in the order their textures were made.
    const auto released = std::stable_partition(
        m_Textures.begin(), m_Textures.end(), [](const CacheTexture* texture) { return !texture->released; });
    for (auto it = released; it != m_Textures.end(); ++it)
    {
        CacheTexture* texture = *it;
        // Metal textures have name 0 and are never recycled here.
        if (texture->name != 0)
        {
            m_Recycled.push_back(RecycledName {texture->name, texture->width, texture->height});
            // The recycle list owns the name now; clearing it stops FreeTexture from deleting it.
            texture->name = 0;
        }
        FreeTexture(texture);
    }
    m_Textures.erase(released, m_Textures.end());
    // Drops the oldest first: with names 5, 6 and 7 in the list, 5 is deleted and 6 and 7 stay.
    while (m_Recycled.size() > kRecycledTextures)
    {
        CacheGL().DeleteTextures(1, &m_Recycled.front().name);
        m_Recycled.erase(m_Recycled.begin());
    }
}

// Takes the oldest name of exactly this size and removes it from the list, so that two textures
// never share one name.
uint32_t TextureCache::TakeRecycled(int width, int height)
{
    for (auto it = m_Recycled.begin(); it != m_Recycled.end(); ++it)
        if (it->width == width && it->height == height)
        {
            const uint32_t name = it->name;
            m_Recycled.erase(it);
            return name;
        }
    return 0;
}

// Gives up all that a record holds: its GL name if it still has one, its buffer reference and,
// through the delete, its Metal texture. The caller must take the pointer out of m_Textures
// itself.
void TextureCache::FreeTexture(CacheTexture* texture)
{
    if (texture->name != 0 && CacheGL().DeleteTextures != nullptr)
        CacheGL().DeleteTextures(1, &texture->name);
    texture->pixelBuffer->Release();
    delete texture;
}

void TextureCache::SetNextCreateFailure(int status)
{
    s_NextCreateFailure = status;
}

int TextureCache::LiveCount()
{
    return s_LiveCaches;
}

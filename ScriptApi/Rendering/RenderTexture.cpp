/*
 * Lets scripts create, shape and borrow render textures by passing requests to the engine through
 * internal calls looked up by managed signature. The constructors all end in ConstructFull, which
 * creates the native object and then sends its size, depth, format and sRGB flag. The temporary
 * overloads end in the six-argument GetTemporary in the same way, and a texture obtained there is
 * handed back through ReleaseTemporary. The buffer getters let the engine fill a local
 * RenderBuffer and return it by value.
 */
#include "ScriptApi/Rendering/RenderTexture.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"

namespace RadirEngine
{
void RenderTexture::Construct(int32_t width, int32_t height, int32_t depth)
{
    ConstructFull(width, height, depth, RenderTextureFormat::Default, RenderTextureReadWrite::Default);
}

void RenderTexture::ConstructWithFormat(int32_t width, int32_t height, int32_t depth, RenderTextureFormat format)
{
    // Leaves the sRGB choice at Default, so ConstructFull settles it from the active colour space.
    ConstructFull(width, height, depth, format, RenderTextureReadWrite::Default);
}

void RenderTexture::ConstructFull(
    int32_t width, int32_t height, int32_t depth, RenderTextureFormat format, RenderTextureReadWrite readWrite)
{
    // Creation has to come first: the setters below pass this same object to the engine, which
    // needs the native texture to exist before it can store a size or format on it.
    Internal_CreateRenderTexture(this);
    set_width(width);
    set_height(height);
    set_depth(depth);
    set_format(format);
    // Default converts only when the project renders in linear space (colour space 1).
    const bool sRGB = readWrite == RenderTextureReadWrite::sRGB
        || (readWrite == RenderTextureReadWrite::Default
            && RADIR_INTERNAL_CALL(int32_t(*)(), "RadirEngine.QualitySettings::get_activeColorSpace()")() == 1);
    // The engine takes one bool, so the three enum values are reduced to it here. sRGB gives true
    // and Linear gives false, both without asking for the colour space. Default gives true when
    // the query returns 1, so Default with a returned 0 sends false.
    Internal_SetSRGBReadWrite(this, sRGB);
}

// Width and height go through static helpers that name the texture as an explicit parameter in
// their signature. Depth, format, antiAliasing and isPowerOfTwo bind to instance methods instead:
// their signatures leave the texture out, yet the native function still receives it as its first
// argument.
int32_t RenderTexture::get_width()
{
    return Internal_GetWidth(this);
}

void RenderTexture::set_width(int32_t width)
{
    Internal_SetWidth(this, width);
}

int32_t RenderTexture::get_height()
{
    return Internal_GetHeight(this);
}

void RenderTexture::set_height(int32_t height)
{
    Internal_SetHeight(this, height);
}

void RenderTexture::set_depth(int32_t bits)
{
    RADIR_INTERNAL_CALL(void (*)(RenderTexture*, int32_t), "RadirEngine.RenderTexture::set_depth(System.Int32)")(
        this, bits);
}

void RenderTexture::set_format(RenderTextureFormat format)
{
    RADIR_INTERNAL_CALL(void (*)(RenderTexture*, RenderTextureFormat),
        "RadirEngine.RenderTexture::set_format(RadirEngine.RenderTextureFormat)")(this, format);
}

void RenderTexture::set_antiAliasing(int32_t samples)
{
    RADIR_INTERNAL_CALL(void (*)(RenderTexture*, int32_t), "RadirEngine.RenderTexture::set_antiAliasing(System.Int32)")(
        this, samples);
}

void RenderTexture::set_isPowerOfTwo(bool value)
{
    RADIR_INTERNAL_CALL(void (*)(RenderTexture*, bool), "RadirEngine.RenderTexture::set_isPowerOfTwo(System.Boolean)")(
        this, value);
}

void RenderTexture::DiscardContents()
{
    INTERNAL_CALL_DiscardContents(this);
}

RenderBuffer RenderTexture::GetColorBufferValue()
{
    // Zeroed before the call, so if the engine writes nothing the caller gets id 0 and a null
    // pointer instead of stack garbage.
    RenderBuffer buffer {};
    GetColorBuffer(&buffer);
    return buffer;
}

RenderBuffer RenderTexture::GetDepthBufferValue()
{
    // Same out-pointer pattern as the colour buffer, with the depth surface as the source.
    RenderBuffer buffer {};
    GetDepthBuffer(&buffer);
    return buffer;
}

RenderTexture* RenderTexture::GetTemporary(int32_t width, int32_t height, int32_t depthBuffer,
    RenderTextureFormat format, RenderTextureReadWrite readWrite, int32_t antiAliasing)
{
    // The adjacent literals join into one signature string, so the break after "RadirEngine." adds
    // no gap to the type name. Parameter types and their order must agree between the function
    // pointer type and the string.
    return RADIR_INTERNAL_CALL(RenderTexture * (*)(int32_t, int32_t, int32_t, RenderTextureFormat,
                                   RenderTextureReadWrite, int32_t),
        "RadirEngine.RenderTexture::GetTemporary(System.Int32,System.Int32,System.Int32,RadirEngine."
        "RenderTextureFormat,RadirEngine.RenderTextureReadWrite,System.Int32)")(
        width, height, depthBuffer, format, readWrite, antiAliasing);
}

// Fills in the last three arguments: a call with (256, 256, 24) reaches the engine as (256, 256,
// 24, 7, 0, 1), where 7 and 0 are the Default values of the two enums.
RenderTexture* RenderTexture::GetTemporaryDefault(int32_t width, int32_t height, int32_t depthBuffer)
{
    return GetTemporary(width, height, depthBuffer, RenderTextureFormat::Default, RenderTextureReadWrite::Default, 1);
}

// Keeps the caller's format and fills in Default read/write and an antiAliasing of 1.
RenderTexture* RenderTexture::GetTemporaryWithFormat(
    int32_t width, int32_t height, int32_t depthBuffer, RenderTextureFormat format)
{
    return GetTemporary(width, height, depthBuffer, format, RenderTextureReadWrite::Default, 1);
}

void RenderTexture::ReleaseTemporary(RenderTexture* temp)
{
    RADIR_INTERNAL_CALL(void (*)(RenderTexture*), "RadirEngine.RenderTexture::ReleaseTemporary(RadirEngine.RenderTexture)")(
        temp);
}

void RenderTexture::Internal_CreateRenderTexture(RenderTexture* self)
{
    RADIR_INTERNAL_CALL(void (*)(RenderTexture*),
        "RadirEngine.RenderTexture::Internal_CreateRenderTexture(RadirEngine.RenderTexture)")(self);
}

int32_t RenderTexture::Internal_GetWidth(RenderTexture* self)
{
    return RADIR_INTERNAL_CALL(
        int32_t(*)(RenderTexture*), "RadirEngine.RenderTexture::Internal_GetWidth(RadirEngine.RenderTexture)")(self);
}

void RenderTexture::Internal_SetWidth(RenderTexture* self, int32_t width)
{
    RADIR_INTERNAL_CALL(void (*)(RenderTexture*, int32_t),
        "RadirEngine.RenderTexture::Internal_SetWidth(RadirEngine.RenderTexture,System.Int32)")(self, width);
}

int32_t RenderTexture::Internal_GetHeight(RenderTexture* self)
{
    return RADIR_INTERNAL_CALL(
        int32_t(*)(RenderTexture*), "RadirEngine.RenderTexture::Internal_GetHeight(RadirEngine.RenderTexture)")(self);
}

void RenderTexture::Internal_SetHeight(RenderTexture* self, int32_t height)
{
    RADIR_INTERNAL_CALL(void (*)(RenderTexture*, int32_t),
        "RadirEngine.RenderTexture::Internal_SetHeight(RadirEngine.RenderTexture,System.Int32)")(self, height);
}

// Receives a flag that is already resolved; the meaning of Default is decided in ConstructFull and
// does not reach this call.
void RenderTexture::Internal_SetSRGBReadWrite(RenderTexture* self, bool sRGB)
{
    RADIR_INTERNAL_CALL(void (*)(RenderTexture*, bool),
        "RadirEngine.RenderTexture::Internal_SetSRGBReadWrite(RadirEngine.RenderTexture,System.Boolean)")(self, sRGB);
}

void RenderTexture::INTERNAL_CALL_DiscardContents(RenderTexture* self)
{
    RADIR_INTERNAL_CALL(void (*)(RenderTexture*),
        "RadirEngine.RenderTexture::INTERNAL_CALL_DiscardContents(RadirEngine.RenderTexture)")(self);
}

void RenderTexture::GetColorBuffer(RenderBuffer* buffer)
{
    // The & in the signature marks a managed by-reference parameter, which arrives natively as a
    // pointer to the caller's RenderBuffer.
    RADIR_INTERNAL_CALL(void (*)(RenderTexture*, RenderBuffer*),
        "RadirEngine.RenderTexture::GetColorBuffer(RadirEngine.RenderBuffer&)")(this, buffer);
}

void RenderTexture::GetDepthBuffer(RenderBuffer* buffer)
{
    RADIR_INTERNAL_CALL(void (*)(RenderTexture*, RenderBuffer*),
        "RadirEngine.RenderTexture::GetDepthBuffer(RadirEngine.RenderBuffer&)")(this, buffer);
}

RADIR_MANAGED_ENUM(RenderTextureFormat, "RadirEngine", "RenderTextureFormat")
RADIR_MANAGED_ENUM(RenderTextureReadWrite, "RadirEngine", "RenderTextureReadWrite")

RADIR_MANAGED_CLASS(RenderTexture, Texture, "RadirEngine", "RenderTexture")
{
    builder.Sealed();
    // These three become overloads of the managed constructor, told apart by their parameter
    // lists, although the C++ functions need separate names.
    RADIR_CONSTRUCTOR(Construct);
    RADIR_CONSTRUCTOR(ConstructWithFormat);
    RADIR_CONSTRUCTOR(ConstructFull);
    RADIR_METHOD(get_width);
    RADIR_METHOD(set_width);
    RADIR_METHOD(get_height);
    RADIR_METHOD(set_height);
    RADIR_METHOD(set_depth);
    RADIR_METHOD(set_format);
    RADIR_METHOD(set_antiAliasing);
    RADIR_METHOD(set_isPowerOfTwo);
    RADIR_METHOD(DiscardContents);
    RADIR_METHOD(GetColorBufferValue);
    RADIR_METHOD(GetDepthBufferValue);
    RADIR_METHOD(GetTemporary);
    // The C++ names differ, so the managed name is given explicitly. Scripts then see three
    // GetTemporary overloads, taking six, three and four arguments.
    RADIR_METHOD_AS("GetTemporary", &RenderTexture::GetTemporaryDefault);
    RADIR_METHOD_AS("GetTemporary", &RenderTexture::GetTemporaryWithFormat);
    RADIR_METHOD(ReleaseTemporary);
    // Private applies to the managed view of the class; the C++ methods above still call these
    // helpers directly.
    RADIR_METHOD(Internal_CreateRenderTexture).Private();
    RADIR_METHOD(Internal_GetWidth).Private();
    RADIR_METHOD(Internal_SetWidth).Private();
    RADIR_METHOD(Internal_GetHeight).Private();
    RADIR_METHOD(Internal_SetHeight).Private();
    RADIR_METHOD(Internal_SetSRGBReadWrite).Private();
    RADIR_METHOD(INTERNAL_CALL_DiscardContents).Private();
}
} // namespace RadirEngine

/*
 * Gives scripts their texture classes by forwarding the work to the engine. Members other than the
 * size setters end in an internal call named by its full managed signature, and this code keeps no
 * texture state itself. The three Texture2D constructors meet in Internal_Create, the three Apply
 * forms in ApplyAndRelease. The blocks at the end describe the enums and classes to the scripting
 * runtime.
 */
#include "ScriptApi/Rendering/Texture.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"

namespace RadirEngine
{
namespace
{
constexpr const char* kFixedSizeMessage = "Texture size can not be changed.";
} // namespace

int32_t Texture::get_width()
{
    return Internal_GetWidth(this);
}

int32_t Texture::get_height()
{
    return Internal_GetHeight(this);
}

// The value has no name because it is never looked at: even setting the current width raises.
void Texture::set_width(int32_t)
{
    managed::Raise(managed::ClassOf<managed::Exception>(), kFixedSizeMessage);
}

void Texture::set_height(int32_t)
{
    managed::Raise(managed::ClassOf<managed::Exception>(), kFixedSizeMessage);
}

int32_t Texture::Internal_GetWidth(Texture* texture)
{
    // The text spells the managed signature, the function type beside it the same parameters in
    // C++. Change both together, since the compiler does not compare them.
    return RADIR_INTERNAL_CALL(int32_t(*)(Texture*), "RadirEngine.Texture::Internal_GetWidth(RadirEngine.Texture)")(
        texture);
}

int32_t Texture::Internal_GetHeight(Texture* texture)
{
    return RADIR_INTERNAL_CALL(int32_t(*)(Texture*), "RadirEngine.Texture::Internal_GetHeight(RadirEngine.Texture)")(
        texture);
}

void Texture::set_wrapMode(TextureWrapMode mode)
{
    RADIR_INTERNAL_CALL(void (*)(Texture*, TextureWrapMode), "RadirEngine.Texture::set_wrapMode(RadirEngine.TextureWrapMode)")(
        this, mode);
}

intptr_t Texture::GetNativeTexturePtr()
{
    return RADIR_INTERNAL_CALL(intptr_t(*)(Texture*), "RadirEngine.Texture::GetNativeTexturePtr()")(this);
}

int32_t Texture::GetNativeTextureID()
{
    return RADIR_INTERNAL_CALL(int32_t(*)(Texture*), "RadirEngine.Texture::GetNativeTextureID()")(this);
}

void Texture2D::Construct(int32_t width, int32_t height)
{
    // A 64 by 32 request becomes Internal_Create(this, 64, 32, ARGB32, true, false, 0).
    Internal_Create(this, width, height, TextureFormat::ARGB32, true, false, 0);
}

void Texture2D::CreateWithFormat(int32_t width, int32_t height, TextureFormat format, bool mipmap)
{
    // linear is fixed to false here; ConstructWithColorSpace lets the script choose it.
    Internal_Create(this, width, height, format, mipmap, false, 0);
}

void Texture2D::ConstructWithColorSpace(int32_t width, int32_t height, TextureFormat format, bool mipmap, bool linear)
{
    Internal_Create(this, width, height, format, mipmap, linear, 0);
}

void Texture2D::Internal_Create(Texture2D* self, int32_t width, int32_t height, TextureFormat format, bool mipmap,
    bool linear, intptr_t nativeTexture)
{
    // The adjacent literals join into one signature, so the breaks must add no characters. int32_t
    // pairs with System.Int32, bool with System.Boolean and intptr_t with System.IntPtr.
    RADIR_INTERNAL_CALL(void (*)(Texture2D*, int32_t, int32_t, TextureFormat, bool, bool, intptr_t),
        "RadirEngine.Texture2D::Internal_Create(RadirEngine.Texture2D,System.Int32,System.Int32,RadirEngine."
        "TextureFormat,System.Boolean,System.Boolean,System.IntPtr)")(
        self, width, height, format, mipmap, linear, nativeTexture);
}

Texture2D* Texture2D::get_whiteTexture()
{
    return RADIR_INTERNAL_CALL(Texture2D * (*)(), "RadirEngine.Texture2D::get_whiteTexture()")();
}

void Texture2D::SetPixel(int32_t x, int32_t y, Color color)
{
    // The signature takes the colour by reference (Color&), so the address of this method's own
    // copy is passed. It is valid only until the call returns.
    INTERNAL_CALL_SetPixel(this, x, y, &color);
}

void Texture2D::INTERNAL_CALL_SetPixel(Texture2D* self, int32_t x, int32_t y, Color* color)
{
    RADIR_INTERNAL_CALL(void (*)(Texture2D*, int32_t, int32_t, Color*),
        "RadirEngine.Texture2D::INTERNAL_CALL_SetPixel(RadirEngine.Texture2D,System.Int32,System.Int32,RadirEngine."
        "Color&)")(self, x, y, color);
}

Color Texture2D::GetPixelBilinear(float u, float v)
{
    // Zeroed first, so the result is defined even if the engine leaves it unwritten.
    Color color {};
    INTERNAL_CALL_GetPixelBilinear(this, u, v, &color);
    return color;
}

void Texture2D::INTERNAL_CALL_GetPixelBilinear(Texture2D* self, float u, float v, Color* color)
{
    RADIR_INTERNAL_CALL(void (*)(Texture2D*, float, float, Color*),
        "RadirEngine.Texture2D::INTERNAL_CALL_GetPixelBilinear(RadirEngine.Texture2D,System.Single,System.Single,"
        "RadirEngine.Color&)")(self, u, v, color);
}

void Texture2D::Apply()
{
    // Updates the mip maps and keeps the texture readable.
    ApplyAndRelease(true, false);
}

void Texture2D::ApplyMipmaps(bool updateMipmaps)
{
    ApplyAndRelease(updateMipmaps, false);
}

void Texture2D::ApplyAndRelease(bool updateMipmaps, bool makeNoLongerReadable)
{
    RADIR_INTERNAL_CALL(void (*)(Texture2D*, bool, bool), "RadirEngine.Texture2D::Apply(System.Boolean,System.Boolean)")(
        this, updateMipmaps, makeNoLongerReadable);
}

RADIR_MANAGED_ENUM(TextureFormat, "RadirEngine", "TextureFormat")
RADIR_MANAGED_ENUM(TextureWrapMode, "RadirEngine", "TextureWrapMode")

RADIR_MANAGED_CLASS(Texture, Object, "RadirEngine", "Texture")
{
    // Texture itself cannot be created by scripts; Texture2D below is a concrete form.
    builder.Abstract();
    RADIR_METHOD(get_width);
    RADIR_METHOD(get_height);
    RADIR_METHOD(set_width);
    RADIR_METHOD(set_height);
    RADIR_METHOD(set_wrapMode);
    RADIR_METHOD(GetNativeTexturePtr);
    // Still registered, but marked with the text that points scripts to GetNativeTexturePtr.
    RADIR_METHOD(GetNativeTextureID).Obsolete<&Texture::kNativeTextureIDObsolete>();
    RADIR_METHOD(Internal_GetWidth).Private();
    RADIR_METHOD(Internal_GetHeight).Private();
}

RADIR_MANAGED_CLASS(Texture2D, Texture, "RadirEngine", "Texture2D")
{
    builder.Sealed();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_CONSTRUCTOR(CreateWithFormat);
    RADIR_CONSTRUCTOR(ConstructWithColorSpace);
    RADIR_METHOD(get_whiteTexture);
    RADIR_METHOD(SetPixel);
    RADIR_METHOD(GetPixelBilinear);
    // Three C++ names become overloads of one script method, told apart by taking no, one or two
    // bools.
    RADIR_METHOD_AS("Apply", &Texture2D::Apply);
    RADIR_METHOD_AS("Apply", &Texture2D::ApplyMipmaps);
    RADIR_METHOD_AS("Apply", &Texture2D::ApplyAndRelease);
    RADIR_METHOD(Internal_Create).Private();
}
} // namespace RadirEngine

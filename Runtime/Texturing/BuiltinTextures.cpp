/*
 * Computes the engine's built-in textures texel by texel, uploads them and binds them to the
 * device's built-in slots. InitializeBuiltinTextures does the work once: the Build functions
 * create an object, fill its pixels and upload it, and the results stay in one static state that
 * the getters read. Default texture ids and property records per dimension are kept beside them.
 * The device and its capabilities must be ready first, because they decide the format of the
 * lookup tables and whether 3D textures are made.
 */
#include "Runtime/Texturing/BuiltinTextures.h"

#include "Runtime/CoreServices/Math/XorShiftRandom.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/ObjectModel/PPtr.h"
#include "Runtime/ShaderSystem/FastPropertyName.h"
#include "Runtime/ShaderSystem/GraphicsCaps.h"
#include "Runtime/ShaderSystem/ShaderColorSpace.h"
#include "Runtime/Texturing/Cubemap.h"
#include "Runtime/Texturing/SharedTextureData.h"
#include "Runtime/Texturing/Texture3D.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <new>

namespace
{
constexpr int kBuiltinHideFlags = 61;
constexpr int kDefaultTableSize = 6;

struct BuiltinTextureState
{
    bool initialized = false;
    // Seed 0, so every start of the program builds the same rotation texture.
    XorShiftRandom random;
    PPtr<Texture2D> normalMap, white, black, randomRotation, red, grey, grayscaleRamp, halo, attenuation;
    PPtr<Texture2D> default2D, ditherMask2D, nhxRoughness;
    PPtr<Cubemap> blackCube, defaultCube;
    PPtr<Texture3D> default3D, ditherMask3D;
    // Indexed by TextureDimension. Entries 0 and 1 stay 0, because no default texture is made for
    // those dimensions.
    int32_t defaultTextureIDs[kDefaultTableSize] = {};
    TexEnvData defaultTexEnvs[kDefaultTableSize];
};

BuiltinTextureState& BuiltinState()
{
    static BuiltinTextureState state;
    return state;
}

using BuiltinPixelGenerator = std::function<void(uint8_t* pixel, int x, int y, int width, int height)>;

// Builds an engine object by hand: labelled memory, placement construction, an instance id, then
// Reset and OnAfterLoad as for a new object. The memory comes from MallocLabeled, so a plain
// delete must not be used on the result.
template<class T> T* CreateBuiltinObject()
{
    void* memory = MallocLabeled(sizeof(T), alignof(T), kMemTexture, 0, __FILE_NAME__, __LINE__);
    T* object = new (memory) T(kMemTexture, kCreateObjectDefault);
    Object::AssignNewInstanceID(object);
    object->Reset();
    object->OnAfterLoad(kAwakeNewObject);
    object->SetHideFlags(kBuiltinHideFlags);
    return object;
}

// Clamps to 0..1 and rounds to the nearest byte, so 0.5 gives 128. Without the clamp, 1.01 would
// become 258 and wrap to 2 in the byte.
uint8_t QuantizeUnit(float value)
{
    if (value < 0.0f)
        return 0;
    if (value > 1.0f)
        return 255;
    return uint8_t(int(value * 255.0f + 0.5f));
}

// Writes two bytes for R16 and one byte for any other format, so the format must be the one the
// texture was created with. Nothing is clamped here: the value has to lie in 0..1 already. 0.5 is
// stored as 32768 or 128.
void StoreUnitValue(uint8_t* pixel, TextureFormat format, float value)
{
    if (format == kTexFormatR16)
    {
        const uint16_t stored = uint16_t(std::floor(value * 65535.0f + 0.5f));
        std::memcpy(pixel, &stored, 2);
    }
    else
    {
        *pixel = uint8_t(std::floor(value * 255.0f + 0.5f));
    }
}

// Runs the generator once per texel of level 0, row by row from y = 0. The pointer advances by the
// format's texel size, so the generator must write that many bytes and no more.
Texture2D* BuildTexture2D(const char* name, int width, int height, TextureFormat format,
    const BuiltinPixelGenerator& generator, int colorSpace, bool mipMaps)
{
    Texture2D* texture = CreateBuiltinObject<Texture2D>();
    texture->InitTexture(width, height, format, mipMaps ? Texture2D::kMipMapFlag : 0, 1, -1, nullptr);
    texture->SetStoredColorSpaceNoDirty(colorSpace);
    texture->SetName(name);
    texture->GetSettings().m_Aniso = 0;
    // Comes before GetPixels, so that the pointer taken next belongs to data this texture does not
    // share.
    texture->MakeTextureDataUnique();
    uint8_t* pixel = texture->GetTextureData()->GetPixels();
    const int bytesPerPixel = GetBytesPerPixel(format);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x, pixel += bytesPerPixel)
            generator(pixel, x, y, width, height);
    // The smaller levels are derived from level 0, so this has to follow the fill and precede the
    // upload.
    if (mipMaps)
        texture->RebuildMipMap();
    texture->UploadTexture(false);
    return texture;
}

// The 3D counterpart of BuildTexture2D: z is the outermost loop, so the slices lie one after
// another in memory.
Texture3D* BuildTexture3D(const char* name, int width, int height, int depth, TextureFormat format,
    const std::function<void(uint8_t* pixel, int x, int y, int z)>& generator, int colorSpace)
{
    Texture3D* texture = CreateBuiltinObject<Texture3D>();
    texture->InitTexture(width, height, depth, format, false);
    texture->SetStoredColorSpaceNoDirty(colorSpace);
    texture->SetName(name);
    uint8_t* pixel = texture->GetPixels();
    const int bytesPerPixel = GetBytesPerPixel(format);
    for (int z = 0; z < depth; ++z)
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x, pixel += bytesPerPixel)
                generator(pixel, x, y, z);
    texture->Apply(false);
    return texture;
}

Cubemap* BuildCubemap(const char* name, const uint8_t (&color)[4], int colorSpace)
{
    Cubemap* cubemap = CreateBuiltinObject<Cubemap>();
    cubemap->InitTexture(1, 1, kTexFormatRGBA32, 0, 6, -1, nullptr);
    cubemap->SetStoredColorSpaceNoDirty(colorSpace);
    cubemap->SetName(name);
    // Each face is a single RGBA32 texel, so four bytes fill it completely.
    for (int face = 0; face < 6; ++face)
        std::memcpy(cubemap->GetTextureData()->GetLevelData(face, 0), color, 4);
    cubemap->UploadTexture(false);
    cubemap->GetSettings().m_WrapMode = 1;
    cubemap->ApplySettings();
    return cubemap;
}

BuiltinPixelGenerator ConstantColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    return [=](uint8_t* pixel, int, int, int, int) {
        pixel[0] = r;
        pixel[1] = g;
        pixel[2] = b;
        pixel[3] = a;
    };
}

void ClampBuiltin(Texture2D& texture)
{
    texture.GetSettings().m_WrapMode = 1;
    texture.ApplySettings();
}

// Ranks of the 4x4 dither pattern; a tile shows the pixels whose rank is below its level.
constexpr uint8_t kDitherRanks[16] = {0, 9, 3, 9, 9, 4, 9, 7, 2, 9, 1, 9, 9, 6, 9, 5};

// The mask is sixteen 4x4 tiles stacked along y, so x must be 0..3 and y 0..63. For x = 2, y = 14
// the tile is 3 and the rank index is 2 * 4 + 2 = 10; the rank there is 1, which is below 3, so
// the result is 255.
uint8_t DitherMaskValue(int x, int y)
{
    const int tile = y / 4;
    const int rank = kDitherRanks[(y % 4) * 4 + x];
    if (tile < 8)
        return rank < tile ? 255 : 0;
    // Tiles 8 to 15 are the exact inverses of tiles 7 to 0. Tile 7 lights seven texels, tile 8 the
    // other nine, and tile 15 all sixteen; the ranks of 9 light up only in this half.
    return rank >= 15 - tile ? 255 : 0;
}

float NHxRoughnessValue(int x, int y, int width, int height)
{
    // A column stands for the fourth power of n, which packs the texels more densely near n = 1,
    // where a high power changes fastest. The middle column already has n of about 0.84.
    const float n = std::pow(float(x) / float(width - 1), 0.25f);
    const float r = float(y) / (float(height) - 0.5f);
    // Since r runs from 0 to just under 1, the logarithm's argument stays between 0.03 and 0.998.
    // The result is therefore finite and below zero, and the division on the next line cannot hit
    // zero; squaring then drops the sign.
    float p = std::log2((1.0f - r) * 0.968f + 0.03f);
    p = (10.0f / p) * (10.0f / p) * 0.25f;
    // A power lobe with the factor (p + 2) / 2π, scaled down by a constant. For the smallest r, p
    // runs into the millions and the value at n = 1 far exceeds 1, hence the clamp.
    float v = (p + 2.0f) / 6.2831855f * std::pow(n, p) / 445.72195f;
    v = std::clamp(v, 0.0f, 1.0f);
    v = LinearToGammaSpace(v);
    // In the last column n is 1, so the power stays 1 however large p gets. With 64 rows, rows 0
    // to 3 are faded by r / 0.05: row 0 becomes 0 and row 1 keeps about 0.31 of its value.
    if (x >= width - 1 && r <= 0.05f)
        v *= r / 0.05f;
    return v;
}

// A null texture binds id 0 with dimension 0, which happens to the 3D dither mask on a device
// without 3D textures.
void BindBuiltinSlot(int slot, Texture* texture)
{
    TextureBinding& binding = GetGfxDevice()->GetBuiltinParams().textures[slot];
    binding.textureID = texture != nullptr ? texture->GetTextureID() : 0;
    binding.dimension = texture != nullptr ? texture->GetDimension() : 0;
}
} // namespace

// Since x is a squared ratio, the fade from 0.64 starts at 80% of the range. It multiplies the
// curve by a factor falling from 1 to 0, so there is no jump at either end: x = 0.82 gives 1 /
// 21.5 * 0.5, about 0.023.
float LightAttenuation(float x)
{
    const float a = 1.0f / (1.0f + 25.0f * x);
    if (x < 0.64000005f)
        return a;
    if (x <= 1.0f)
        return a * (1.0f - (x - 0.64000005f) / 0.35999995f);
    return 0.0f;
}

void InitializeBuiltinTextures()
{
    BuiltinTextureState& state = BuiltinState();
    if (state.initialized)
        return;
    // Set before any texture is built, so a further call returns at once, even one made while the
    // building is under way.
    state.initialized = true;
    const GraphicsCaps& caps = GetGraphicsCaps();
    // The lookup tables use 16 bits where the device can, as 256 levels are coarse for their small
    // values. The generators capture the same format that the texture is created with.
    const TextureFormat unitFormat = caps.supportsTextureFormat[kTexFormatR16] ? kTexFormatR16 : kTexFormatAlpha8;

    // 127 of 255 unpacks to almost zero, so the normal points along z. The argument after the
    // generator is the stored colour space: constant colours pass 1, while textures read as
    // numbers, such as normals, rotations and ramps, pass 0.
    state.normalMap = BuildTexture2D("RadirNormalMap", 4, 4, kTexFormatRGBA32, ConstantColor(127, 127, 255, 127), 0,
        false);
    state.white = BuildTexture2D("RadirWhite", 4, 4, kTexFormatRGBA32, ConstantColor(255, 255, 255, 255), 1, false);
    state.black = BuildTexture2D("RadirBlack", 4, 4, kTexFormatRGBA32, ConstantColor(0, 0, 0, 0), 1, false);
    state.randomRotation = BuildTexture2D("RadirRandomRotation", 16, 16, kTexFormatRGBA32,
        [&state](uint8_t* pixel, int, int, int, int) {
            // The low 23 bits over 2^23 give a fraction of a turn below 1, so a full turn never
            // duplicates angle 0. The texel holds the rotation matrix cos, -sin, sin, cos in its
            // four channels, moved from -1..1 to 0..1. One random number is drawn per texel, so
            // the fill order is part of the result.
            const float angle = float(state.random.Next() & 0x7FFFFF) * (1.0f / 8388608.0f) * 6.2831855f;
            pixel[0] = pixel[3] = QuantizeUnit(std::cos(angle) * 0.5f + 0.5f);
            pixel[1] = QuantizeUnit(0.5f - std::sin(angle) * 0.5f);
            pixel[2] = QuantizeUnit(std::sin(angle) * 0.5f + 0.5f);
        },
        0, false);
    state.red = BuildTexture2D("RadirRed", 4, 4, kTexFormatRGBA32, ConstantColor(255, 0, 0, 0), 1, true);
    state.grey = BuildTexture2D("RadirGrey", 4, 4, kTexFormatRGBA32, ConstantColor(127, 127, 127, 127), 1, false);
    // The width of 256 makes x equal to the byte it stores, 0 to 255; a wider ramp would wrap
    // around.
    state.grayscaleRamp = BuildTexture2D("RadirGrayscaleRamp", 256, 2, kTexFormatRGBA32,
        [](uint8_t* pixel, int x, int, int, int) { std::memset(pixel, x, 4); }, 0, false);
    ClampBuiltin(*state.grayscaleRamp);
    state.halo = BuildTexture2D("RadirHalo", 64, 64, kTexFormatAlpha8,
        [](uint8_t* pixel, int x, int y, int width, int height) {
            // The added half measures from texel centres: x = 31 and x = 32 give -1/64 and +1/64,
            // so the halo is symmetric. Outside the unit circle 1 - r2 would be negative, so those
            // texels are set to 0.
            const float u = (float(x) - float(width / 2) + 0.5f) / float(width / 2);
            const float v = (float(y) - float(height / 2) + 0.5f) / float(height / 2);
            const float r2 = u * u + v * v;
            *pixel = r2 > 1.0f ? 0 : uint8_t(int((1.0f - r2) * 255.0f + 0.5f));
        },
        0, false);
    ClampBuiltin(*state.halo);
    state.attenuation = BuildTexture2D("RadirAttenuation", 1024, 1, unitFormat,
        [unitFormat](uint8_t* pixel, int x, int, int width, int) {
            // Dividing by the width, not by width - 1, makes the last column stand for 1023/1024
            // of the squared range.
            StoreUnitValue(pixel, unitFormat, LightAttenuation(float(x) / float(width)));
        },
        0, false);
    ClampBuiltin(*state.attenuation);
    const uint8_t black[4] = {0, 0, 0, 0};
    const uint8_t grey[4] = {128, 128, 128, 128};
    state.blackCube = BuildCubemap("RadirBlackCube", black, 1);
    state.default2D
        = BuildTexture2D("RadirDefault2D", 16, 16, kTexFormatRGBA32, ConstantColor(128, 128, 128, 128), 1, false);
    if (caps.supports3DTextures)
        state.default3D = BuildTexture3D("RadirDefault3D", 1, 1, 1, kTexFormatRGBA32,
            [](uint8_t* pixel, int, int, int) { std::memset(pixel, 128, 4); }, 1);
    state.defaultCube = BuildCubemap("RadirDefaultCube", grey, 1);

    state.defaultTextureIDs[kTexDim2D] = state.default2D->GetTextureID();
    state.defaultTextureIDs[kTexDim3D] = caps.supports3DTextures ? state.default3D->GetTextureID() : 0;
    state.defaultTextureIDs[kTexDimCube] = state.defaultCube->GetTextureID();
    // Built before the "any" entry is filled: that record names no texture.
    int32_t texEnvName = FastPropertyName::kInvalid;
    FastPropertyName::Init(texEnvName, "default TexEnvs");
    // These records still declare "any", their initial value, so none of the assignments is
    // reported as a mismatch, not even a dimension that has id 0.
    for (int dimension = 0; dimension < kDefaultTableSize; ++dimension)
        state.defaultTexEnvs[dimension].SetTexture(state.defaultTextureIDs[dimension], dimension, texEnvName);

    Texture2D* dither2D = BuildTexture2D("RadirDitherMask2D", 4, 64, kTexFormatAlpha8,
        [](uint8_t* pixel, int x, int y, int, int) { *pixel = DitherMaskValue(x, y); }, 0, false);
    dither2D->GetSettings().m_FilterMode = 0;
    dither2D->GetSettings().m_Aniso = 0;
    dither2D->ApplySettings();
    state.ditherMask2D = dither2D;
    if (caps.supports3DTextures)
    {
        // Slice z receives the same values as rows 4z to 4z + 3 of the 2D mask.
        Texture3D* dither3D = BuildTexture3D("RadirDitherMask3D", 4, 4, 16, kTexFormatAlpha8,
            [](uint8_t* pixel, int x, int y, int z) { *pixel = DitherMaskValue(x, z * 4 + y); }, 0);
        dither3D->GetSettings().m_FilterMode = 0;
        dither3D->GetSettings().m_Aniso = 0;
        dither3D->ApplySettings();
        state.ditherMask3D = dither3D;
    }
    state.nhxRoughness = BuildTexture2D("RadirNHxRoughness", 256, 64, unitFormat,
        [unitFormat](uint8_t* pixel, int x, int y, int width, int height) {
            StoreUnitValue(pixel, unitFormat, NHxRoughnessValue(x, y, width, height));
        },
        0, false);
    ClampBuiltin(*state.nhxRoughness);
    state.defaultTextureIDs[kTexDimAny] = state.defaultTextureIDs[kTexDim2D];

    // The position in this array is the slot number, so moving or inserting an entry changes what
    // the later slots contain. Textures may repeat: black alone fills seven slots.
    Texture* const slots[] = {state.white, state.black, state.red, state.grey, state.grey, state.grayscaleRamp,
        state.grayscaleRamp, state.normalMap, state.blackCube, state.black, state.black, state.black, state.black,
        state.black, state.black, state.ditherMask3D, state.ditherMask2D, state.randomRotation, state.nhxRoughness,
        state.blackCube};
    for (int slot = 0; slot < int(std::size(slots)); ++slot)
        BindBuiltinSlot(slot, slots[slot]);
}

Texture2D* GetWhiteTexture()
{
    return BuiltinState().white;
}

Texture2D* GetBlackTexture()
{
    return BuiltinState().black;
}

Texture2D* GetAttenuationTexture()
{
    return BuiltinState().attenuation;
}

Texture2D* GetHaloTexture()
{
    return BuiltinState().halo;
}

Cubemap* GetBlackCubeTexture()
{
    return BuiltinState().blackCube;
}

int32_t GetBlackTextureID()
{
    const Texture2D* black = BuiltinState().black;
    return black != nullptr ? black->GetTextureID() : 0;
}

int32_t GetBlackCubeTextureID()
{
    const Cubemap* blackCube = BuiltinState().blackCube;
    return blackCube != nullptr ? blackCube->GetTextureID() : 0;
}

int32_t GetDefaultTextureID(int dimension)
{
    return dimension >= 0 && dimension < kDefaultTableSize ? BuiltinState().defaultTextureIDs[dimension] : 0;
}

const TexEnvData& GetDefaultTexEnv(int dimension)
{
    // The function returns a reference, so out-of-range dimensions share a static record with id 0
    // that outlives the call.
    static const TexEnvData empty;
    return dimension >= 0 && dimension < kDefaultTableSize ? BuiltinState().defaultTexEnvs[dimension] : empty;
}

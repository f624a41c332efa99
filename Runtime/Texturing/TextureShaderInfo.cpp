/*
 * Gathers what a shader needs to know about a texture into one record, and
 * SetTextureUnitScaleOffset puts that record into a property sheet under a name.
 */
#include "Runtime/Texturing/TextureShaderInfo.h"

#include "Runtime/Texturing/Texture.h"
#include "Runtime/Texturing/TextureDecodeValues.h"

ShaderTextureInfo GetShaderTextureInfo(const Texture& texture)
{
    ShaderTextureInfo info;
    info.textureID = texture.GetTextureID();
    info.dimension = texture.GetDimension();
    const float width = float(texture.GetGLWidth());
    const float height = float(texture.GetGLHeight());
    info.texelSize = Vector4f(texture.GetTexelSizeX(), texture.GetTexelSizeY(), width, height);
    info.hdrDecode = GetTextureDecodeValues(texture.GetUsageMode(), texture.GetActiveTextureColorSpace());
    info.unscaledTextureID = texture.GetUnscaledTextureID();
    const float dataWidth = float(texture.GetDataWidth());
    const float dataHeight = float(texture.GetDataHeight());
    // A side of 0 would divide by zero, so unscaledTexelSize then keeps its initial value. Data of
    // 100x50 gives (0.01, 0.02, 100, 50).
    if (dataWidth > 0 && dataHeight > 0)
        info.unscaledTexelSize = Vector4f(1.0f / dataWidth, 1.0f / dataHeight, dataWidth, dataHeight);
    return info;
}

void SetTextureUnitScaleOffset(ShaderPropertySheet& sheet, int32_t name, const Texture& texture)
{
    const ShaderTextureInfo info = GetShaderTextureInfo(texture);
    sheet.SetTextureWithScaleOffset(name, &info, 1, 1, 0, 0);
}

#pragma once

#include "Runtime/CoreServices/Math/ColorRGBA32.h"
#include "Runtime/CoreServices/Math/Rectf.h"

class Texture;
namespace Radir
{
class Material;
}

// A texture drawn into a rectangle in pixel coordinates (the caller has set pixel matrices),
// optionally as a nine-slice with fixed pixel borders, tinted by a vertex colour, with the given
// material or the built-in GUI texture material ("Internal-GUITexture.shader", made once). The
// geometry goes through the dynamic vertex buffer; nothing else is kept between calls.
// Main thread (immediate-mode GUI, script texture drawing).
void DrawGUITexture(const Rectf& screenRect, Texture* texture, const Rectf& sourceRect, int leftBorder, int rightBorder,
    int topBorder, int bottomBorder, ColorRGBA32 color, Radir::Material* material);
void DrawGUITexture(const Rectf& screenRect, Texture* texture, ColorRGBA32 color, Radir::Material* material);
void DrawGUITexture(const Rectf& screenRect, Texture* texture, int leftBorder, int rightBorder, int topBorder,
    int bottomBorder, ColorRGBA32 color, Radir::Material* material);

// The built-in material; null while its shader is missing.
Radir::Material* InitGUITextureMaterial();
// "_MainTex" = the texture, scaled to the used part of a padded non-power-of-two texture.
void SetGUITextureMainTex(Radir::Material& material, Texture& texture);
// A pixel edge: floor(v + 0.5), or trunc(v + 0.5 - 0.99999994) for negative values.
float SnapGUITexturePixel(float value);

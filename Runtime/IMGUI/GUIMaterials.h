#pragma once

class Texture2D;
namespace Radir
{
class Material;
}

// The GUI's materials, each made once from its built-in shader with hide flags 61; null while the
// shader is missing from the built-in resources. The first one made also makes the clip texture.
Radir::Material* GetGUIClipMaterial(); // "Internal-GUITextureClip.shader": backgrounds, images, cursor
Radir::Material* GetGUIBlitMaterial(); // "Internal-GUITextureBlit.shader"
Radir::Material* GetGUIClipTextMaterial(); // "Internal-GUITextureClipText.shader": text meshes

// "RadirGUIClip": 16 x 16, one alpha channel, point filtered and clamped, 0 on its one-pixel border
// and 255 inside, set as the global shader texture "_GUIClipTexture". Made once.
Texture2D* GetGUIClipTexture();
// The alpha of its pixel (x, y).
unsigned char GUIClipTexel(int x, int y);

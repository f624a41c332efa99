#pragma once

#include "ScriptApi/Math/Rect.h"
#include "ScriptApi/Widgets/Graphics/ClippedGraphic.h"

namespace RadirEngine::UI
{
// Any texture (not a sprite) as one quad over the rect, showing the chosen part of the texture.
struct RawImage : ClippedGraphic
{
    Texture* m_Texture;
    Rect m_UVRect;

    void Construct();

    // The texture, else the material's, else white.
    Texture* GetMainTexture();
    Texture* GetTexture() { return m_Texture; }
    void SetTexture(Texture* value);
    Rect GetUvRect() { return m_UVRect; }
    void SetUvRect(Rect value);
    // Collapses the anchors and sizes the rect to the shown texels (halves round to even).
    void SetNativeSize();
    void OnPopulateMesh(VertexHelper* helper);
};
RADIR_MANAGED_TYPE(RawImage);
} // namespace RadirEngine::UI

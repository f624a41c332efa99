#pragma once

#include "Runtime/Cameras/GUI/GUIElement.h"
#include "Runtime/CoreServices/Containers/CoreString.h"
#include "Runtime/CoreServices/Math/ColorRGBA32.h"
#include "Runtime/CoreServices/Math/Curves/Gradient.h"
#include "Runtime/CoreServices/Math/Vector2f.h"
#include "Runtime/ObjectModel/PPtr.h"
#include "Runtime/Serialization/Transfer/DeclareRunTransfer.h"
#include "Runtime/Serialization/Transfer/MathTransferProxies.h"

#include <cstdint>

namespace Radir
{
class Material;
}

namespace TextRenderingPrivate
{
class CachedTextMesh;
class Font;

// The legacy screen-space text: its transform's position, read in viewport coordinates, places
// one string, laid out through the text-mesh cache and drawn by the camera's GUI layer.
class GUIText : public GUIElement
{
    RADIR_OBJECT_CLASS(GUIText, GUIElement, 132)

public:
    static constexpr int kClassVersion = 3;

    GUIText(MemoryLabel label, ObjectCreationMode mode);

    RADIR_DECLARE_RUN_TRANSFER
    template<class TransferFunction> void Transfer(TransferFunction& transfer);
    void Reset() override;

    void RenderGUIElement(const Rectf& cameraRect) override;
    Rectf GetScreenRect(const Rectf& cameraRect) override;

    // The font and material drawn with: the set ones, the font's material, else the default
    // font's; (null, null) when the default font or its material is missing.
    void ResolveGUITextFontAndMaterial(Font*& font, Radir::Material*& material);

    CoreString m_Text;
    int16_t m_Anchor = 0;
    int16_t m_Alignment = 0;
    Vector2f m_PixelOffset;
    float m_LineSpacing = 1.0f;
    float m_TabSize = 4.0f;
    PPtr<Font> m_Font;
    PPtr<Radir::Material> m_Material;
    int32_t m_FontSize = 0;
    int32_t m_FontStyle = 0;
    ColorRGBA32 m_Color {255, 255, 255, 255};
    bool m_PixelCorrect = true;
    bool m_RichText = true;

private:
    CachedTextMesh* RequestTextMesh(Font* font, Vector2f& origin);
};

template<class TransferFunction> void GUIText::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kClassVersion);
    transfer.Transfer(m_Text, "m_Text", 0x800);
    transfer.Align();
    transfer.Transfer(m_Anchor, "m_Anchor", 0x800);
    transfer.Transfer(m_Alignment, "m_Alignment", 0x800);
    Vector2fTransferProxy pixelOffset {m_PixelOffset};
    transfer.Transfer(pixelOffset, "m_PixelOffset", 0x200000);
    transfer.Transfer(m_LineSpacing, "m_LineSpacing");
    transfer.Transfer(m_TabSize, "m_TabSize");
    transfer.Transfer(m_Font, "m_Font");
    transfer.Transfer(m_Material, "m_Material");
    transfer.Transfer(m_FontSize, "m_FontSize");
    transfer.Transfer(m_FontStyle, "m_FontStyle");
    TransferColorRGBA32(transfer, m_Color, "m_Color", 1);
    transfer.Transfer(m_PixelCorrect, "m_PixelCorrect");
    transfer.Transfer(m_RichText, "m_RichText");
    transfer.Align();
}
} // namespace TextRenderingPrivate

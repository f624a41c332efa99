/*
 * Draws a texture as a single quad and keeps the graphic's dirty flags in step with its two
 * settings, the texture and the UV rectangle. The setters store a value and mark what depends on
 * it, and OnPopulateMesh later reads both to build the quad. Sizing and drawing ask MainTextureOf
 * for the texture instead of reading the field.
 */
#include "ScriptApi/Widgets/Graphics/RawImage.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "ScriptApi/Attributes/ComponentClassAttributes.h"
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/Math/Color32.h"
#include "ScriptApi/Math/Mathf.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/Texture.h"
#include "ScriptApi/Serialization/SerializationAttributes.h"
#include "ScriptApi/Widgets/Graphics/VertexHelper.h"
#include "ScriptApi/Widgets/WidgetsNames.h"

namespace RadirEngine::UI
{
using RadirEngine::Object;

void RawImage::Construct()
{
    // Origin 0,0 with size 1,1 shows the whole texture once.
    m_UVRect.Construct(0.0f, 0.0f, 1.0f, 1.0f);
    ClippedGraphic::Construct();
    // Set after the base constructor, so nothing done there can override it.
    m_UseLegacyMesh = false;
}

Texture* RawImage::GetMainTexture()
{
    if (Object::op_Implicit(m_Texture))
        return m_Texture;
    // Reached when no texture is assigned; a material without a texture of its own falls through
    // to white.
    Material* material = MaterialOf(this);
    if (Object::op_Implicit(material))
    {
        Texture* texture = material->GetMainTexture();
        if (Object::op_Implicit(texture))
            return texture;
    }
    return GetWhiteTexture();
}

void RawImage::SetTexture(Texture* value)
{
    // Assigning the same texture again returns early and causes no rebuild.
    if (Object::SameEngineObject(m_Texture, value))
        return;
    m_Texture = value;
    MarkVerticesDirtyOf(this);
    MarkMaterialDirtyOf(this);
}

void RawImage::SetUvRect(Rect value)
{
    if (Rect::op_Equality(m_UVRect, value))
        return;
    m_UVRect = value;
    // The material does not depend on the UV rectangle, so only the vertices are marked.
    MarkVerticesDirtyOf(this);
}

void RawImage::SetNativeSize()
{
    Texture* texture = MainTextureOf(this);
    if (!Object::op_Implicit(texture))
        return;
    // A 256 by 128 texture with a UV rectangle 0.5 wide and 1 high gives 128 by 128.
    const int32_t width = Mathf::RoundInt(float(texture->get_width()) * m_UVRect.GetWidth());
    const int32_t height = Mathf::RoundInt(float(texture->get_height()) * m_UVRect.GetHeight());
    RectTransform* rect = GetRectTransform();
    // With both anchors at one point the parent's size no longer contributes, so sizeDelta is the
    // size itself.
    rect->set_anchorMax(rect->get_anchorMin());
    rect->set_sizeDelta({float(width), float(height)});
}

void RawImage::OnPopulateMesh(VertexHelper* helper)
{
    Texture* texture = MainTextureOf(this);
    // Cleared before the texture test, so having no texture yields an empty mesh and not the
    // previous quad.
    helper->Clear();
    if (!Object::op_Implicit(texture))
        return;
    Rect r = GetPixelSnappedRect();
    const float x0 = r.GetMinX();
    const float y0 = r.GetMinY();
    const float x1 = r.GetMinX() + r.GetWidth();
    const float y1 = r.GetMinY() + r.GetHeight();
    const Color32 colour = Color32::FromColor(m_Color);
    const float uMin = m_UVRect.GetMinX();
    const float vMin = m_UVRect.GetMinY();
    const float uMax = m_UVRect.GetMaxX();
    const float vMax = m_UVRect.GetMaxY();
    // Corners run bottom left, top left, top right, bottom right; the two triangles below share
    // the diagonal from 0 to 2.
    helper->AddVert({x0, y0, 0.0f}, colour, {uMin, vMin});
    helper->AddVert({x0, y1, 0.0f}, colour, {uMin, vMax});
    helper->AddVert({x1, y1, 0.0f}, colour, {uMax, vMax});
    helper->AddVert({x1, y0, 0.0f}, colour, {uMax, vMin});
    helper->AddTriangle(0, 1, 2);
    helper->AddTriangle(2, 3, 0);
}

RADIR_MANAGED_CLASS(RawImage, ClippedGraphic, kWidgetsNamespace, "RawImage")
{
    builder.AddAttribute<ComponentMenuEntryAttribute>(&MakeComponentMenuEntry<"UI/Raw Image", 12>);
    // Data saved under the former field name still loads into this field.
    RADIR_FIELD(m_Texture).Private().Attribute<SerializeField>().FormerlySerializedAs("m_Tex");
    RADIR_FIELD(m_UVRect).Private().Attribute<SerializeField>();
    RADIR_CONSTRUCTOR(Construct).Family();
    RADIR_METHOD(GetMainTexture).Override();
    RADIR_METHOD(GetTexture);
    RADIR_METHOD(SetTexture);
    RADIR_METHOD(GetUvRect);
    RADIR_METHOD(SetUvRect);
    RADIR_METHOD(SetNativeSize).Override();
    RADIR_METHOD(OnPopulateMesh).Family().Override();
}
} // namespace RadirEngine::UI

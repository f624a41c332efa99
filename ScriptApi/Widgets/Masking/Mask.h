#pragma once

#include "ScriptApi/Math/Vector2.h"
#include "ScriptApi/Widgets/EventSystem/ComponentBase.h"

#include <cstdint>

namespace RadirEngine
{
struct Camera;
struct Material;
struct RectTransform;
} // namespace RadirEngine

namespace RadirEngine::UI
{
struct Graphic;

// Turns the graphic on its object into a stencil mask: the graphic writes its bit, everything
// below tests it, and a pop pass after the children clears the bit again. At most 8 nest.
struct Mask : ComponentBase
{
    RectTransform* m_RectTransform;
    bool m_ShowMaskGraphic;
    Graphic* m_Graphic;
    Material* m_MaskMaterial;
    Material* m_UnmaskMaterial;

    static constexpr int32_t kMaxDepth = 8;
    static constexpr const char* kMaskEnabledRetiredMessage = "use Mask.enabled instead";

    void Construct();

    RectTransform* GetRectTransform();
    Graphic* GetGraphic();
    bool GetShowGraphic() { return m_ShowMaskGraphic; }
    void SetShowGraphic(bool value);
    // Retired: always the not-supported error.
    bool MaskEnabled();
    void OnSiblingGraphicEnabledDisabled() { }

    Material* ModifyRenderMaterial(Material* baseMaterial);
    bool IsHitValid(Vector2 screenPoint, Camera* eventCamera);

    void OnEnable();
    void OnDisable();

private:
    Material* ModifyOutermost(Material* baseMaterial, int32_t colourMask);
    Material* ModifyNested(Material* baseMaterial, int32_t depth, int32_t colourMask);
};
RADIR_MANAGED_TYPE(Mask);
} // namespace RadirEngine::UI

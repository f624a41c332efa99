#pragma once

#include "ScriptApi/Widgets/EventSystem/ComponentBase.h"

#include <cstdint>

namespace RadirEngine::UI
{
// Overrides the layout sizes of its game object at priority 1; a field left at -1 (any negative
// value) does not take part. With ignoreLayout set, parent groups leave the object out.
struct LayoutElement : ComponentBase
{
    bool m_IgnoreLayout;
    float m_MinWidth;
    float m_MinHeight;
    float m_PreferredWidth;
    float m_PreferredHeight;
    float m_FlexibleWidth;
    float m_FlexibleHeight;

    void Construct();

    bool get_ignoreLayout() { return m_IgnoreLayout; }
    void set_ignoreLayout(bool value);
    float get_minWidth() { return m_MinWidth; }
    void set_minWidth(float value);
    float get_minHeight() { return m_MinHeight; }
    void set_minHeight(float value);
    float get_preferredWidth() { return m_PreferredWidth; }
    void set_preferredWidth(float value);
    float get_preferredHeight() { return m_PreferredHeight; }
    void set_preferredHeight(float value);
    float get_flexibleWidth() { return m_FlexibleWidth; }
    void set_flexibleWidth(float value);
    float get_flexibleHeight() { return m_FlexibleHeight; }
    void set_flexibleHeight(float value);

    // The size-source and ignorable views.
    void CalculateInputHorizontal() { }
    void CalculateInputVertical() { }
    float MinWidth() { return m_MinWidth; }
    float PreferredWidth() { return m_PreferredWidth; }
    float FlexibleWidth() { return m_FlexibleWidth; }
    float MinHeight() { return m_MinHeight; }
    float PreferredHeight() { return m_PreferredHeight; }
    float FlexibleHeight() { return m_FlexibleHeight; }
    int32_t Priority() { return 1; }
    bool IgnoreLayout() { return m_IgnoreLayout; }

    void MarkDirty();

    void OnEnable();
    void OnDisable();
    void OnBeforeTransformParentChanged();
    void OnTransformParentChanged();
    void OnDidApplyAnimationProperties();
};
RADIR_MANAGED_TYPE(LayoutElement);
} // namespace RadirEngine::UI

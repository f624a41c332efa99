#include "ScriptApi/Widgets/Scaling/CanvasScaler.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/VirtualCall.h"
#include "ScriptApi/Attributes/ComponentClassAttributes.h"
#include "ScriptApi/Rendering/Canvas.h"
#include "ScriptApi/Rendering/Screen.h"
#include "ScriptApi/Serialization/SerializationAttributes.h"
#include "ScriptApi/Widgets/WidgetsNames.h"

#include <algorithm>
#include <cmath>

namespace RadirEngine::UI
{
using RadirEngine::Object;

namespace
{
constexpr float kMinimumScaleFactor = 0.01f;
constexpr float kMinimumResolution = 0.00001f;

float AwayFromZero(float value)
{
    if (value > -kMinimumResolution && value < kMinimumResolution)
        return value < 0.0f ? -kMinimumResolution : kMinimumResolution;
    return value;
}
} // namespace

void CanvasScaler::Construct()
{
    m_ReferencePixelsPerUnit = 100.0f;
    m_ScaleFactor = 1.0f;
    m_ReferenceResolution = {800.0f, 600.0f};
    m_PhysicalUnit = PhysicalUnit::Points;
    m_FallbackScreenDPI = 96.0f;
    m_DefaultSpriteDPI = 96.0f;
    m_DynamicPixelsPerUnit = 1.0f;
    m_PrevScaleFactor = 1.0f;
    m_PrevReferencePixelsPerUnit = 100.0f;
    ComponentBase::Construct();
}

void CanvasScaler::set_scaleFactor(float value)
{
    m_ScaleFactor = std::max(value, kMinimumScaleFactor);
}

void CanvasScaler::set_referenceResolution(Vector2 value)
{
    m_ReferenceResolution = {AwayFromZero(value.x), AwayFromZero(value.y)};
}

void CanvasScaler::OnEnable()
{
    ComponentBase::OnEnable();
    m_Canvas = GetComponent<Canvas>();
    managed::CallVirtual<&CanvasScaler::Handle>(this);
}

void CanvasScaler::OnDisable()
{
    SetScaleFactor(1.0f);
    SetReferencePixelsPerUnit(100.0f);
    ComponentBase::OnDisable();
}

void CanvasScaler::Update()
{
    managed::CallVirtual<&CanvasScaler::Handle>(this);
}

void CanvasScaler::Handle()
{
    if (!Object::op_Implicit(m_Canvas) || !m_Canvas->get_isRootCanvas())
        return;
    if (m_Canvas->get_renderMode() == kWorldSpace)
    {
        managed::CallVirtual<&CanvasScaler::HandleWorldCanvas>(this);
        return;
    }
    switch (m_UiScaleMode)
    {
    case CanvasScaleMode::ConstantPixelSize:
        managed::CallVirtual<&CanvasScaler::HandleConstantPixelSize>(this);
        break;
    case CanvasScaleMode::ScaleWithScreenSize:
        managed::CallVirtual<&CanvasScaler::HandleScaleWithScreenSize>(this);
        break;
    case CanvasScaleMode::ConstantPhysicalSize:
        managed::CallVirtual<&CanvasScaler::HandleConstantPhysicalSize>(this);
        break;
    default:
        break;
    }
}

void CanvasScaler::HandleWorldCanvas()
{
    SetScaleFactor(m_DynamicPixelsPerUnit);
    SetReferencePixelsPerUnit(m_ReferencePixelsPerUnit);
}

void CanvasScaler::HandleConstantPixelSize()
{
    SetScaleFactor(m_ScaleFactor);
    SetReferencePixelsPerUnit(m_ReferencePixelsPerUnit);
}

void CanvasScaler::HandleScaleWithScreenSize()
{
    const Vector2 screen {float(Screen::get_width()), float(Screen::get_height())};
    const Vector2 reference = m_ReferenceResolution;
    float factor = 0.0f;
    switch (m_ScreenMatchMode)
    {
    case ScreenMatchRule::MatchWidthOrHeight:
    {
        // Blending in log space makes 0.5 the geometric mean of the two ratios.
        const float width = std::log2(screen.x / reference.x);
        const float height = std::log2(screen.y / reference.y);
        const float blend = width + (height - width) * std::clamp(m_MatchWidthOrHeight, 0.0f, 1.0f);
        factor = std::pow(2.0f, blend);
        break;
    }
    case ScreenMatchRule::Expand:
        factor = std::min(screen.x / reference.x, screen.y / reference.y);
        break;
    case ScreenMatchRule::Shrink:
        factor = std::max(screen.x / reference.x, screen.y / reference.y);
        break;
    default:
        break;
    }
    SetScaleFactor(factor);
    SetReferencePixelsPerUnit(m_ReferencePixelsPerUnit);
}

float CanvasScaler::UnitsPerInch(PhysicalUnit unit)
{
    switch (unit)
    {
    case PhysicalUnit::Centimeters:
        return 2.54f;
    case PhysicalUnit::Millimeters:
        return 25.4f;
    case PhysicalUnit::Inches:
        return 1.0f;
    case PhysicalUnit::Points:
        return 72.0f;
    case PhysicalUnit::Picas:
        return 6.0f;
    default:
        return 1.0f;
    }
}

void CanvasScaler::HandleConstantPhysicalSize()
{
    float dpi = Screen::get_dpi();
    if (dpi == 0.0f)
        dpi = m_FallbackScreenDPI;
    const float unitsPerInch = UnitsPerInch(m_PhysicalUnit);
    SetScaleFactor(dpi / unitsPerInch);
    SetReferencePixelsPerUnit(m_ReferencePixelsPerUnit * unitsPerInch / m_DefaultSpriteDPI);
}

void CanvasScaler::SetScaleFactor(float value)
{
    if (value == m_PrevScaleFactor)
        return;
    // Disabling after the canvas went only forgets the value.
    if (Object::op_Implicit(m_Canvas))
        m_Canvas->set_scaleFactor(value);
    m_PrevScaleFactor = value;
}

void CanvasScaler::SetReferencePixelsPerUnit(float value)
{
    if (value == m_PrevReferencePixelsPerUnit)
        return;
    if (Object::op_Implicit(m_Canvas))
        m_Canvas->set_referencePixelsPerUnit(value);
    m_PrevReferencePixelsPerUnit = value;
}

RADIR_MANAGED_ENUM(CanvasScaleMode, kWidgetsNamespace, "CanvasScaleMode")
RADIR_MANAGED_ENUM(ScreenMatchRule, kWidgetsNamespace, "ScreenMatchRule")
RADIR_MANAGED_ENUM(PhysicalUnit, kWidgetsNamespace, "PhysicalUnit")

RADIR_MANAGED_CLASS(CanvasScaler, ComponentBase, kWidgetsNamespace, "CanvasScaler")
{
    builder.AddAttribute<ComponentMenuEntryAttribute>(&MakeComponentMenuEntry<"Layout/Canvas Scaler">);
    RADIR_FIELD(m_UiScaleMode).Private().Attribute<SerializeField>();
    RADIR_FIELD(m_ReferencePixelsPerUnit).Family().Attribute<SerializeField>();
    RADIR_FIELD(m_ScaleFactor).Family().Attribute<SerializeField>();
    RADIR_FIELD(m_ReferenceResolution).Family().Attribute<SerializeField>();
    RADIR_FIELD(m_ScreenMatchMode).Family().Attribute<SerializeField>();
    RADIR_FIELD(m_MatchWidthOrHeight).Family().Attribute<SerializeField>();
    RADIR_FIELD(m_PhysicalUnit).Family().Attribute<SerializeField>();
    RADIR_FIELD(m_FallbackScreenDPI).Family().Attribute<SerializeField>();
    RADIR_FIELD(m_DefaultSpriteDPI).Family().Attribute<SerializeField>();
    RADIR_FIELD(m_DynamicPixelsPerUnit).Family().Attribute<SerializeField>();
    RADIR_FIELD(m_Canvas).Private().NotSerialized();
    RADIR_FIELD(m_PrevScaleFactor).Private().NotSerialized();
    RADIR_FIELD(m_PrevReferencePixelsPerUnit).Private().NotSerialized();
    RADIR_CONSTRUCTOR(Construct).Family();
    RADIR_METHOD(get_uiScaleMode);
    RADIR_METHOD(set_uiScaleMode);
    RADIR_METHOD(get_referencePixelsPerUnit);
    RADIR_METHOD(set_referencePixelsPerUnit);
    RADIR_METHOD(get_scaleFactor);
    RADIR_METHOD(set_scaleFactor);
    RADIR_METHOD(get_referenceResolution);
    RADIR_METHOD(set_referenceResolution);
    RADIR_METHOD(get_screenMatchMode);
    RADIR_METHOD(set_screenMatchMode);
    RADIR_METHOD(get_matchWidthOrHeight);
    RADIR_METHOD(set_matchWidthOrHeight);
    RADIR_METHOD(get_physicalUnit);
    RADIR_METHOD(set_physicalUnit);
    RADIR_METHOD(get_fallbackScreenDPI);
    RADIR_METHOD(set_fallbackScreenDPI);
    RADIR_METHOD(get_defaultSpriteDPI);
    RADIR_METHOD(set_defaultSpriteDPI);
    RADIR_METHOD(get_dynamicPixelsPerUnit);
    RADIR_METHOD(set_dynamicPixelsPerUnit);
    RADIR_METHOD(OnEnable).Family().Override();
    RADIR_METHOD(OnDisable).Family().Override();
    RADIR_METHOD(Update).Family().Virtual();
    RADIR_METHOD(Handle).Family().Virtual();
    RADIR_METHOD(HandleWorldCanvas).Family().Virtual();
    RADIR_METHOD(HandleConstantPixelSize).Family().Virtual();
    RADIR_METHOD(HandleScaleWithScreenSize).Family().Virtual();
    RADIR_METHOD(HandleConstantPhysicalSize).Family().Virtual();
    RADIR_METHOD(SetScaleFactor).Family();
    RADIR_METHOD(SetReferencePixelsPerUnit).Family();
}
} // namespace RadirEngine::UI

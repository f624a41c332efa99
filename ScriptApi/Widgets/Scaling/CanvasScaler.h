/*
 * Declares the scaling options and the component that holds them, along with the entry points that
 * apply them to a canvas. Except for the scale factor and the reference resolution, the setters
 * are bare stores, so changing such a property does not touch the canvas at that moment; the new
 * value counts when the handling code next reads the field.
 */
#pragma once

#include "ScriptApi/Math/Vector2.h"
#include "ScriptApi/Widgets/EventSystem/ComponentBase.h"

#include <cstdint>

namespace RadirEngine
{
// Declared without its definition, which is enough because the component holds only a pointer to
// it. It belongs to the outer namespace, not to UI.
struct Canvas;
}

// CanvasScaler, which keeps a root canvas's UI in proportion on every screen, and its modes.
namespace RadirEngine::UI
{
// The numbers are written out and the width is fixed, so reordering the names leaves stored
// integer values valid.
enum class CanvasScaleMode : int32_t
{
    ConstantPixelSize = 0,
    ScaleWithScreenSize = 1,
    ConstantPhysicalSize = 2,
};
RADIR_MANAGED_TYPE(CanvasScaleMode);

enum class ScreenMatchRule : int32_t
{
    MatchWidthOrHeight = 0,
    Expand = 1,
    Shrink = 2,
};
RADIR_MANAGED_TYPE(ScreenMatchRule);

// An inch is 2.54 centimeters, 25.4 millimeters, 72 points or 6 picas, the ratios needed to turn a
// dots-per-inch figure into dots per unit.
enum class PhysicalUnit : int32_t
{
    Centimeters = 0,
    Millimeters = 1,
    Inches = 2,
    Points = 3,
    Picas = 4,
};
RADIR_MANAGED_TYPE(PhysicalUnit);

// Sets the scale factor and reference pixels per unit of the root canvas on its object each
// frame, writing to the canvas only when a value changed.
struct CanvasScaler : ComponentBase
{
    static constexpr int32_t kWorldSpace = 2;

    CanvasScaleMode m_UiScaleMode;
    float m_ReferencePixelsPerUnit;
    float m_ScaleFactor;
    Vector2 m_ReferenceResolution;
    ScreenMatchRule m_ScreenMatchMode;
    float m_MatchWidthOrHeight;
    PhysicalUnit m_PhysicalUnit;
    float m_FallbackScreenDPI;
    float m_DefaultSpriteDPI;
    float m_DynamicPixelsPerUnit;
    Canvas* m_Canvas;
    // This and the next field remember the previous values, which is what lets a write be skipped
    // when nothing changed.
    float m_PrevScaleFactor;
    float m_PrevReferencePixelsPerUnit;

    void Construct();

    CanvasScaleMode get_uiScaleMode() { return m_UiScaleMode; }
    void set_uiScaleMode(CanvasScaleMode value) { m_UiScaleMode = value; }
    float get_referencePixelsPerUnit() { return m_ReferencePixelsPerUnit; }
    void set_referencePixelsPerUnit(float value) { m_ReferencePixelsPerUnit = value; }
    float get_scaleFactor() { return m_ScaleFactor; }
    void set_scaleFactor(float value);
    Vector2 get_referenceResolution() { return m_ReferenceResolution; }
    void set_referenceResolution(Vector2 value);
    ScreenMatchRule get_screenMatchMode() { return m_ScreenMatchMode; }
    void set_screenMatchMode(ScreenMatchRule value) { m_ScreenMatchMode = value; }
    float get_matchWidthOrHeight() { return m_MatchWidthOrHeight; }
    void set_matchWidthOrHeight(float value) { m_MatchWidthOrHeight = value; }
    PhysicalUnit get_physicalUnit() { return m_PhysicalUnit; }
    void set_physicalUnit(PhysicalUnit value) { m_PhysicalUnit = value; }
    float get_fallbackScreenDPI() { return m_FallbackScreenDPI; }
    void set_fallbackScreenDPI(float value) { m_FallbackScreenDPI = value; }
    float get_defaultSpriteDPI() { return m_DefaultSpriteDPI; }
    void set_defaultSpriteDPI(float value) { m_DefaultSpriteDPI = value; }
    float get_dynamicPixelsPerUnit() { return m_DynamicPixelsPerUnit; }
    void set_dynamicPixelsPerUnit(float value) { m_DynamicPixelsPerUnit = value; }

    void OnEnable();
    void OnDisable();
    void Update();

    void Handle();
    void HandleWorldCanvas();
    void HandleConstantPixelSize();
    void HandleScaleWithScreenSize();
    void HandleConstantPhysicalSize();
    void SetScaleFactor(float value);
    void SetReferencePixelsPerUnit(float value);

    // Static because the answer depends on the unit alone, not on a component's settings.
    static float UnitsPerInch(PhysicalUnit unit);
};
RADIR_MANAGED_TYPE(CanvasScaler);
} // namespace RadirEngine::UI

/*
 * Declares static builders that turn one bundle of sprites into the GameObject hierarchy of a
 * control, along with the sizes, colours and helper functions they share. The bundle is passed by
 * value, so a builder gets its own copy of the seven pointers while the sprites themselves stay
 * shared with the caller. No instance state is declared, so nothing here carries over from one
 * call to the next.
 */
#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"
#include "Platform/ScriptingRuntime/String.h"
#include "ScriptApi/Math/Color.h"
#include "ScriptApi/Math/Vector2.h"

#include <cstdint>

namespace RadirEngine
{
struct GameObject;
struct Sprite;
} // namespace RadirEngine

namespace RadirEngine::UI
{
struct Image;
struct Selectable;
struct Text;

// The sprites every standard control is built with; any may be none.
struct ControlSprites
{
    Sprite* baseSprite;
    Sprite* backgroundSprite;
    Sprite* fieldSprite;
    Sprite* handleSprite;
    Sprite* tickSprite;
    Sprite* arrowSprite;
    Sprite* maskSprite;
};
RADIR_MANAGED_TYPE(ControlSprites);

// Builds the standard controls as ready-wired hierarchies with the default look, for tools that
// add controls to a scene; each builder returns its unparented root.
struct ControlFactory : managed::Object
{
    // Differs from the thin size in its second component alone, 30 against 20; both have 160 as
    // the first.
    static constexpr Vector2 kLargeControlSize {160.0f, 30.0f};
    static constexpr Vector2 kThinControlSize {160.0f, 20.0f};
    static constexpr Vector2 kPictureSize {100.0f, 100.0f};
    static constexpr Color kControlColour {1.0f, 1.0f, 1.0f, 1.0f};
    // The same white as kControlColour, with alpha lowered to about 100/255 so that what lies
    // behind a panel shows through.
    static constexpr Color kPanelColour {1.0f, 1.0f, 1.0f, 0.392f};
    // The float operands matter: 50 / 255 in integers would be 0, while this gives about 0.196 for
    // each channel.
    static constexpr Color kTextColour {50.0f / 255.0f, 50.0f / 255.0f, 50.0f / 255.0f, 1.0f};
    // The three state colours are opaque greys that darken in steps, about 225, 178 and 133 out of
    // 255.
    static constexpr Color kHighlightedColour {0.882f, 0.882f, 0.882f, 1.0f};
    static constexpr Color kPressedColour {0.698f, 0.698f, 0.698f, 1.0f};
    static constexpr Color kDisabledColour {0.521f, 0.521f, 0.521f, 1.0f};

    static GameObject* CreatePanel(ControlSprites sprites);
    static GameObject* CreateButton(ControlSprites sprites);
    static GameObject* CreateText(ControlSprites sprites);
    static GameObject* CreateImage(ControlSprites sprites);
    static GameObject* CreateRawImage(ControlSprites sprites);
    static GameObject* CreateSlider(ControlSprites sprites);
    static GameObject* CreateScrollbar(ControlSprites sprites);
    static GameObject* CreateToggle(ControlSprites sprites);
    static GameObject* CreateInputField(ControlSprites sprites);
    static GameObject* CreateDropdown(ControlSprites sprites);
    static GameObject* CreateScrollView(ControlSprites sprites);

    static GameObject* CreateRoot(managed::String* name, Vector2 size);
    static GameObject* CreateChild(managed::String* name, GameObject* parent);
    static void AttachChild(GameObject* child, GameObject* parent);
    static void SetLayerRecursively(GameObject* gameObject, int32_t layer);
    static void ApplyTextColour(Text* text);
    static void ApplyTransitionColours(Selectable* selectable);
};
RADIR_MANAGED_TYPE(ControlFactory);
} // namespace RadirEngine::UI

#pragma once

#include "Game/Flow/Panels/PopupDialog.h"
#include "Game/Flow/Screens/MenuBlurEffect.h"
#include "Platform/ScriptingRuntime/Array.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
// Blurs the menu behind its popups: the blur's weight reaches the shaders only while one of the
// popups is out (from its opening until its closing animation has ended), so the screen stays
// sharp otherwise. The popups draw over the camera's finished image, themselves sharp.
struct MenuBlurPopups : RadirEngine::MonoBehaviour
{
    MenuBlurEffect* effect;
    managed::ArrayOf<PopupDialog*>* popups;

    void Start();
    void LateUpdate();
    // A popup is out while its game object is active.
    bool AnyPopupOut();
};
RADIR_MANAGED_TYPE(MenuBlurPopups);
} // namespace Game

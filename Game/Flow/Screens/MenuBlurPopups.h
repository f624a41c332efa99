#pragma once

#include "Game/Flow/Panels/PopupDialog.h"
#include "Game/Flow/Screens/MenuBlurEffect.h"
#include "Platform/ScriptingRuntime/Array.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
// Blurs the menu behind its popups: the blur's weight reaches the shaders only while one of the
// popups is shown (active, its shown bool set: from the request to open until the request to
// close), so the screen stays sharp otherwise. The popups draw over the camera's finished image,
// themselves sharp.
struct MenuBlurPopups : RadirEngine::MonoBehaviour
{
    MenuBlurEffect* effect;
    managed::ArrayOf<PopupDialog*>* popups;

    void Start();
    void LateUpdate();
    // A popup is out while it is active and its animator's shown bool is set.
    bool AnyPopupOut();
};
RADIR_MANAGED_TYPE(MenuBlurPopups);
} // namespace Game

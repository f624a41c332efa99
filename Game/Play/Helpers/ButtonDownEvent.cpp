/*
 * Polls a named input button every frame and fires a configured event on the press. A missing
 * event is warned about once, in Start, and later presses are then ignored.
 */
#include "Game/Play/Helpers/ButtonDownEvent.h"

#include "Game/GameNames.h"
#include "ScriptApi/Input/Input.h"
#include "ScriptApi/Logging/ScriptLog.h"

namespace Game
{
void ButtonDownEvent::Start()
{
    if (onPressed == nullptr)
        RadirEngine::ScriptLog::Warning(managed::String::NewFromUTF8(kNoEventWarning), this);
}

void ButtonDownEvent::Update()
{
    // True only in the frame of the press, so holding the button does not fire again.
    if (RadirEngine::Input::GetButtonDown(buttonName) && onPressed != nullptr)
        onPressed->Fire();
}

RADIR_MANAGED_CLASS(ButtonDownEvent, RadirEngine::MonoBehaviour, kGameNamespace, "ButtonDownEvent")
{
    RADIR_FIELD(onPressed);
    RADIR_FIELD(buttonName);
    RADIR_METHOD(Start).Private();
    RADIR_METHOD(Update).Private();
}
} // namespace Game

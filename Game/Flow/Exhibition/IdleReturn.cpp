/*
 * Brings an unattended game back to its start scene. Two watchers count unscaled seconds each
 * frame, one of idleness and one of a four-finger hold, and share one function that loads the
 * scene and tells them whether it did.
 */
#include "Game/Flow/Exhibition/IdleReturn.h"

#include "Game/Flow/SceneLoader.h"
#include "Game/GameNames.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Input/Input.h"

#include <cmath>

namespace Game
{
namespace
{
managed::String* Name(const char* text)
{
    return managed::String::NewFromUTF8(text);
}
} // namespace

bool ReturnToExhibitionStart()
{
    if (SceneLoader::get_IsLoading())
        return false;
    managed::String* active = SceneLoader::ActiveSceneName();
    if (active != nullptr && active->ToUTF8() == kExhibitionStartSceneName)
        return false;
    SceneLoader::LoadScene(Name(kExhibitionStartSceneName));
    return true;
}

void IdleReturn::Update()
{
    using RadirEngine::Input;
    const bool input = Input::get_anyKey() || Input::get_touchCount() > 0
        || std::fabs(Input::GetAxis(Name(kAxisX))) > kAxisDeadZone
        || std::fabs(Input::GetAxis(Name(kAxisY))) > kAxisDeadZone;
    idleTime = input ? 0.0f : idleTime + RadirEngine::Time::get_unscaledDeltaTime();
    // The count is cleared only when a load began. If one was refused, it stays above 40 s and the
    // next idle frame tries again; any input sets it back to zero.
    if ((Input::GetButton(Name(kReturnButton)) || idleTime > kIdleSeconds) && ReturnToExhibitionStart())
        idleTime = 0.0f;
}

void FourFingerReturn::Update()
{
    // Lifting one of four fingers starts the hold over, while a fifth finger does not disturb it.
    if (RadirEngine::Input::get_touchCount() < kFingers)
    {
        holdTime = 0.0f;
        return;
    }
    holdTime += RadirEngine::Time::get_unscaledDeltaTime();
    if (holdTime > kHoldSeconds && ReturnToExhibitionStart())
        holdTime = 0.0f;
}

RADIR_MANAGED_CLASS(IdleReturn, SingletonBehaviour<IdleReturn>, kGameNamespace, "IdleReturn")
{
    RADIR_FIELD(idleTime).Private();
    RADIR_METHOD(Update).Private();
}

RADIR_MANAGED_CLASS(FourFingerReturn, SingletonBehaviour<FourFingerReturn>, kGameNamespace, "FourFingerReturn")
{
    RADIR_FIELD(holdTime).Private();
    RADIR_METHOD(Update).Private();
}
} // namespace Game

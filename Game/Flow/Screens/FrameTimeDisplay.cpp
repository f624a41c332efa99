#include "Game/Flow/Screens/FrameTimeDisplay.h"

#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Time.h"

#include <cstdio>

namespace Game
{
void FrameTimeDisplay::Awake()
{
    text = get_gameObject()->GetComponent<RadirEngine::UI::Text>();
}

void FrameTimeDisplay::Update()
{
    timeLeft -= RadirEngine::Time::get_deltaTime();
    accumulated += RadirEngine::Time::get_unscaledDeltaTime();
    ++frames;
    if (timeLeft > 0.0f)
        return;
    char shown[32];
    std::snprintf(shown, sizeof(shown), "%.1f ms", 1000.0 * accumulated / frames);
    SceneSetup::Present(text)->SetText(managed::String::NewFromUTF8(shown));
    timeLeft = interval;
    accumulated = 0.0f;
    frames = 0;
}

void DisableWhenTransparent::Awake()
{
    graphic = get_gameObject()->GetComponent<RadirEngine::UI::Graphic>();
}

// The check runs every second of game time for the component's life, the first when it starts.
void DisableWhenTransparent::Update()
{
    sinceCheck -= RadirEngine::Time::get_deltaTime();
    if (sinceCheck > 0.0f)
        return;
    Check();
    sinceCheck = kCheckSeconds;
}

void DisableWhenTransparent::Check()
{
    if (SceneSetup::IsLive(graphic))
        graphic->set_enabled(graphic->GetColor().a > kVisibleAlpha);
}

RADIR_MANAGED_CLASS(FrameTimeDisplay, RadirEngine::MonoBehaviour, kGameNamespace, "FrameTimeDisplay")
{
    RADIR_FIELD(interval);
    RADIR_FIELD(accumulated).Private();
    RADIR_FIELD(frames).Private();
    RADIR_FIELD(timeLeft).Private();
    RADIR_FIELD(text).Private();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(Awake).Private();
    RADIR_METHOD(Start).Private();
    RADIR_METHOD(Update).Private();
}

RADIR_MANAGED_CLASS(DisableWhenTransparent, RadirEngine::MonoBehaviour, kGameNamespace, "DisableWhenTransparent")
{
    RADIR_FIELD(graphic).Private();
    RADIR_FIELD(sinceCheck).Private();
    RADIR_METHOD(Awake).Private();
    RADIR_METHOD(Update).Private();
    RADIR_METHOD(Check);
}
} // namespace Game

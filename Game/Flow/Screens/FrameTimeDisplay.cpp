/*
 * Shows an average frame time and, separately, switches a graphic off while it is transparent.
 * FrameTimeDisplay gathers frames in Update until its interval runs out, then writes the average
 * and starts over. DisableWhenTransparent starts a coroutine whose TransparencyWatch calls back
 * into Check and then waits.
 */
#include "Game/Flow/Screens/FrameTimeDisplay.h"

#include "Game/Flow/DescribeEnumerator.h"
#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"
#include "Platform/ScriptingRuntime/ClassLibrary/SystemExceptions.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/YieldInstructions.h"

#include <cstdio>

namespace Game
{
void FrameTimeDisplay::Awake()
{
    text = get_gameObject()->GetComponent<RadirEngine::UI::Text>();
}

void FrameTimeDisplay::Update()
{
    // The window runs on scaled time, but the frame lengths are summed in real time. Slow motion
    // therefore stretches the window without distorting the average, and at time scale 0 the text
    // stays as it is.
    timeLeft -= RadirEngine::Time::get_deltaTime();
    accumulated += RadirEngine::Time::get_unscaledDeltaTime();
    ++frames;
    if (timeLeft > 0.0f)
        return;
    char shown[32];
    // A sum of 0.5 s over 30 frames gives 1000 * 0.5 / 30, shown as 16.7 ms. The count is at least
    // 1 here, as it was just raised.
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

void DisableWhenTransparent::Start()
{
    auto* watch = managed::New<TransparencyWatch>();
    watch->owner = this;
    StartCoroutine(reinterpret_cast<managed::IEnumerator*>(watch));
}

void DisableWhenTransparent::Check()
{
    // Works both ways: a graphic that fades back in is enabled again at the next check, up to a
    // second late.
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
    RADIR_METHOD(Awake).Private();
    RADIR_METHOD(Start).Private();
    RADIR_METHOD(Check);
}

bool TransparencyWatch::MoveNext()
{
    if (owner == nullptr)
        return false;
    owner->Check();
    // The sequence does not end by itself while it has an owner.
    return true;
}

managed::Object* TransparencyWatch::get_Current()
{
    return RadirEngine::WaitForSeconds::New(DisableWhenTransparent::kCheckSeconds);
}

void TransparencyWatch::Reset()
{
    managed::Raise(managed::ClassOf<managed::NotSupportedException>(), "A transparency watch cannot be restarted.");
}

RADIR_MANAGED_CLASS(TransparencyWatch, managed::Object, kGameNamespace, "TransparencyWatch")
{
    DescribeEnumerator(builder);
    RADIR_FIELD(owner).Private();
}
} // namespace Game

#pragma once

#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Widgets/Graphics/Graphic.h"
#include "ScriptApi/Widgets/Text/Text.h"

#include <cstdint>

namespace Game
{
// The average frame time over each `interval` of game time, on the text of its own object.
struct FrameTimeDisplay : RadirEngine::MonoBehaviour
{
    float interval;
    float accumulated;
    int32_t frames;
    float timeLeft;
    RadirEngine::UI::Text* text;

    void Construct() { interval = 0.5f; }
    void Awake();
    void Start() { timeLeft = interval; }
    void Update();
};
RADIR_MANAGED_TYPE(FrameTimeDisplay);

// Every second of game time, its graphic is drawn only while its colour is not fully transparent.
// The checks run as a sequence for the component's life, so they go on while it is disabled.
struct DisableWhenTransparent : RadirEngine::MonoBehaviour
{
    static constexpr float kCheckSeconds = 1.0f;
    static constexpr float kVisibleAlpha = 0.001f;

    RadirEngine::UI::Graphic* graphic;

    void Awake();
    void Start();
    void Check();
};
RADIR_MANAGED_TYPE(DisableWhenTransparent);

// The check sequence: checks at once, then after every wait of a second.
struct TransparencyWatch : managed::Object
{
    DisableWhenTransparent* owner;

    bool MoveNext();
    managed::Object* get_Current();
    void Reset();
};
RADIR_MANAGED_TYPE(TransparencyWatch);
} // namespace Game

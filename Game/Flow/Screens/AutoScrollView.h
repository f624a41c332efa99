#pragma once

#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/Widgets/EventSystem/PointerEventRecord.h"
#include "ScriptApi/Widgets/Scrolling/ScrollRect.h"

namespace Game
{
// Drifts a vertical list (the credits) up and down on its own: it accelerates toward one end,
// turns at each end, pauses while the player drags or a flick still carries the list, and after
// a drag keeps going the way the player pushed it. Positions are canvas units from the bottom.
struct AutoScrollView : RadirEngine::MonoBehaviour
{
    float maxSpeed;
    float acceleration;
    RadirEngine::UI::ScrollRect* scrollRect;
    RadirEngine::RectTransform* ownRect;
    float speed;
    float targetEnd;
    float range;
    bool dragging;
    float dragStartPosition;

    void Construct();
    void Start();
    void OnEnable();
    void Update();
    void HandleBeginDrag(RadirEngine::UI::PointerEventRecord* eventData);
    void HandleEndDrag(RadirEngine::UI::PointerEventRecord* eventData);
    // The scrolled place in canvas units from the bottom.
    float Position();
};
RADIR_MANAGED_TYPE(AutoScrollView);
} // namespace Game

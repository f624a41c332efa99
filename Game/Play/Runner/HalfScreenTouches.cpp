/*
 * Answers whether a touch began on the left half of the screen and whether one is held on the
 * right half. The first question of each kind scans the touches through a shared template and
 * stores 0 or 1, which later calls reuse. LateUpdate puts back the marker that forces a new scan.
 */
#include "Game/Play/Runner/HalfScreenTouches.h"

#include "Game/GameNames.h"
#include "ScriptApi/Input/Input.h"
#include "ScriptApi/Rendering/Screen.h"

namespace Game
{
namespace
{
using RadirEngine::Input;
using RadirEngine::Touch;

constexpr int32_t kNotComputed = -1;

// A null or empty touch array gives 0, which is then kept as a computed no. With a width of 1000
// half is 500, and a touch at exactly x = 500 passes neither caller's strict comparison.
template<class Test> int32_t AnyTouch(Test test)
{
    managed::ArrayOf<Touch>* touches = Input::GetAllTouches();
    const float half = float(RadirEngine::Screen::get_width()) * 0.5f;
    if (touches != nullptr)
    {
        for (Touch& touch : *touches)
        {
            if (test(touch, half))
                return 1;
        }
    }
    return 0;
}
} // namespace

void HalfScreenTouches::Construct()
{
    // 0 would read as an answer already computed, so both start at the marker.
    leftBegan = kNotComputed;
    rightHeld = kNotComputed;
}

bool HalfScreenTouches::LeftBegan()
{
    if (leftBegan == kNotComputed)
        leftBegan
            = AnyTouch([](const Touch& touch, float half) { return touch.m_Phase == 0 && touch.m_Position.x < half; });
    return leftBegan == 1;
}

bool HalfScreenTouches::RightHeld()
{
    if (rightHeld == kNotComputed)
        rightHeld = AnyTouch([](const Touch& touch, float half)
            { return touch.m_Phase != 3 && touch.m_Phase != 4 && touch.m_Position.x > half; });
    return rightHeld == 1;
}

void HalfScreenTouches::Start()
{
    Input::set_multiTouchEnabled(true);
}

void HalfScreenTouches::LateUpdate()
{
    leftBegan = kNotComputed;
    rightHeld = kNotComputed;
}

RADIR_MANAGED_CLASS(HalfScreenTouches, RadirEngine::MonoBehaviour, kGameNamespace, "HalfScreenTouches")
{
    RADIR_FIELD(leftBegan).Private();
    RADIR_FIELD(rightHeld).Private();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(LeftBegan);
    RADIR_METHOD(RightHeld);
    RADIR_METHOD(Start).Private();
    RADIR_METHOD(LateUpdate).Private();
}
} // namespace Game

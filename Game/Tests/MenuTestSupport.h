#pragma once

#include "Game/Flow/Screens/LevelTile.h"
#include "Game/Flow/Screens/PageSnapper.h"
#include "Game/Flow/Screens/SnapScroller.h"
#include "Game/Tests/HudTestSupport.h"
#include "Game/Tests/SceneLoadProbe.h"
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/Events/EventAction.h"

#include <optional>
#include <string>

namespace GameTests
{
// The menus' tests: a paged strip under the test canvas and level tile prefabs with their
// overlays, built as a scene would wire them.
class MenuTest : public HudTest
{
protected:
    using Continuation = RadirEngine::Events::EventAction<>;
    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override;
    void TearDown() override;
    // An animator over a behaviour of its own on the object, so that enabling it is seen there;
    // its rebind notes "rebind" in the game log.
    static RadirEngine::Animator* AnimatorOn(RadirEngine::GameObject* object);
    // An object that awakes only once copied (it sits under an inactive holder).
    RadirEngine::GameObject* NewPrefab(const char* name);
    // Test animators are wrappers over a behaviour, not components a copy carries: the tiles,
    // overlays, panels and locks under `root` get theirs again over their own behaviour.
    static void LinkAnimators(RadirEngine::GameObject* root);
    static bool Enabled(RadirEngine::Animator* animator);

    struct Strip
    {
        RadirEngine::RectTransform* view = nullptr;
        RadirEngine::RectTransform* content = nullptr;
        RadirEngine::UI::ScrollRect* scrollRect = nullptr;
        Game::SnapScroller* scroller = nullptr;
        Game::PageSnapper* pager = nullptr;
    };
    // A horizontal scroll view `viewWidth` wide over content `contentWidth` wide, anchored at its
    // left edge, with the scroller and the pager on the view.
    Strip NewStrip(float viewWidth, float contentWidth);
    static RadirEngine::RectTransform* RectOf(RadirEngine::GameObject* object);
    // A level tile prefab (inactive) with its five overlay prefabs.
    RadirEngine::GameObject* NewTilePrefab();
    // A continuation that notes `name` in the game log.
    static Continuation* Noted(const char* name);
    static int Count(const std::string& entry);
    static std::string TextOf(RadirEngine::UI::Text* text);
    static bool ActiveSelf(RadirEngine::Object* component);
    void Seconds(double seconds, double frame = kFrame);

    RadirEngine::GameObject* m_Prefabs = nullptr;
    // Scene loads as the menus ask for them; none pending at the start.
    std::optional<SceneLoadProbe> m_Probe;
};
} // namespace GameTests

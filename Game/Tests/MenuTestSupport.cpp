/*
 * Builds the scenery that menu tests run in: tiles, overlays and a paged strip made in code, with
 * animators that are wrappers over plain behaviours. SetUp puts class-wide state such as the
 * loading flag and the text table into a known condition, and TearDown clears it before the base
 * fixture closes. Prefabs are collected under one inactive holder, so their parts do not awake
 * while being wired. Copies of them lack animators, so after the code under test has made its
 * copies, LinkAnimators has to run before those animators are used.
 */
#include "Game/Tests/MenuTestSupport.h"

#include "Game/Flow/LevelPlayRequest.h"
#include "Game/Flow/Localization.h"
#include "Game/Flow/Progress/LevelResult.h"
#include "Game/Flow/SceneLoader.h"
#include "Game/Flow/Screens/ColouredWords.h"
#include "Game/Flow/Screens/LevelLeaderboardPanel.h"
#include "Game/Flow/Screens/LockOverlay.h"
#include "Game/Tests/GameTestScripts.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"
#include "ScriptApi/Core/Component.h"
#include "ScriptApi/Rendering/CanvasGroup.h"
#include "ScriptApi/Widgets/Controls/Button.h"
#include "ScriptApi/Widgets/Graphics/Image.h"
#include "ScriptApi/Widgets/Scrolling/ScrollRect.h"
#include "ScriptApi/Widgets/Text/Text.h"

#include <algorithm>

namespace GameTests
{
namespace
{
// Takes the place of the engine's own rebind. It leaves a note in the game log, where a test can
// count the calls.
void RebindNative(RadirEngine::Animator*)
{
    GameLog().push_back("rebind");
}
} // namespace

void MenuTest::LinkAnimators(RadirEngine::GameObject* root)
{
    // Takes the field by reference, because each component type has an animator field of its own
    // and the helper must write into it.
    auto link = [](RadirEngine::Component* owner, RadirEngine::Animator*& field)
    {
        auto* own = owner->GetComponent<Game::EmptyBehaviour>();
        // A field that already holds an animator is kept, so linking the same tree twice changes
        // nothing. An object without an EmptyBehaviour is passed over.
        if (!RadirEngine::Object::op_Implicit(field) && own != nullptr)
            field = AnimatorOver(own);
    };
    for (auto* tile : *root->GetComponentsInChildren<Game::LevelTile>(true))
        link(tile, tile->animator);
    for (auto* result : *root->GetComponentsInChildren<Game::LevelTileResult>(true))
        link(result, result->animator);
    for (auto* panel : *root->GetComponentsInChildren<Game::LevelLeaderboardPanel>(true))
        link(panel, panel->animator);
    for (auto* lock : *root->GetComponentsInChildren<Game::LockOverlay>(true))
        link(lock, lock->animator);
}

void MenuTest::SetUp()
{
    // The base comes first: the lines below create managed objects and replace a native call,
    // which need the runtime it prepares.
    HudTest::SetUp();
    Game::SceneLoader::isLoading = false;
    // Creates a new probe for each test, so no load recorded by an earlier one is seen.
    m_Probe.emplace();
    using Texts = managed::Dictionary<managed::String*, managed::String*>;
    Game::Localization::texts = Texts::New();
    // The only entry in the table. A test that wants a localized level name uses this key and
    // expects The Dunes.
    Game::Localization::texts->set_Item(
        managed::String::NewFromUTF8("level.name.dunes"), managed::String::NewFromUTF8("The Dunes"));
    // The function is registered as a bare pointer, so the compiler does not check it:
    // RebindNative must keep the parameters and return type of the call named here.
    managed::InternalCalls::Replace("RadirEngine.Animator::Rebind()", reinterpret_cast<const void*>(&RebindNative));
}

void MenuTest::TearDown()
{
    // The table is held in a static field and would otherwise outlast the test that made it.
    Game::Localization::texts = nullptr;
    // A level started or a list opened leaves its class-wide request behind.
    Game::LevelPlayRequest::Set(0, 0);
    Game::MenuRequest::Set(0, 0, 0);
    // The probe goes before the base fixture is taken down, the reverse of the order in SetUp.
    m_Probe.reset();
    Game::SceneLoader::isLoading = false;
    HudTest::TearDown();
}

RadirEngine::Animator* MenuTest::AnimatorOn(RadirEngine::GameObject* object)
{
    // Adds a new behaviour at each call. On a prefab that behaviour is copied along with the
    // object, which is what lets LinkAnimators find it on the copy.
    return AnimatorOver(object->AddComponent<Game::EmptyBehaviour>());
}

RadirEngine::GameObject* MenuTest::NewPrefab(const char* name)
{
    // The holder is made on the first call and shared by the later prefabs of the test. It is made
    // inactive before anything is put under it.
    if (m_Prefabs == nullptr)
    {
        m_Prefabs = NewUiObject("prefabs");
        m_Prefabs->SetActive(false);
    }
    RadirEngine::GameObject* made = NewUiObject(name);
    // The prefab stays active in itself and is only held back by its parent, so a copy placed
    // under an active parent awakes without being switched on.
    made->get_transform()->SetParent(m_Prefabs->get_transform(), false);
    return made;
}

bool MenuTest::Enabled(RadirEngine::Animator* animator)
{
    return animator->get_enabled();
}

RadirEngine::RectTransform* MenuTest::RectOf(RadirEngine::GameObject* object)
{
    return object->GetComponent<RadirEngine::RectTransform>();
}

MenuTest::Strip MenuTest::NewStrip(float viewWidth, float contentWidth)
{
    Strip strip;
    RadirEngine::GameObject* view = NewUiObject("strip");
    strip.view = RectOf(view);
    strip.view->set_sizeDelta({viewWidth, 600.0f});
    RadirEngine::GameObject* content = NewUiObject("content");
    strip.content = RectOf(content);
    strip.content->SetParent(strip.view, false);
    // Both anchors lie on the middle of the left edge, so sizeDelta is the content's real size.
    // With the pivot on the left as well, position 0 shows the first page, and scrolling right
    // makes x negative: in a view 800 wide, the second page is at -800.
    strip.content->set_anchorMin({0.0f, 0.5f});
    strip.content->set_anchorMax({0.0f, 0.5f});
    strip.content->set_pivot({0.0f, 0.5f});
    strip.content->set_sizeDelta({contentWidth, 600.0f});
    strip.content->set_anchoredPosition({0.0f, 0.0f});
    strip.scrollRect = view->AddComponent<RadirEngine::UI::ScrollRect>();
    strip.scrollRect->SetContent(strip.content);
    strip.scrollRect->SetVertical(false);
    strip.scroller = view->AddComponent<Game::SnapScroller>();
    // The scroller is handed its scroll rect here, while the pager is given no reference and only
    // shares the view's object.
    strip.scroller->scrollRect = strip.scrollRect;
    strip.pager = view->AddComponent<Game::PageSnapper>();
    return strip;
}

// The components can be added first and wired afterwards, with no switching off in between,
// because NewPrefab has already put each object under the inactive holder.
RadirEngine::GameObject* MenuTest::NewTilePrefab()
{
    // Parts made this way hang under their prefab and so come along with each copy of it.
    auto child = [&](RadirEngine::GameObject* parent, const char* name)
    {
        RadirEngine::GameObject* made = NewUiObject(name);
        made->get_transform()->SetParent(parent->get_transform(), false);
        return made;
    };
    // Overlays made this way sit beside the tile under the holder, not inside it. The tile knows
    // them only through its prefab fields, so a copied tile starts without them.
    auto prefab = [&](const char* name) { return NewPrefab(name); };
    RadirEngine::GameObject* lock = prefab("lock");
    auto* lockPart = lock->AddComponent<Game::LevelTileLock>();
    lockPart->countText = child(lock, "count")->AddComponent<RadirEngine::UI::Text>();
    lockPart->goalsMarker = child(lock, "goals lock");
    lockPart->plainMarker = child(lock, "plain lock");

    RadirEngine::GameObject* progress = prefab("progress");
    auto* progressPart = progress->AddComponent<Game::LevelTileProgress>();
    progressPart->fill = child(progress, "fill")->AddComponent<RadirEngine::UI::Image>();

    RadirEngine::GameObject* result = prefab("result");
    auto* resultPart = result->AddComponent<Game::LevelTileResult>();
    resultPart->timeText = child(result, "time")->AddComponent<RadirEngine::UI::Text>();
    // This animator serves the prefab itself. A copy of the result gets its own through
    // LinkAnimators, and the same holds for the panel and the tile.
    resultPart->animator = AnimatorOn(result);

    RadirEngine::GameObject* panel = prefab("leaderboard");
    auto* panelPart = panel->AddComponent<Game::LevelLeaderboardPanel>();
    panelPart->canvasGroup = panel->AddComponent<RadirEngine::CanvasGroup>();
    panelPart->namesText = child(panel, "names")->AddComponent<RadirEngine::UI::Text>();
    panelPart->scoresText = child(panel, "scores")->AddComponent<RadirEngine::UI::Text>();
    panelPart->topTab = child(panel, "top tab")->AddComponent<RadirEngine::UI::Button>();
    panelPart->aroundTab = child(panel, "around tab")->AddComponent<RadirEngine::UI::Button>();
    panelPart->animator = AnimatorOn(panel);

    RadirEngine::GameObject* tile = prefab("tile");
    // Laid out from the content's left edge.
    RectOf(tile)->set_anchorMin({0.0f, 0.5f});
    RectOf(tile)->set_anchorMax({0.0f, 0.5f});
    auto* tilePart = tile->AddComponent<Game::LevelTile>();
    tilePart->animator = AnimatorOn(tile);
    tilePart->nameText = child(tile, "name")->AddComponent<RadirEngine::UI::Text>();
    tilePart->numberText = child(tile, "number")->AddComponent<RadirEngine::UI::Text>();
    tilePart->specialBadge = child(tile, "badge");
    tilePart->canvasGroup = tile->AddComponent<RadirEngine::CanvasGroup>();
    tilePart->lockPrefab = lock;
    tilePart->progressPrefab = progress;
    tilePart->resultPrefab = result;
    // A bare object without a component: the tile needs only something to copy here.
    tilePart->specialCompletedPrefab = prefab("special completed");
    tilePart->leaderboardPanelPrefab = panel;
    return tile;
}

MenuTest::Continuation* MenuTest::Noted(const char* name)
{
    // The handler is bound by method name, so OnEvent must match the listener's method; the event
    // carries no arguments.
    return PlayListener::Handler<Continuation>(name, "OnEvent", 0);
}

int MenuTest::Count(const std::string& entry)
{
    // Compares whole entries, so a longer entry that merely begins with the text is not counted.
    return static_cast<int>(std::count(GameLog().begin(), GameLog().end(), entry));
}

std::string MenuTest::TextOf(RadirEngine::UI::Text* text)
{
    // A missing text component and a missing string both give an empty result, so a caller cannot
    // tell the two apart.
    managed::String* value = text != nullptr ? text->GetText() : nullptr;
    return value != nullptr ? value->ToUTF8() : std::string();
}

bool MenuTest::ActiveSelf(RadirEngine::Object* component)
{
    // The cast is unchecked: the object must really be a component. The state is the object's own,
    // so an inactive parent does not make it false.
    return static_cast<RadirEngine::Component*>(component)->get_gameObject()->get_activeSelf();
}

void MenuTest::Seconds(double seconds, double frame)
{
    // The small margin absorbs rounding in the sum, so 0.5 s at 1/60 s is 30 frames and not 31. A
    // part of a frame counts as a whole one, zero seconds runs none, and the frame time must be
    // positive or the loop would not end.
    for (double passed = 0.0; passed < seconds - 1e-9; passed += frame)
        m_Frames->Frame(frame);
}
} // namespace GameTests

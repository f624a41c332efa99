#pragma once

#include "Platform/ScriptingRuntime/ClassLibrary/List.h"
#include "ScriptApi/Math/Color.h"
#include "ScriptApi/Math/Vector2.h"
#include "ScriptApi/Math/Vector3.h"
#include "ScriptApi/Widgets/Controls/AnimationTriggerNames.h"
#include "ScriptApi/Widgets/Controls/Navigation.h"
#include "ScriptApi/Widgets/Controls/SelectableColors.h"
#include "ScriptApi/Widgets/Controls/SpriteState.h"
#include "ScriptApi/Widgets/EventSystem/ComponentBase.h"

#include <cstdint>

namespace RadirEngine
{
struct Animator;
struct CanvasGroup;
struct RectTransform;
struct Sprite;
} // namespace RadirEngine

namespace RadirEngine::UI
{
struct EventData;
struct Graphic;
struct Image;
struct NavigationEventData;
enum class MoveDirection : int32_t;
struct PointerEventRecord;

// How a control shows its state on its target graphic.
enum class SelectableTransition : int32_t
{
    None = 0,
    ColorTint = 1,
    SpriteSwap = 2,
    Animation = 3,
};
RADIR_MANAGED_TYPE(SelectableTransition);

// The stored state; Disabled is only ever shown, never stored.
enum class SelectableState : int32_t
{
    Normal = 0,
    Highlighted = 1,
    Pressed = 2,
    Disabled = 3,
};
RADIR_MANAGED_TYPE(SelectableState);

// The base of every interactive control: pointer and selection flags give one of four visual
// states, shown on the target graphic by tint, sprite swap or animator trigger. Enabled controls
// sit in one registry (in enabling order) that directional navigation searches.
struct Selectable : ComponentBase
{
    Navigation m_Navigation;
    SelectableTransition m_Transition;
    SelectableColors m_Colors;
    SpriteState m_SpriteState;
    AnimationTriggerNames* m_AnimationTriggers;
    bool m_Interactable;
    Graphic* m_TargetGraphic;
    bool m_GroupsAllowInteraction;
    SelectableState m_CurrentSelectionState;
    bool m_PointerInside;
    bool m_PointerDown;
    bool m_HasSelection;
    managed::List<CanvasGroup*>* m_CanvasGroupCache;

    // Main thread only, like every script component.
    static inline managed::List<Selectable*>* s_List = nullptr;

    void Construct();
    static void StaticConstruct();

    // The registry itself, not a copy (made on first use when the class initialiser has not run).
    static managed::List<Selectable*>* GetAll();

    Navigation GetNavigation() { return m_Navigation; }
    void SetNavigation(Navigation value);
    SelectableTransition GetTransition() { return m_Transition; }
    void SetTransition(SelectableTransition value);
    SelectableColors GetStateColors() { return m_Colors; }
    void SetStateColors(SelectableColors value);
    SpriteState GetSpriteState() { return m_SpriteState; }
    void SetSpriteState(SpriteState value);
    AnimationTriggerNames* GetTriggerNames() { return m_AnimationTriggers; }
    void SetTriggerNames(AnimationTriggerNames* value);
    Graphic* GetTargetGraphic() { return m_TargetGraphic; }
    void SetTargetGraphic(Graphic* value);
    bool GetInteractable() { return m_Interactable; }
    void SetInteractable(bool value);
    bool GetPointerInside() { return m_PointerInside; }
    void SetPointerInside(bool value) { m_PointerInside = value; }
    bool GetPointerDown() { return m_PointerDown; }
    void SetPointerDown(bool value) { m_PointerDown = value; }
    bool GetHasSelection() { return m_HasSelection; }
    void SetHasSelection(bool value) { m_HasSelection = value; }
    Image* GetImage();
    void SetImage(Image* value);
    Animator* GetAnimator();
    SelectableState GetCurrentState() { return m_CurrentSelectionState; }

    // The virtual slots, in order.
    bool CanInteract() { return m_GroupsAllowInteraction && m_Interactable; }
    void ResetStateNow();
    void ApplyVisualState(SelectableState state, bool instant);
    Selectable* NeighbourLeft();
    Selectable* NeighbourRight();
    Selectable* NeighbourUp();
    Selectable* NeighbourDown();

    bool IsHeldDown();
    static constexpr const char* kHeldDownObsolete = "Is Pressed no longer requires eventData";
    bool IsHeldDownObsolete(EventData* /*eventData*/) { return IsHeldDown(); }
    bool ShouldHighlight(EventData* eventData);
    void RecomputeState(EventData* eventData);
    void RefreshState(EventData* eventData);
    void ApplyCurrentState(bool instant);

    void HandlePointerDown(PointerEventRecord* eventData);
    void HandlePointerUp(PointerEventRecord* eventData);
    void HandlePointerEnter(PointerEventRecord* eventData);
    void HandlePointerExit(PointerEventRecord* eventData);
    void HandleSelect(EventData* eventData);
    void HandleDeselect(EventData* eventData);
    void HandleMove(NavigationEventData* eventData);
    void TakeSelection();

    // The navigation search (SelectableNavigation.cpp).
    Selectable* SearchNeighbour(Vector3 direction);
    static Vector3 RectEdgePoint(RectTransform* rect, Vector2 direction);
    void MoveSelectionTo(EventData* eventData, Selectable* target);

    void Awake();
    void OnEnable();
    void OnDisable();
    void OnDidApplyAnimationProperties();
    void OnCanvasGroupChanged();

    // The virtual calls, for holders of any control.
    static bool CanInteractOf(Selectable* selectable);
    static void ApplyVisualStateOf(Selectable* selectable, SelectableState state, bool instant);
    static void ResetStateNowOf(Selectable* selectable);
    static Selectable* NeighbourLeftOf(Selectable* selectable);
    static Selectable* NeighbourRightOf(Selectable* selectable);
    static Selectable* NeighbourUpOf(Selectable* selectable);
    static Selectable* NeighbourDownOf(Selectable* selectable);
    // For controls holding a value along one axis (slider, scrollbar): +1 or -1, the way a move
    // steps the value when it runs along the axis and no neighbour lies that way; 0 when the move
    // is left to the navigation.
    static int32_t AxisStepSign(Selectable* control, MoveDirection direction, bool horizontal, bool reversed);

    // Internal.
    void TintTo(Color colour, bool instant);
    void SwapSprite(Sprite* sprite);
    void FireTrigger(managed::String* name);
    // A trigger name, none when the names object is missing.
    managed::String* TriggerName(SelectableState state);
};
RADIR_MANAGED_TYPE(Selectable);
} // namespace RadirEngine::UI

#pragma once

#include "Platform/ScriptingRuntime/ClassLibrary/Collections.h"
#include "Platform/ScriptingRuntime/ClassLibrary/List.h"
#include "Platform/ScriptingRuntime/String.h"
#include "ScriptApi/Events/SerializableEvent.h"
#include "ScriptApi/Widgets/Controls/Selectable.h"
#include "ScriptApi/Widgets/Tweens/ColourTweenRecord.h"
#include "ScriptApi/Widgets/Tweens/TweenDriver.h"

#include <cstdint>

namespace RadirEngine
{
struct Canvas;
struct GameObject;
struct RectTransform;
struct Sprite;
} // namespace RadirEngine

namespace RadirEngine::UI
{
struct Image;
struct Text;
struct Toggle;

// One choice: a text, an image, or both.
struct DropdownOption : managed::Object
{
    managed::String* m_Text;
    Sprite* m_Image;

    static DropdownOption* New(managed::String* text, Sprite* image);
    managed::String* GetText() { return m_Text; }
    void SetText(managed::String* value) { m_Text = value; }
    Sprite* GetImage() { return m_Image; }
    void SetImage(Sprite* value) { m_Image = value; }
};
RADIR_MANAGED_TYPE(DropdownOption);

struct DropdownOptionList : managed::Object
{
    managed::List<DropdownOption*>* m_Options;

    void Construct() { m_Options = managed::List<DropdownOption*>::New(); }
    static DropdownOptionList* New();
    managed::List<DropdownOption*>* GetOptions() { return m_Options; }
    void SetOptions(managed::List<DropdownOption*>* value) { m_Options = value; }
};
RADIR_MANAGED_TYPE(DropdownOptionList);

// Fired with the chosen index.
struct DropdownValueEvent : Events::SerializableEvent<int32_t>
{
    void Construct() { SerializableEvent<int32_t>::Construct(); }
    static DropdownValueEvent* New();
};
RADIR_MANAGED_TYPE(DropdownValueEvent);

// On the template's entry object: its parts, and the entry's answers to hovering and cancelling.
struct DropdownEntry : MonoBehaviour
{
    Text* m_Text;
    Image* m_Image;
    RectTransform* m_RectTransform;
    Toggle* m_Toggle;

    Text* GetText() { return m_Text; }
    void SetText(Text* value) { m_Text = value; }
    Image* GetImage() { return m_Image; }
    void SetImage(Image* value) { m_Image = value; }
    RectTransform* GetRectTransform() { return m_RectTransform; }
    void SetRectTransform(RectTransform* value) { m_RectTransform = value; }
    Toggle* GetToggle() { return m_Toggle; }
    void SetToggle(Toggle* value) { m_Toggle = value; }

    void HandlePointerEnter(PointerEventRecord* eventData);
    void HandleCancel(EventData* eventData);
};
RADIR_MANAGED_TYPE(DropdownEntry);

// Shows the chosen option; a click or submit opens a list of all options cloned from a hidden
// template, sorted above everything by its own canvas over a full-screen blocker that closes it.
// The list fades in and out in real time and is destroyed 0.15 s of real time after closing.
struct Dropdown : Selectable
{
    static constexpr int32_t kListSortingOrder = 30000;
    static constexpr float kFadeSeconds = 0.15f;

    RectTransform* m_Template;
    Text* m_CaptionText;
    Image* m_CaptionImage;
    Text* m_ItemText;
    Image* m_ItemImage;
    int32_t m_Value;
    DropdownOptionList* m_Options;
    DropdownValueEvent* m_OnValueChanged;
    GameObject* m_List;
    GameObject* m_Blocker;
    managed::List<DropdownEntry*>* m_Entries;
    TweenDriver<FloatTweenRecord>* m_FadeDriver;
    bool validTemplate;

    // Shown when there are no options; made on first use.
    static inline DropdownOption* s_EmptyOption = nullptr;

    void Construct();
    static DropdownOption* EmptyOption();

    RectTransform* GetTemplate() { return m_Template; }
    void SetTemplate(RectTransform* value);
    Text* GetCaptionText() { return m_CaptionText; }
    void SetCaptionText(Text* value);
    Image* GetCaptionImage() { return m_CaptionImage; }
    void SetCaptionImage(Image* value);
    Text* GetItemText() { return m_ItemText; }
    void SetItemText(Text* value);
    Image* GetItemImage() { return m_ItemImage; }
    void SetItemImage(Image* value);
    managed::List<DropdownOption*>* GetOptions() { return m_Options->GetOptions(); }
    void SetOptions(managed::List<DropdownOption*>* value);
    DropdownValueEvent* GetValueChangedEvent() { return m_OnValueChanged; }
    void SetValueChangedEvent(DropdownValueEvent* value) { m_OnValueChanged = value; }
    int32_t GetValue() { return m_Value; }
    void SetValue(int32_t index);

    void AddOptions(managed::List<DropdownOption*>* options);
    void AddTextOptions(managed::List<managed::String*>* texts);
    void AddImageOptions(managed::List<Sprite*>* images);
    void ClearOptions();
    void RefreshShownValue();
    void Show();
    void Hide();

    // The overridable steps, in slot order.
    GameObject* CreateBlocker(Canvas* rootCanvas);
    void DestroyBlocker(GameObject* blocker);
    GameObject* CreateList(GameObject* templateObject);
    void DestroyList(GameObject* list);
    DropdownEntry* CreateEntry(DropdownEntry* entryTemplate);
    void DestroyEntry(DropdownEntry* /*entry*/) { }

    void SetupTemplate();
    DropdownEntry* AddEntry(DropdownOption* option, DropdownEntry* entryTemplate);
    void PlaceList(RectTransform* listRect, RectTransform* content, DropdownEntry* entryTemplate, Canvas* canvas);
    void FadeList(float duration, float start, float end);
    void SetListAlpha(float alpha);
    void OnSelectItem(Toggle* toggle);
    managed::IEnumerator* DelayedListDestruction(float delay);
    void DestroyListNow();

    void HandlePointerClick(PointerEventRecord* /*eventData*/) { Show(); }
    void HandleSubmit(EventData* /*eventData*/) { Show(); }
    void HandleCancel(EventData* /*eventData*/) { Hide(); }
    void Awake();
};
RADIR_MANAGED_TYPE(Dropdown);

// An entry's toggle listener: whatever the new state, its toggle is the one chosen.
struct DropdownItemChoice : managed::Object
{
    Dropdown* owner;
    Toggle* toggle;

    void OnChanged(bool /*on*/) { owner->OnSelectItem(toggle); }
};
RADIR_MANAGED_TYPE(DropdownItemChoice);

// Waits the delay in real time, then destroys the closed list and its entries.
struct DropdownListRemoval : managed::Object
{
    Dropdown* owner;
    float end;
    bool done;

    bool MoveNext();
    managed::Object* get_Current() { return nullptr; }
    void Reset();
    void Dispose() { done = true; }
};
RADIR_MANAGED_TYPE(DropdownListRemoval);
} // namespace RadirEngine::UI

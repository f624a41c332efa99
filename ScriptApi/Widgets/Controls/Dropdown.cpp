/*
 * Runs a dropdown: a caption showing the chosen option, and a list cloned from a template when
 * opened. Show checks the template once, clones it, lets PlaceList fill and position the entries,
 * fades the list in and puts a click-catching blocker beneath it. Choosing an entry goes through
 * OnSelectItem to SetValue and then Hide, which fades the list out and leaves its destruction to a
 * timed coroutine. m_List stays set until that coroutine has run, and this keeps a second list
 * from opening meanwhile. The creation and destruction steps are virtual, so script subclasses can
 * replace them.
 */
#include "ScriptApi/Widgets/Controls/Dropdown.h"

#include "Platform/ScriptingRuntime/Class.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/ClassLibrary/SystemExceptions.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "Platform/ScriptingRuntime/VirtualCall.h"
#include "ScriptApi/Attributes/ComponentClassAttributes.h"
#include "ScriptApi/Binding/ScriptCast.h"
#include "ScriptApi/Core/Application.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/Core/RectTransformUtility.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Logging/ScriptLog.h"
#include "ScriptApi/Math/Mathf.h"
#include "ScriptApi/Math/Rect.h"
#include "ScriptApi/Rendering/Canvas.h"
#include "ScriptApi/Rendering/CanvasGroup.h"
#include "ScriptApi/Rendering/Sprite.h"
#include "ScriptApi/Serialization/SerializationAttributes.h"
#include "ScriptApi/Widgets/Controls/Button.h"
#include "ScriptApi/Widgets/Controls/Toggle.h"
#include "ScriptApi/Widgets/EventSystem/EventHandlers.h"
#include "ScriptApi/Widgets/EventSystem/EventSystem.h"
#include "ScriptApi/Widgets/EventSystem/PointerEventRecord.h"
#include "ScriptApi/Widgets/Graphics/GraphicRaycaster.h"
#include "ScriptApi/Widgets/Graphics/Image.h"
#include "ScriptApi/Widgets/Text/Text.h"
#include "ScriptApi/Widgets/WidgetsNames.h"

#include <string>

namespace RadirEngine::UI
{
using RadirEngine::Object;

namespace
{
// Finds an instance method by script name and parameter count. The callbacks made in this code
// depend on it, so a method used that way must stay registered under the same name.
const managed::Method* MethodOf(managed::Object* target, const char* name, int parameters)
{
    return target->GetClass()->FindMethod(name, parameters, managed::kSearchInstanceOnly);
}

void LogTemplateError(const char* text, RadirEngine::Object* context)
{
    ScriptLog::ErrorWithContext(ScriptLogMessage(managed::String::NewFromUTF8(text)), context);
}

RectTransform* RectOf(Component* component)
{
    return CastTo<RectTransform>(component->get_transform());
}

GameObject* NewObject(const char* name)
{
    return managed::New<GameObject>(&GameObject::ConstructNamed, managed::String::NewFromUTF8(name));
}

// Sibling index of the child, or -1 when it has no parent. The comparison uses the engine's object
// equality rather than raw pointers.
int32_t ChildIndexOf(Transform* child)
{
    Transform* parent = child->get_parent();
    for (int32_t i = 0; parent != nullptr && i < parent->get_childCount(); ++i)
        if (Object::op_Equality(parent->GetChild(i), child))
            return i;
    return -1;
}

// The component of the part's class at the part's place below `cloneRoot`, as it sits below
// `sourceRoot`; parts outside the source are kept. A clone's script fields still name the
// original's components, so a cloned entry is bound to its own parts here.
template<class T> T* Counterpart(T* part, Transform* sourceRoot, Transform* cloneRoot)
{
    // An unset part, or one outside the source, is returned as it is, so the clone shares it with
    // the source.
    if (!Object::op_Implicit(part) || !part->get_transform()->IsChildOf(sourceRoot))
        return part;
    // The path is recorded from the part upward and so is walked backward. A part in child 0 of
    // the root's child 1 gives {0, 1}, and the descent takes child 1, then child 0. A part on the
    // root itself gives an empty path and resolves to the clone's root. The array limits the depth
    // to 32 levels.
    int32_t path[32];
    int32_t depth = 0;
    for (Transform* at = part->get_transform(); !Object::op_Equality(at, sourceRoot) && depth < 32;
         at = at->get_parent())
        path[depth++] = ChildIndexOf(at);
    Transform* target = cloneRoot;
    for (int32_t i = depth - 1; i >= 0; --i)
    {
        // When the clone's hierarchy does not match the recorded path, the source's part is kept.
        if (path[i] < 0 || path[i] >= target->get_childCount())
            return part;
        target = target->GetChild(path[i]);
    }
    return static_cast<T*>(target->GetComponent(TypeObjectOf<T>()));
}

// Paths are measured from the two entries' own transforms, so it does not matter where either
// entry sits in the scene. Show uses this for the entry inside the cloned list, and CreateEntry
// for each entry cloned from that one.
void BindToOwnParts(DropdownEntry* clone, DropdownEntry* source)
{
    Transform* from = source->get_transform();
    Transform* to = clone->get_transform();
    clone->m_Text = Counterpart(source->m_Text, from, to);
    clone->m_Image = Counterpart(source->m_Image, from, to);
    clone->m_Toggle = Counterpart(source->m_Toggle, from, to);
    clone->m_RectTransform = Counterpart(source->m_RectTransform, from, to);
}

// Keeps a component already placed on the object, with its settings, and adds one only where it is
// absent.
template<class T> T* TakeOrAdd(GameObject* gameObject)
{
    T* found = gameObject->GetComponent<T>();
    return Object::op_Implicit(found) ? found : gameObject->AddComponent<T>();
}
} // namespace

DropdownOption* DropdownOption::New(managed::String* text, Sprite* image)
{
    auto* option = managed::New<DropdownOption>();
    option->m_Text = text;
    option->m_Image = image;
    return option;
}

DropdownOptionList* DropdownOptionList::New()
{
    auto* list = managed::New<DropdownOptionList>();
    list->Construct();
    return list;
}

DropdownValueEvent* DropdownValueEvent::New()
{
    auto* event = Events::AllocateObject<DropdownValueEvent>();
    event->Construct();
    return event;
}

// Hovering moves the selection, so keyboard or gamepad navigation goes on from the entry under the
// pointer.
void DropdownEntry::HandlePointerEnter(PointerEventRecord* /*eventData*/)
{
    EventSystem* system = EventSystem::GetCurrent();
    if (Object::op_Implicit(system))
        system->SelectObject(get_gameObject());
}

// While the list is open the selection is on an entry, so a cancel arrives here and not at the
// dropdown. The owner is looked up among the parents, which works because the list is placed
// beside the template, below the dropdown.
void DropdownEntry::HandleCancel(EventData* /*eventData*/)
{
    Dropdown* dropdown = GetComponentInParent<Dropdown>();
    if (Object::op_Implicit(dropdown))
        dropdown->Hide();
}

void Dropdown::Construct()
{
    m_Options = DropdownOptionList::New();
    m_OnValueChanged = DropdownValueEvent::New();
    m_Entries = managed::List<DropdownEntry*>::New();
    Selectable::Construct();
}

// Made on first use and shared by all dropdowns, so callers must treat it as read-only. It stands
// for "nothing to show": no text and no image.
DropdownOption* Dropdown::EmptyOption()
{
    if (s_EmptyOption == nullptr)
        s_EmptyOption = DropdownOption::New(nullptr, nullptr);
    return s_EmptyOption;
}

void Dropdown::SetTemplate(RectTransform* value)
{
    m_Template = value;
    RefreshShownValue();
}

void Dropdown::SetCaptionText(Text* value)
{
    m_CaptionText = value;
    RefreshShownValue();
}

void Dropdown::SetCaptionImage(Image* value)
{
    m_CaptionImage = value;
    RefreshShownValue();
}

void Dropdown::SetItemText(Text* value)
{
    m_ItemText = value;
    RefreshShownValue();
}

void Dropdown::SetItemImage(Image* value)
{
    m_ItemImage = value;
    RefreshShownValue();
}

void Dropdown::SetOptions(managed::List<DropdownOption*>* value)
{
    m_Options->SetOptions(value);
    RefreshShownValue();
}

// In play mode an unchanged index or an empty list ends the call with no event. Outside play mode
// neither stops it, so the caption is redrawn and the event fired again. With 3 options, index 7
// is clamped to 2, and listeners receive 2.
void Dropdown::SetValue(int32_t index)
{
    const int32_t count = GetOptions()->get_Count();
    if (Application::get_isPlaying() && (index == m_Value || count == 0))
        return;
    m_Value = Mathf::ClampInt(index, 0, count - 1);
    // The caption is updated before the event, so listeners already see the new option shown.
    RefreshShownValue();
    m_OnValueChanged->Fire(m_Value);
}

// Appends the caller's option objects themselves, not copies, so a later change to one of them
// shows in this dropdown too. The caption is redrawn once, after the last one.
void Dropdown::AddOptions(managed::List<DropdownOption*>* options)
{
    for (int32_t i = 0; i < options->get_Count(); ++i)
        GetOptions()->Add(options->get_Item(i));
    RefreshShownValue();
}

void Dropdown::AddTextOptions(managed::List<managed::String*>* texts)
{
    for (int32_t i = 0; i < texts->get_Count(); ++i)
        GetOptions()->Add(DropdownOption::New(texts->get_Item(i), nullptr));
    RefreshShownValue();
}

void Dropdown::AddImageOptions(managed::List<Sprite*>* images)
{
    for (int32_t i = 0; i < images->get_Count(); ++i)
        GetOptions()->Add(DropdownOption::New(nullptr, images->get_Item(i)));
    RefreshShownValue();
}

// m_Value is left alone: the caption goes blank, and options added later are shown again from the
// same index.
void Dropdown::ClearOptions()
{
    GetOptions()->Clear();
    RefreshShownValue();
}

void Dropdown::RefreshShownValue()
{
    DropdownOption* data = EmptyOption();
    const int32_t count = GetOptions()->get_Count();
    // Clamps for display without writing m_Value back. With m_Value 5 and 3 options, the caption
    // shows option 2 while m_Value stays 5.
    if (count > 0)
        data = GetOptions()->get_Item(Mathf::ClampInt(m_Value, 0, count - 1));
    if (Object::op_Implicit(m_CaptionText))
        m_CaptionText->SetText(data != nullptr && data->m_Text != nullptr ? data->m_Text : managed::String::Empty());
    if (Object::op_Implicit(m_CaptionImage))
    {
        m_CaptionImage->SetSprite(data != nullptr ? data->m_Image : nullptr);
        // The caption image is switched off when the option has no sprite, and on again as soon as
        // one does.
        m_CaptionImage->set_enabled(Object::op_Implicit(m_CaptionImage->GetSprite()));
    }
}

// Creates the tween driver that FadeList needs, so it must run before the list is first shown. It
// also hides the template, which may have been left active in the scene.
void Dropdown::Awake()
{
    Selectable::Awake();
    m_FadeDriver = TweenDriver<FloatTweenRecord>::New();
    m_FadeDriver->Bind(this);
    if (Object::op_Implicit(m_CaptionImage))
        m_CaptionImage->set_enabled(Object::op_Implicit(m_CaptionImage->GetSprite()));
    if (Object::op_Implicit(m_Template))
        m_Template->get_gameObject()->SetActive(false);
}

// The first failing check ends the tests, with its own message; the template stays inactive.
void Dropdown::SetupTemplate()
{
    validTemplate = false;
    if (!Object::op_Implicit(m_Template))
    {
        LogTemplateError("The dropdown has no template.", this);
        return;
    }
    GameObject* templateObject = m_Template->get_gameObject();
    // The toggle search below is made without the argument that Show passes to reach inactive
    // objects, so the template has to be active for it. Every way out from here on makes it
    // inactive again.
    templateObject->SetActive(true);
    Toggle* toggle = m_Template->GetComponentInChildren<Toggle>();
    validTemplate = true;
    const char* error = nullptr;
    // The toggle's object is what gets cloned per option, so it must lie below the template's
    // root. Its parent becomes the content that Show casts to RectTransform. Item text and image
    // must be on or below the toggle, or the clones would share one part instead of each having
    // its own.
    if (!Object::op_Implicit(toggle) || Object::op_Equality(toggle->get_transform(), m_Template))
        error = "The dropdown template has no toggle below its own object to serve as the entry.";
    else if (!Object::op_Implicit(AsType<RectTransform>(toggle->get_transform()->get_parent())))
        error = "The parent of the dropdown template's entry toggle has no RectTransform.";
    else if (Object::op_Implicit(m_ItemText) && !m_ItemText->get_transform()->IsChildOf(toggle->get_transform()))
        error = "The dropdown's item text is not on the template's entry object or below it.";
    else if (Object::op_Implicit(m_ItemImage) && !m_ItemImage->get_transform()->IsChildOf(toggle->get_transform()))
        error = "The dropdown's item image is not on the template's entry object or below it.";
    if (error != nullptr)
    {
        validTemplate = false;
        LogTemplateError(error, m_Template);
        templateObject->SetActive(false);
        return;
    }
    // The entry component goes onto the template itself, so each cloned list already contains it.
    // validTemplate keeps later openings from adding a second one.
    auto* entry = toggle->get_gameObject()->AddComponent<DropdownEntry>();
    entry->m_Text = m_ItemText;
    entry->m_Image = m_ItemImage;
    entry->m_Toggle = toggle;
    entry->m_RectTransform = RectOf(toggle);
    // A canvas of its own with overridden sorting lifts the list out of the parent canvas's order;
    // CreateBlocker takes its own layer and order from this one.
    auto* canvas = TakeOrAdd<Canvas>(templateObject);
    canvas->set_overrideSorting(true);
    canvas->set_sortingOrder(kListSortingOrder);
    // The nested canvas needs its own raycaster for its entries to receive pointer events. The
    // CanvasGroup carries the fade, and SetListAlpha and Hide read it without testing for its
    // presence.
    TakeOrAdd<GraphicRaycaster>(templateObject);
    TakeOrAdd<CanvasGroup>(templateObject);
    templateObject->SetActive(false);
    validTemplate = true;
}

GameObject* Dropdown::CreateList(GameObject* templateObject)
{
    return static_cast<GameObject*>(Object::Instantiate(templateObject));
}

void Dropdown::DestroyList(GameObject* list)
{
    Object::Destroy(list, 0.0f);
}

// An override must also return an entry bound to its own parts: AddEntry writes through m_Text and
// m_Image, and PlaceList uses m_Toggle and m_RectTransform.
DropdownEntry* Dropdown::CreateEntry(DropdownEntry* entryTemplate)
{
    auto* entry = static_cast<DropdownEntry*>(Object::Instantiate(entryTemplate));
    BindToOwnParts(entry, entryTemplate);
    return entry;
}

void Dropdown::DestroyBlocker(GameObject* blocker)
{
    Object::Destroy(blocker, 0.0f);
}

// Covers the canvas just under the list: a click outside the list lands here and closes it.
GameObject* Dropdown::CreateBlocker(Canvas* rootCanvas)
{
    GameObject* blocker = NewObject("Dropdown Blocker");
    auto* rect = blocker->AddComponent<RectTransform>();
    rect->SetParent(rootCanvas->get_transform(), false);
    // Anchors at opposite corners with a zero size delta stretch the blocker over the whole parent
    // canvas and keep it so when the canvas is resized.
    rect->set_anchorMin({0.0f, 0.0f});
    rect->set_anchorMax({1.0f, 1.0f});
    rect->set_sizeDelta({0.0f, 0.0f});
    auto* canvas = blocker->AddComponent<Canvas>();
    canvas->set_overrideSorting(true);
    // Reads the open list's canvas, so m_List must be set before this is called; Show makes the
    // blocker last.
    Canvas* listCanvas = m_List->GetComponent<Canvas>();
    canvas->set_sortingLayerID(listCanvas->get_sortingLayerID());
    canvas->set_sortingOrder(listCanvas->get_sortingOrder() - 1);
    blocker->AddComponent<GraphicRaycaster>();
    // Fully transparent, yet still a graphic that the raycaster can hit, which the button needs to
    // get its clicks.
    blocker->AddComponent<Image>()->SetColor({0.0f, 0.0f, 0.0f, 0.0f});
    auto* button = blocker->AddComponent<Button>();
    button->GetClickEvent()->AddRuntimeListener(Events::EventAction<>::Create(this, MethodOf(this, "Hide", 0)));
    return blocker;
}

// Clones one entry and fills it from the option. The clone joins m_Entries last, so the count used
// in its name is its own index: the first option "Red" gives "Item 0: Red". Returns null when
// CreateEntry, which may be overridden, yields nothing.
DropdownEntry* Dropdown::AddEntry(DropdownOption* option, DropdownEntry* entryTemplate)
{
    DropdownEntry* entry = managed::CallVirtual<&Dropdown::CreateEntry>(this, entryTemplate);
    if (!Object::op_Implicit(entry))
        return nullptr;
    // The entry becomes a sibling of its template, appended after it; OnSelectItem derives the
    // option index from that order.
    RectOf(entry)->SetParent(entryTemplate->get_transform()->get_parent(), false);
    GameObject* entryObject = entry->get_gameObject();
    entryObject->SetActive(true);
    std::string name = "Item " + std::to_string(m_Entries->get_Count());
    if (option->m_Text != nullptr)
        name += ": " + option->m_Text->ToUTF8();
    entryObject->set_name(managed::String::NewFromUTF8(name.c_str()));
    if (Object::op_Implicit(entry->m_Toggle))
        entry->m_Toggle->SetOnState(false);
    if (Object::op_Implicit(entry->m_Text))
        entry->m_Text->SetText(option->m_Text);
    if (Object::op_Implicit(entry->m_Image))
    {
        entry->m_Image->SetSprite(option->m_Image);
        entry->m_Image->set_enabled(Object::op_Implicit(option->m_Image));
    }
    m_Entries->Add(entry);
    return entry;
}

// Does nothing while a list exists, including one still fading out, or when the dropdown is
// inactive or not interactable. A template that failed its check is tested again at the next call.
void Dropdown::Show()
{
    if (!IsActiveComponent(this) || !CanInteractOf(this) || Object::op_Implicit(m_List))
        return;
    if (!validTemplate)
    {
        SetupTemplate();
        if (!validTemplate)
            return;
    }
    Canvas* canvas = GetComponentInParent<Canvas>();
    if (!Object::op_Implicit(canvas))
        return;
    GameObject* templateObject = m_Template->get_gameObject();
    templateObject->SetActive(true);
    // Called through the virtual table, so that a script subclass's override is used.
    m_List = managed::CallVirtual<&Dropdown::CreateList>(this, templateObject);
    m_List->set_name(managed::String::NewFromUTF8("Dropdown List"));
    m_List->SetActive(true);
    auto* listRect = CastTo<RectTransform>(m_List->get_transform());
    listRect->SetParent(m_Template->get_transform()->get_parent(), false);
    // No option entries exist yet, so the one found is the clone of the template's entry. Its
    // fields still name the template's parts and are rebound before PlaceList measures through
    // them.
    DropdownEntry* entryTemplate = m_List->GetComponentInChildren<DropdownEntry>(true);
    BindToOwnParts(entryTemplate, templateObject->GetComponentInChildren<DropdownEntry>(true));
    auto* content = CastTo<RectTransform>(entryTemplate->get_transform()->get_parent());
    // The entry template stays active while PlaceList measures and clones it, and is hidden
    // afterwards. It remains in the content as child 0.
    entryTemplate->get_gameObject()->SetActive(true);
    PlaceList(listRect, content, entryTemplate, canvas);
    FadeList(kFadeSeconds, 0.0f, 1.0f);
    templateObject->SetActive(false);
    entryTemplate->get_gameObject()->SetActive(false);
    m_Blocker = managed::CallVirtual<&Dropdown::CreateBlocker>(this, canvas);
}

// Fills the entries, sizes the content to them, shrinks the list to fit and turns it over an axis
// where it would leave the canvas, then stacks the entries top to bottom.
void Dropdown::PlaceList(RectTransform* listRect, RectTransform* content, DropdownEntry* entryTemplate, Canvas* canvas)
{
    const Rect contentRect = content->get_rect();
    const Rect entryRect = entryTemplate->m_RectTransform->get_rect();
    const Vector3 local = entryTemplate->get_transform()->get_localPosition();
    // These are the margins between the entry template and the content's edges. Take a content
    // from -28 to 0 and an entry from -10 to 10 at local y -14: the bottom margin is -10 + 28 - 14
    // = 4, and the top one is 10 - 0 - 14 = -4.
    const Vector2 offsetMin {
        entryRect.m_XMin - contentRect.m_XMin + local.x, entryRect.m_YMin - contentRect.m_YMin + local.y};
    const Vector2 offsetMax {
        (entryRect.m_XMin + entryRect.m_Width) - (contentRect.m_XMin + contentRect.m_Width) + local.x,
        (entryRect.m_YMin + entryRect.m_Height) - (contentRect.m_YMin + contentRect.m_Height) + local.y};
    const Vector2 entrySize {entryRect.m_Width, entryRect.m_Height};
    m_Entries->Clear();
    Toggle* previous = nullptr;
    for (int32_t i = 0; i < GetOptions()->get_Count(); ++i)
    {
        DropdownEntry* entry = AddEntry(GetOptions()->get_Item(i), entryTemplate);
        if (entry == nullptr)
            continue;
        Toggle* toggle = entry->m_Toggle;
        // The state is set before the listener is added, so marking the current option does not
        // count as a choice by the user.
        toggle->SetOnState(i == m_Value);
        // The listener object carries the dropdown and this one toggle, since the event itself
        // passes only a bool.
        auto* choice = managed::New<DropdownItemChoice>();
        choice->owner = this;
        choice->toggle = toggle;
        toggle->GetValueChangedEvent()->AddRuntimeListener(
            Events::EventAction<bool>::Create(choice, MethodOf(choice, "OnChanged", 1)));
        if (toggle->GetOnState())
            toggle->TakeSelection();
        // Links neighbors both ways, with right acting as down and left as up. Navigation is
        // copied out, changed and set back, so the up link an entry got in one round survives when
        // its down link is added in the next.
        if (previous != nullptr)
        {
            Navigation before = previous->GetNavigation();
            before.m_Mode = NavigationMode::Explicit;
            before.m_SelectOnDown = toggle;
            before.m_SelectOnRight = toggle;
            previous->SetNavigation(before);
            Navigation after = toggle->GetNavigation();
            after.m_Mode = NavigationMode::Explicit;
            after.m_SelectOnUp = previous;
            after.m_SelectOnLeft = previous;
            toggle->SetNavigation(after);
        }
        previous = toggle;
    }
    const int32_t count = m_Entries->get_Count();
    Vector2 sizeDelta = content->get_sizeDelta();
    // Height for all entries plus both margins. With margins 4 and -4, entries 20 high and 3 of
    // them: 4 + 60 + 4 = 68.
    sizeDelta.y = offsetMin.y + entrySize.y * float(count) - offsetMax.y;
    content->set_sizeDelta(sizeDelta);
    // The list is only ever shrunk here. A list 150 high over a content of 68 loses 82; a content
    // taller than the list leaves the list's size alone.
    const float extra = listRect->get_rect().m_Height - content->get_rect().m_Height;
    if (extra > 0.0f)
        listRect->set_sizeDelta({listRect->get_sizeDelta().x, listRect->get_sizeDelta().y - extra});
    // The corners are read after the resize, so the test below uses the list's final size.
    auto* corners = managed::ArrayOf<Vector3>::New(4);
    listRect->GetWorldCorners(corners);
    RectTransform* canvasRect = RectOf(canvas);
    const Rect bounds = canvasRect->get_rect();
    for (int32_t axis = 0; axis < 2; ++axis)
    {
        bool outside = false;
        for (int32_t i = 0; i < 4; ++i)
        {
            // World corners are brought into the canvas's own space, where its rect is defined. A
            // corner exactly on the edge still counts as inside, and one corner outside is enough
            // to flip that axis.
            const Vector3 corner = canvasRect->get_transform()->InverseTransformPoint((*corners)[i]);
            const float at = axis == 0 ? corner.x : corner.y;
            const float min = axis == 0 ? bounds.m_XMin : bounds.m_YMin;
            const float max = min + (axis == 0 ? bounds.m_Width : bounds.m_Height);
            outside = outside || at < min || at > max;
        }
        if (outside)
            RectTransformUtility::FlipLayoutOnAxis(listRect, axis, false, false);
    }
    for (int32_t k = 0; k < count; ++k)
    {
        RectTransform* rect = m_Entries->get_Item(k)->m_RectTransform;
        // Both vertical anchors go to the bottom of the content, so y below is measured from
        // there; the horizontal anchors are kept.
        rect->set_anchorMin({rect->get_anchorMin().x, 0.0f});
        rect->set_anchorMax({rect->get_anchorMax().x, 0.0f});
        // Counts from the bottom, so entry 0 ends up on top. With 3 entries 20 high, margin 4 and
        // pivot 0.5, entry 0 gets 4 + 40 + 10 = 54 and entry 2 gets 4 + 0 + 10 = 14.
        const float y = offsetMin.y + entrySize.y * float(count - 1 - k) + entrySize.y * rect->get_pivot().y;
        rect->set_anchoredPosition({rect->get_anchoredPosition().x, y});
        rect->set_sizeDelta({rect->get_sizeDelta().x, entrySize.y});
    }
}

// Called by the tween for each new value. The list may be gone while a tween is still running,
// hence the test.
void Dropdown::SetListAlpha(float alpha)
{
    if (Object::op_Implicit(m_List))
        m_List->GetComponent<CanvasGroup>()->set_alpha(alpha);
}

// Equal ends need no tween, as when a list already at alpha 0 is hidden. Unscaled time keeps the
// fade in step with the removal coroutine, which waits in real time.
void Dropdown::FadeList(float duration, float start, float end)
{
    if (end == start)
        return;
    FloatTweenRecord tween {};
    tween.duration = duration;
    tween.startValue = start;
    tween.targetValue = end;
    tween.unscaledTime = true;
    tween.AddChangeCallback(Events::EventAction<float>::Create(this, MethodOf(this, "SetListAlpha", 1)));
    m_FadeDriver->StartTween(tween);
}

// Entries are the content's children after the inactive entry template at index 0.
void Dropdown::OnSelectItem(Toggle* toggle)
{
    // Clicking the entry that is already chosen turns its toggle off; it is set on again, because
    // the choice still stands.
    if (!toggle->GetOnState())
        toggle->SetOnState(true);
    Transform* entry = toggle->get_transform();
    Transform* parent = entry->get_parent();
    int32_t selected = -1;
    for (int32_t i = 0; parent != nullptr && i < parent->get_childCount(); ++i)
    {
        if (Object::op_Equality(parent->GetChild(i), entry))
        {
            // Child 0 is the entry template, so child 3 is option 2. The template itself would
            // give -1, which is refused below.
            selected = i - 1;
            break;
        }
    }
    if (selected < 0)
        return;
    // SetValue ignores an unchanged index in play mode, but Hide still follows, so picking the
    // current option closes the list.
    SetValue(selected);
    Hide();
}

void Dropdown::Hide()
{
    if (Object::op_Implicit(m_List))
    {
        // Starts from the present alpha, so closing during the fade-in does not make the list jump
        // to full opacity first.
        FadeList(kFadeSeconds, m_List->GetComponent<CanvasGroup>()->get_alpha(), 0.0f);
        if (IsActiveComponent(this))
            StartCoroutine(DelayedListDestruction(kFadeSeconds));
    }
    // The blocker goes at once and not after the fade, so the rest of the canvas takes clicks
    // again immediately.
    if (Object::op_Implicit(m_Blocker))
        managed::CallVirtual<&Dropdown::DestroyBlocker>(this, m_Blocker);
    m_Blocker = nullptr;
    // Gives the selection back to the dropdown; otherwise it would stay on an entry that is about
    // to be destroyed.
    TakeSelection();
}

managed::IEnumerator* Dropdown::DelayedListDestruction(float delay)
{
    auto* routine = managed::New<DropdownListRemoval>();
    routine->owner = this;
    // Stores a fixed end time instead of adding up frame times: a delay of 0.5 requested at 10.0
    // finishes at the first step at or after 10.5.
    routine->end = Time::get_realtimeSinceStartup() + delay;
    return reinterpret_cast<managed::IEnumerator*>(routine);
}

// Entries go before the list that holds them, each through its virtual hook, so an override can
// reclaim them. Entries already destroyed are skipped. Clearing m_List at the end is what lets
// Show open a new list.
void Dropdown::DestroyListNow()
{
    for (int32_t i = 0; i < m_Entries->get_Count(); ++i)
    {
        DropdownEntry* entry = m_Entries->get_Item(i);
        if (Object::op_Implicit(entry))
            managed::CallVirtual<&Dropdown::DestroyEntry>(this, entry);
    }
    m_Entries->Clear();
    if (Object::op_Implicit(m_List))
        managed::CallVirtual<&Dropdown::DestroyList>(this, m_List);
    m_List = nullptr;
}

// Real time: a paused or slowed game still closes the list.
bool DropdownListRemoval::MoveNext()
{
    if (done)
        return false;
    if (Time::get_realtimeSinceStartup() < end)
        return true;
    // Marked finished before the call, so a further step cannot destroy the list a second time.
    done = true;
    owner->DestroyListNow();
    return false;
}

void DropdownListRemoval::Reset()
{
    managed::Raise(managed::ClassOf<managed::NotSupportedException>(), "Specified method is not supported.");
}

RADIR_MANAGED_CLASS(DropdownOption, managed::Object, kWidgetsNamespace, "DropdownOption")
{
    builder.Serializable();
    RADIR_FIELD(m_Text).Private().Attribute<SerializeField>();
    RADIR_FIELD(m_Image).Private().Attribute<SerializeField>();
    RADIR_METHOD(GetText);
    RADIR_METHOD(SetText);
    RADIR_METHOD(GetImage);
    RADIR_METHOD(SetImage);
}

RADIR_MANAGED_CLASS(DropdownOptionList, managed::Object, kWidgetsNamespace, "DropdownOptionList")
{
    builder.Serializable();
    RADIR_FIELD(m_Options).Private().Attribute<SerializeField>();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(GetOptions);
    RADIR_METHOD(SetOptions);
}

RADIR_MANAGED_CLASS(DropdownValueEvent, Events::SerializableEvent<int32_t>, kWidgetsNamespace, "DropdownValueEvent")
{
    builder.Serializable();
    RADIR_CONSTRUCTOR(Construct);
}

RADIR_MANAGED_CLASS(DropdownEntry, MonoBehaviour, kWidgetsNamespace, "DropdownEntry")
{
    builder.AddInterface<PointerEnterHandler>();
    builder.AddInterface<CancelHandler>();
    RADIR_FIELD(m_Text).Private().Attribute<SerializeField>();
    RADIR_FIELD(m_Image).Private().Attribute<SerializeField>();
    RADIR_FIELD(m_RectTransform).Private().Attribute<SerializeField>();
    RADIR_FIELD(m_Toggle).Private().Attribute<SerializeField>();
    RADIR_METHOD(GetText);
    RADIR_METHOD(SetText);
    RADIR_METHOD(GetImage);
    RADIR_METHOD(SetImage);
    RADIR_METHOD(GetRectTransform);
    RADIR_METHOD(SetRectTransform);
    RADIR_METHOD(GetToggle);
    RADIR_METHOD(SetToggle);
    RADIR_METHOD(HandlePointerEnter).Virtual();
    RADIR_METHOD(HandleCancel).Virtual();
}

RADIR_MANAGED_CLASS(Dropdown, Selectable, kWidgetsNamespace, "Dropdown")
{
    builder.AddAttribute<ComponentMenuEntryAttribute>(&MakeComponentMenuEntry<"UI/Dropdown", 35>);
    builder.AddInterface<PointerClickHandler>();
    builder.AddInterface<SubmitHandler>();
    builder.AddInterface<CancelHandler>();
    RADIR_FIELD(m_Template).Private().Attribute<SerializeField>();
    RADIR_FIELD(m_CaptionText).Private().Attribute<SerializeField>();
    RADIR_FIELD(m_CaptionImage).Private().Attribute<SerializeField>();
    RADIR_FIELD(m_ItemText).Private().Attribute<SerializeField>();
    RADIR_FIELD(m_ItemImage).Private().Attribute<SerializeField>();
    // The saved index is stored apart from the options and may lie beyond their end after a load,
    // which is why RefreshShownValue clamps it.
    RADIR_FIELD(m_Value).Private().Attribute<SerializeField>();
    RADIR_FIELD(m_Options).Private().Attribute<SerializeField>();
    RADIR_FIELD(m_OnValueChanged).Private().Attribute<SerializeField>();
    // From here to validTemplate the fields describe the running list and are not saved, so a
    // loaded dropdown starts closed and checks its template afresh.
    RADIR_FIELD(m_List).Private().NotSerialized();
    RADIR_FIELD(m_Blocker).Private().NotSerialized();
    RADIR_FIELD(m_Entries).Private().NotSerialized();
    RADIR_FIELD(m_FadeDriver).Private().NotSerialized();
    RADIR_FIELD(validTemplate).Private().NotSerialized();
    RADIR_CONSTRUCTOR(Construct).Family();
    RADIR_METHOD(GetTemplate);
    RADIR_METHOD(SetTemplate);
    RADIR_METHOD(GetCaptionText);
    RADIR_METHOD(SetCaptionText);
    RADIR_METHOD(GetCaptionImage);
    RADIR_METHOD(SetCaptionImage);
    RADIR_METHOD(GetItemText);
    RADIR_METHOD(SetItemText);
    RADIR_METHOD(GetItemImage);
    RADIR_METHOD(SetItemImage);
    RADIR_METHOD(GetOptions);
    RADIR_METHOD(SetOptions);
    RADIR_METHOD(GetValueChangedEvent);
    RADIR_METHOD(SetValueChangedEvent);
    RADIR_METHOD(GetValue);
    RADIR_METHOD(SetValue);
    RADIR_METHOD(AddOptions);
    RADIR_METHOD(AddTextOptions);
    RADIR_METHOD(AddImageOptions);
    RADIR_METHOD(ClearOptions);
    RADIR_METHOD(RefreshShownValue);
    RADIR_METHOD(Show);
    // The blocker's button finds this method by the name "Hide" with no parameters, so the
    // registration must stay as it is.
    RADIR_METHOD(Hide);
    // These six hooks are registered as virtual and reached through CallVirtual; a direct C++ call
    // would bypass a script override.
    RADIR_METHOD(CreateBlocker).Family().Virtual();
    RADIR_METHOD(DestroyBlocker).Family().Virtual();
    RADIR_METHOD(CreateList).Family().Virtual();
    RADIR_METHOD(DestroyList).Family().Virtual();
    RADIR_METHOD(CreateEntry).Family().Virtual();
    RADIR_METHOD(DestroyEntry).Family().Virtual();
    RADIR_METHOD(SetupTemplate).Private();
    RADIR_METHOD(AddEntry).Private();
    RADIR_METHOD(PlaceList).Private();
    RADIR_METHOD(FadeList).Private();
    // FadeList looks this up by name with one parameter.
    RADIR_METHOD(SetListAlpha).Private();
    RADIR_METHOD(OnSelectItem).Private();
    RADIR_METHOD(DelayedListDestruction).Private();
    RADIR_METHOD(DestroyListNow).Private();
    RADIR_METHOD(HandlePointerClick).Virtual();
    RADIR_METHOD(HandleSubmit).Virtual();
    RADIR_METHOD(HandleCancel).Virtual();
    RADIR_METHOD(Awake).Family().Override();
}

RADIR_MANAGED_CLASS(DropdownItemChoice, managed::Object, kWidgetsNamespace, "DropdownItemChoice")
{
    builder.Sealed();
    RADIR_FIELD(owner).Private();
    RADIR_FIELD(toggle).Private();
    // PlaceList binds each toggle's listener to this method by name, so it must stay registered
    // with its one parameter.
    RADIR_METHOD(OnChanged);
}

RADIR_MANAGED_CLASS(DropdownListRemoval, managed::Object, kWidgetsNamespace, "DropdownListRemoval")
{
    builder.Sealed();
    builder.AddInterface<managed::IEnumerator>();
    builder.AddInterface<managed::IDisposable>();
    RADIR_FIELD(owner).Private();
    RADIR_FIELD(end).Private();
    RADIR_FIELD(done).Private();
    RADIR_METHOD(MoveNext);
    RADIR_METHOD(get_Current);
    RADIR_METHOD(Reset);
    RADIR_METHOD(Dispose);
}
} // namespace RadirEngine::UI

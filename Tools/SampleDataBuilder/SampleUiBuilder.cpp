/*
 * Builds canvas objects in two steps: the scene writer creates the object and its components, then
 * the methods here fill in the fields. Element makes the placed rectangle that Group returns as it
 * is and that Image and Label put a script on; Button runs through Image, ButtonOn and
 * AddClickCall in turn. The builder's only state is its reference to the writer, so objects are
 * created in the order the methods are called. Methods that create something return null when the
 * object or script they hand back could not be made.
 */
#include "Tools/SampleDataBuilder/SampleUiBuilder.h"

#include "Runtime/Audio/components/AudioListener.h"
#include "Runtime/Cameras/Camera/Camera.h"
#include "Runtime/Canvas/Canvas.h"
#include "Runtime/Canvas/CanvasRenderer.h"
#include "Runtime/Fonts/Font.h"
#include "Runtime/MeshRendering/Sprite.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/ObjectModel/Component.h"
#include "Runtime/ObjectModel/RectTransform.h"
#include "ScriptApi/Events/PersistentCallArguments.h"
#include "ScriptApi/Events/PersistentEventCall.h"
#include "ScriptApi/Events/PersistentEventCallGroup.h"
#include "ScriptApi/Widgets/Controls/Button.h"
#include "ScriptApi/Widgets/EventSystem/EventSystem.h"
#include "ScriptApi/Widgets/EventSystem/TouchInputModule.h"
#include "ScriptApi/Widgets/Graphics/GraphicRaycaster.h"
#include "ScriptApi/Widgets/Graphics/Image.h"
#include "ScriptApi/Widgets/Scaling/CanvasScaler.h"
#include "ScriptApi/Widgets/Text/Text.h"
#include "ScriptApi/Widgets/Text/TextFormat.h"
#include "ScriptApi/Widgets/WidgetsNames.h"
#include "Tools/SampleDataBuilder/SampleDefaultResources.h"

using RadirEngine::UI::kWidgetsImageName;

// Both anchors and the pivot share one point, so a box is placed by its matching corner or edge.
// With anchor (1, 1), position (-20, -10) and size (200, 100), the box's upper right corner lies
// 20 units left of and 10 below the parent's upper right corner.
SampleUiPlace SampleUiPlace::At(Vector2f anchor, Vector2f position, Vector2f size)
{
    SampleUiPlace place;
    place.anchorMin = place.anchorMax = place.pivot = anchor;
    place.position = position;
    place.size = size;
    return place;
}

SampleUiPlace SampleUiPlace::Fill()
{
    SampleUiPlace place;
    place.anchorMin = Vector2f(0.0f, 0.0f);
    place.anchorMax = Vector2f(1.0f, 1.0f);
    // The size counts beyond the anchors' span, so it must be zero here: the default of 100 would
    // make the element 100 units wider and taller than its parent.
    place.size = Vector2f(0.0f, 0.0f);
    return place;
}

Radir::GameObject* SampleUiBuilder::Canvas(const char* name, int16_t order, ::Camera* camera)
{
    Radir::GameObject* root = m_Writer.RectObject(name, nullptr);
    if (root == nullptr)
        return nullptr;
    if (UI::Canvas* canvas = m_Writer.Native<UI::Canvas>(*root))
    {
        // The camera alone decides the mode; the plane distance is set only along with it, as an
        // overlay has no plane.
        canvas->SetRenderMode(camera != nullptr ? UI::CameraPlane : UI::Overlay);
        canvas->SetSortingOrder(order);
        if (camera != nullptr)
        {
            canvas->SetWorldCamera(camera);
            canvas->SetPlaneDistance(kCameraPlaneDistance);
        }
    }
    m_Writer.Activate(root);
    if (auto* scaler = m_Writer.Script<RadirEngine::UI::CanvasScaler>(root, kWidgetsImageName))
    {
        scaler->m_UiScaleMode = RadirEngine::UI::CanvasScaleMode::ScaleWithScreenSize;
        scaler->m_ReferenceResolution = {kReferenceWidth, kReferenceHeight};
        scaler->m_ScreenMatchMode = RadirEngine::UI::ScreenMatchRule::MatchWidthOrHeight;
        // A match of 1 takes the scale from the height alone: a 2436 x 1125 screen gives 1125 /
        // 750 = 1.5, so the canvas is 750 units high and 1624 wide. Layouts can count on the
        // height but not on the width, and should anchor to the sides.
        scaler->m_MatchWidthOrHeight = 1.0f;
    }
    m_Writer.Script<RadirEngine::UI::GraphicRaycaster>(root, kWidgetsImageName);
    return root;
}

Radir::GameObject* SampleUiBuilder::EventSystem()
{
    Radir::GameObject* system = m_Writer.Object("EventSystem", 0.0f, 0.0f);
    if (system == nullptr)
        return nullptr;
    m_Writer.Activate(system);
    m_Writer.Script<RadirEngine::UI::EventSystem>(system, kWidgetsImageName);
    m_Writer.Script<RadirEngine::UI::TouchInputModule>(system, kWidgetsImageName);
    // A non-null result tells only that the object was made; the two scripts are not checked.
    return system;
}

::Camera* SampleUiBuilder::ScreenCamera(const float (&background)[4], bool hears)
{
    Radir::GameObject* cameraObject = m_Writer.Object("Main Camera", 0.0f, 0.0f);
    if (cameraObject == nullptr)
        return nullptr;
    cameraObject->SetTag(5);
    ::Camera* camera = m_Writer.Native<::Camera>(*cameraObject);
    if (camera != nullptr)
    {
        camera->SetOrthographic(true);
        camera->SetClearFlags(::Camera::kClearSolidColor);
        // The parameter is a reference to an array of exactly four floats, so a plain pointer or a
        // shorter array does not compile.
        camera->SetBackgroundColor(ColorRGBAf(background[0], background[1], background[2], background[3]));
    }
    if (hears)
        m_Writer.Native<AudioListener>(*cameraObject);
    m_Writer.Activate(cameraObject);
    // Null can also mean that the writer is not ok, even though the camera itself was created.
    return m_Writer.ok() ? camera : nullptr;
}

Radir::GameObject* SampleUiBuilder::Element(
    const char* name, Transform* parent, const SampleUiPlace& place, bool active)
{
    Radir::GameObject* element = m_Writer.UiObject(name, parent);
    if (element == nullptr)
        return nullptr;
    // The cast is unchecked and relies on UiObject giving its objects a RectTransform; an object
    // made by Object must not be passed through here.
    auto* rect = static_cast<UI::RectTransform*>(element->GetTransform());
    rect->SetAnchorMin(place.anchorMin);
    rect->SetAnchorMax(place.anchorMax);
    rect->SetPivot(place.pivot);
    rect->SetAnchoredPosition(place.position);
    // Where the anchors coincide this is the plain size. Where they span the parent it is added to
    // the span: a width of -40 in a parent 1334 wide gives 1294.
    rect->SetSizeDelta(place.size);
    if (active)
        m_Writer.Activate(element);
    return element;
}

Radir::GameObject* SampleUiBuilder::Group(const char* name, Transform* parent, const SampleUiPlace& place, bool active)
{
    return Element(name, parent, place, active);
}

RadirEngine::UI::Image* SampleUiBuilder::Image(const char* name, Transform* parent, const SampleUiPlace& place,
    const RadirEngine::Color& colour, Sprite* sprite, bool active)
{
    auto* image = m_Writer.Script<RadirEngine::UI::Image>(Element(name, parent, place, active), kWidgetsImageName);
    if (image == nullptr)
        return nullptr;
    image->m_Color = colour;
    image->m_Sprite = Wrapper<RadirEngine::Sprite>(sprite);
    return image;
}

RadirEngine::UI::Text* SampleUiBuilder::Label(const char* name, Transform* parent, const SampleUiPlace& place,
    const char* text, int32_t fontSize, const RadirEngine::Color& colour, int32_t alignment, bool active)
{
    auto* label = m_Writer.Script<RadirEngine::UI::Text>(Element(name, parent, place, active), kWidgetsImageName);
    if (label == nullptr)
        return nullptr;
    // Without font data the label is still returned with its colour and text, but font, size and
    // alignment are left as they were.
    if (label->m_FontData != nullptr)
    {
        // The font is found by its file and its ID within that file, not by name, so both
        // constants must agree with the default resources.
        const InstanceID font = GetPersistentManager()->GetInstanceIDFromPathAndPathID(
            kSampleDefaultResourcesPath, kSampleDefaultFontPathID);
        label->m_FontData->m_Font = Wrapper<RadirEngine::Font>(::Object::IDToPointer(font));
        label->m_FontData->m_FontSize = fontSize;
        // Counted in rows of three: 3 is middle left, 4 the centre, 7 lower centre.
        label->m_FontData->m_Alignment = alignment;
    }
    // A label never takes a touch from the control under it.
    label->m_RaycastTarget = false;
    label->m_Color = colour;
    label->m_Text = Text(text);
    return label;
}

RadirEngine::UI::Button* SampleUiBuilder::Button(const char* name, Transform* parent, const SampleUiPlace& place,
    const RadirEngine::Color& colour, RadirEngine::MonoBehaviour* target, const char* method, Sprite* sprite)
{
    return ButtonOn(Image(name, parent, place, colour, sprite), target, method);
}

RadirEngine::UI::Button* SampleUiBuilder::ButtonOn(
    RadirEngine::UI::Image* image, RadirEngine::MonoBehaviour* target, const char* method)
{
    // The button script goes on the image's own object, so image and button share one rectangle.
    Radir::GameObject* element = image != nullptr ? ObjectOf(image) : nullptr;
    auto* button = m_Writer.Script<RadirEngine::UI::Button>(element, kWidgetsImageName);
    if (button == nullptr)
        return nullptr;
    button->m_TargetGraphic = image;
    AddClickCall(*button, target, method);
    return button;
}

// Appends to the calls already there, so a button can run several. The button must already hold
// its event and call list, which are used here without a test.
void SampleUiBuilder::AddClickCall(
    RadirEngine::UI::Button& button, RadirEngine::MonoBehaviour* target, const char* method)
{
    RadirEngine::Events::PersistentEventCall* call = RadirEngine::Events::PersistentEventCall::New();
    call->m_Target = target;
    // The method is stored as text and not checked against the target, so renaming it in the
    // script means changing the string passed here too.
    call->m_MethodName = Text(method);
    call->m_Mode = RadirEngine::Events::PersistentCallMode::NoArgument;
    call->m_CallState = RadirEngine::Events::EventCallState::RuntimeOnly;
    button.m_OnClick->m_PersistentCalls->m_Calls->Add(call);
}

void SampleUiBuilder::AddClickCall(
    RadirEngine::UI::Button& button, RadirEngine::MonoBehaviour* target, const char* method, int32_t argument)
{
    AddClickCall(button, target, method);
    auto* calls = button.m_OnClick->m_PersistentCalls->m_Calls;
    // The overload above has just appended its call, so the last item is the one to change. On a
    // button from ButtonOn, which already has one call, the count is now 2 and index 1 is changed,
    // leaving the first call as it was.
    RadirEngine::Events::PersistentEventCall* call = calls->get_Item(calls->get_Count() - 1);
    // The mode has to change along with the argument, since the call was added as one without an
    // argument.
    call->m_Mode = RadirEngine::Events::PersistentCallMode::IntArgument;
    call->m_Arguments->m_IntArgument = argument;
}

Radir::GameObject* SampleUiBuilder::ObjectOf(RadirEngine::MonoBehaviour* behaviour)
{
    // Goes from the script object to its native counterpart. A null behaviour, a null cached
    // pointer or a native object that is not a component all end in a null result.
    auto* native
        = behaviour != nullptr ? dynamic_cast<Radir::Component*>(ScriptingObjectGetCachedPtr(behaviour)) : nullptr;
    return native != nullptr ? native->GetGameObjectPtr() : nullptr;
}

/*
 * Checks what the widget classes declare about themselves to the script runtime: the engine
 * components they bring along, whether a second copy is accepted, their menu entries and their
 * obsolete marks. The first two tests add classes to new objects through AddScript and look at the
 * outcome. The menu and obsolete tables work on class descriptions, so the tests create no
 * component for them. The last test calls obsolete members on live components and checks the
 * answers that old scripts still get.
 */
#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/ClassLibrary/ObsoleteAttribute.h"
#include "Platform/ScriptingRuntime/RootAllocator.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "ScriptApi/Attributes/AttributeHelperEngine.h"
#include "ScriptApi/Tests/BindingTestSupport.h"
#include "ScriptApi/Widgets/Controls/Button.h"
#include "ScriptApi/Widgets/Controls/Dropdown.h"
#include "ScriptApi/Widgets/Controls/Scrollbar.h"
#include "ScriptApi/Widgets/Controls/Selectable.h"
#include "ScriptApi/Widgets/Controls/Slider.h"
#include "ScriptApi/Widgets/Controls/Toggle.h"
#include "ScriptApi/Widgets/Controls/ToggleGroup.h"
#include "ScriptApi/Widgets/Effects/Outline.h"
#include "ScriptApi/Widgets/Effects/PositionAsUV1.h"
#include "ScriptApi/Widgets/Effects/ShadowEffect.h"
#include "ScriptApi/Widgets/EventSystem/EventSystem.h"
#include "ScriptApi/Widgets/EventSystem/EventTrigger.h"
#include "ScriptApi/Widgets/EventSystem/Physics2DRaycaster.h"
#include "ScriptApi/Widgets/EventSystem/PhysicsRaycaster.h"
#include "ScriptApi/Widgets/EventSystem/PointerEventRecord.h"
#include "ScriptApi/Widgets/EventSystem/StandaloneInputModule.h"
#include "ScriptApi/Widgets/EventSystem/TouchInputModule.h"
#include "ScriptApi/Widgets/Graphics/ClippedGraphic.h"
#include "ScriptApi/Widgets/Graphics/Graphic.h"
#include "ScriptApi/Widgets/Graphics/GraphicRaycaster.h"
#include "ScriptApi/Widgets/Graphics/Image.h"
#include "ScriptApi/Widgets/Graphics/MeshEffectBase.h"
#include "ScriptApi/Widgets/Graphics/RawImage.h"
#include "ScriptApi/Widgets/InputField/InputField.h"
#include "ScriptApi/Widgets/Layout/ContentSizeFitter.h"
#include "ScriptApi/Widgets/Layout/GridLayoutGroup.h"
#include "ScriptApi/Widgets/Layout/HorizontalLayoutGroup.h"
#include "ScriptApi/Widgets/Layout/LayoutElement.h"
#include "ScriptApi/Widgets/Layout/RatioFitter.h"
#include "ScriptApi/Widgets/Layout/VerticalLayout.h"
#include "ScriptApi/Widgets/Masking/Mask.h"
#include "ScriptApi/Widgets/Masking/RectClipMask.h"
#include "ScriptApi/Widgets/Scaling/CanvasScaler.h"
#include "ScriptApi/Widgets/Scrolling/ScrollRect.h"
#include "ScriptApi/Widgets/Tests/EventSystemTestSupport.h"
#include "ScriptApi/Widgets/Text/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using namespace RadirEngine::UI;

class WidgetClassAttributes : public WidgetsTests::EventSystemTest
{
protected:
    // Counts components of the named class and of classes derived from it. A RectTransform
    // therefore counts as a Transform too, which is why the test below expects one Transform even
    // where the object has a rect one.
    static int Count(Radir::GameObject& gameObject, const char* className)
    {
        return gameObject.CountDerivedComponents(Object::ClassIDOf(className));
    }
};

// Adding a widget through the script API brings the engine components its class needs; classes
// that only look a component up (the scaler's canvas, a physics raycaster's camera, which falls
// back to the main camera) add nothing.
TEST_F(WidgetClassAttributes, AddingAWidgetToABareObjectBringsTheComponentsItsClassNeeds)
{
    // Each row gives the class to add, the components already on the object and the companion
    // counts expected afterwards. Rows that repeat a class with different preparations expect the
    // same counts, which shows that a companion already there is used and not added a second time.
    struct Case
    {
        managed::Class* klass;
        std::vector<const char*> prepared; // engine components on the object beforehand
        int rectTransforms, canvasRenderers, canvases, cameras;
    } cases[] = {
        {managed::ClassOf<Image>(), {}, 1, 1, 0, 0},
        {managed::ClassOf<Image>(), {"RectTransform", "CanvasRenderer"}, 1, 1, 0, 0},
        {managed::ClassOf<GraphicRaycaster>(), {}, 1, 0, 1, 0}, // the canvas brings its rect transform
        {managed::ClassOf<GraphicRaycaster>(), {"Canvas"}, 1, 0, 1, 0},
        {managed::ClassOf<CanvasScaler>(), {}, 0, 0, 0, 0},
        {managed::ClassOf<PhysicsRaycaster>(), {}, 0, 0, 0, 0},
        {managed::ClassOf<Physics2DRaycaster>(), {}, 0, 0, 0, 0},
        {managed::ClassOf<EventSystem>(), {}, 0, 0, 0, 0},
    };
    for (const Case& entry : cases)
    {
        const std::string name = entry.klass->GetName();
        // A new object for each row keeps the companions of one widget out of the counts of the
        // next.
        Radir::GameObject& holder = NewObject(name.c_str());
        CoreString error;
        // The prepared components go on before the script. Added after it, they would no longer
        // show whether the widget makes do with what it finds.
        for (const char* prepared : entry.prepared)
            ASSERT_NE(AddComponentByName(holder, prepared, &error), nullptr) << error.c_str();
        // A failed add ends the test here, because the counts below mean nothing without the
        // script.
        ASSERT_NE(AddScript(holder, entry.klass), nullptr) << name;
        EXPECT_EQ(Count(holder, "RectTransform"), entry.rectTransforms) << name;
        EXPECT_EQ(Count(holder, "Transform"), 1) << name << ": one transform, a rect one where needed";
        EXPECT_EQ(Count(holder, "CanvasRenderer"), entry.canvasRenderers) << name;
        EXPECT_EQ(Count(holder, "Canvas"), entry.canvases) << name;
        EXPECT_EQ(Count(holder, "Camera"), entry.cameras) << name;
        // The 2 is the transform and the script. An Image gives 2 + 1 + 0 + 0 = 3, a
        // GraphicRaycaster 2 + 0 + 1 + 0 = 3, and a CanvasScaler stays at 2. The rect transform
        // has no term of its own because it takes the place of the plain one. The total also
        // catches a companion of a kind that the counts above do not look for.
        EXPECT_EQ(holder.GetComponentCount(), 2 + entry.canvasRenderers + entry.canvases + entry.cameras)
            << name << ": the transform, the script and its companions";
    }
}

// No widget class of the library is single-instance: a second event system, raycaster or image
// on one object is accepted.
TEST_F(WidgetClassAttributes, NoWidgetClassRefusesASecondCopyOnItsObject)
{
    // Four classes are sampled here, not the whole library, so a widget that becomes
    // single-instance goes unnoticed unless it is added to this list.
    for (managed::Class* klass : {managed::ClassOf<EventSystem>(), managed::ClassOf<GraphicRaycaster>(),
             managed::ClassOf<Image>(), managed::ClassOf<StandaloneInputModule>()})
    {
        Radir::GameObject& holder = NewObject("twice");
        // The first copy has to succeed, or a refusal of the second would say nothing about
        // duplicates.
        ASSERT_NE(AddScript(holder, klass), nullptr);
        EXPECT_NE(AddScript(holder, klass), nullptr) << klass->GetName();
    }
}

// Each listed component carries one menu entry, with its order; bases carry none.
TEST_F(WidgetClassAttributes, ListedComponentsCarryTheirMenuPathAndOrder)
{
    // A null path means that the class must have no menu entry; the order in such a row is a
    // filler and is never compared.
    struct Case
    {
        managed::Class* klass;
        const char* path; // null: not listed
        int32_t order;
    } cases[] = {
        {managed::ClassOf<Image>(), "UI/Image", 11},
        {managed::ClassOf<GraphicRaycaster>(), "Event/Graphic Raycaster", 0},
        {managed::ClassOf<EventSystem>(), "Event/Event System", 0},
        {managed::ClassOf<StandaloneInputModule>(), "Event/Standalone Input Module", 0},
        {managed::ClassOf<TouchInputModule>(), "Event/Touch Input Module", 0},
        {managed::ClassOf<PhysicsRaycaster>(), "Event/Physics Raycaster", 0},
        {managed::ClassOf<Physics2DRaycaster>(), "Event/Physics 2D Raycaster", 0},
        {managed::ClassOf<EventTrigger>(), "Event/Event Trigger", 0},
        {managed::ClassOf<CanvasScaler>(), "Layout/Canvas Scaler", 0},
        {managed::ClassOf<AspectRatioFitter>(), "Layout/Aspect Ratio Fitter", 0},
        {managed::ClassOf<ContentSizeFitter>(), "Layout/Content Size Fitter", 141},
        {managed::ClassOf<LayoutElement>(), "Layout/Layout Element", 0},
        {managed::ClassOf<GridLayoutGroup>(), "Layout/Grid Layout Group", 0},
        {managed::ClassOf<HorizontalLayoutGroup>(), "Layout/Horizontal Layout Group", 0},
        {managed::ClassOf<VerticalLayout>(), "Layout/Vertical Layout Group", 151},
        {managed::ClassOf<Text>(), "UI/Text", 10},
        {managed::ClassOf<Mask>(), "UI/Mask", 0},
        {managed::ClassOf<RectClipMask>(), "UI/2D Rect Mask", 0},
        {managed::ClassOf<RawImage>(), "UI/Raw Image", 12},
        {managed::ClassOf<ShadowEffect>(), "UI/Effects/Shadow", 14},
        {managed::ClassOf<Outline>(), "UI/Effects/Outline", 15},
        {managed::ClassOf<PositionAsUV1>(), "UI/Effects/Position As UV1", 16},
        {managed::ClassOf<Selectable>(), "UI/Selectable", 70},
        {managed::ClassOf<Button>(), "UI/Button", 30},
        {managed::ClassOf<Toggle>(), "UI/Toggle", 31},
        {managed::ClassOf<ToggleGroup>(), "UI/Toggle Group", 32},
        {managed::ClassOf<Slider>(), "UI/Slider", 33},
        {managed::ClassOf<Scrollbar>(), "UI/Scrollbar", 34},
        {managed::ClassOf<Dropdown>(), "UI/Dropdown", 35},
        {managed::ClassOf<ScrollRect>(), "UI/Scroll Rect", 37},
        {managed::ClassOf<Graphic>(), nullptr, 0},
        {managed::ClassOf<ClippedGraphic>(), nullptr, 0},
        {managed::ClassOf<BaseMeshEffect>(), nullptr, 0},
        {managed::ClassOf<ComponentBase>(), nullptr, 0},
    };
    for (const Case& entry : cases)
    {
        const std::string name = entry.klass->GetName();
        // The list stays in scope until the row is finished, because menu below points at an
        // object taken from it.
        const managed::RootedObjects entries
            = entry.klass->GetCustomAttributes(managed::ClassOf<RadirEngine::ComponentMenuEntryAttribute>());
        // Unlisted classes are finished here. They must not reach the size check below, which
        // would fail them for having no entry.
        if (entry.path == nullptr)
        {
            EXPECT_TRUE(entries.empty()) << name;
            continue;
        }
        // This is an ASSERT because entries[0] is read next and an empty list has no first
        // element. It also rejects a class with two entries. A failure ends the whole test, so the
        // rows after it are not checked in that run.
        ASSERT_EQ(entries.size(), 1u) << name;
        // The cast is unchecked; it relies on the lookup above having asked for this attribute
        // class alone.
        const auto* menu = static_cast<const RadirEngine::ComponentMenuEntryAttribute*>(entries[0]);
        // ToUTF8 yields a string object, so the paths are compared by their text and not by
        // address. Case and spaces count.
        EXPECT_EQ(menu->m_MenuPath->ToUTF8(), entry.path) << name;
        EXPECT_EQ(menu->m_Order, entry.order) << name;
    }
}

// Members and classes kept for old scripts carry their obsolete texts; two are errors to use.
TEST_F(WidgetClassAttributes, ObsoleteMembersAndClassesCarryTheirTexts)
{
    // Each row holds a class, a member name, a number, the obsolete text and a flag. Property
    // accessors go by their get_ and set_ names, getters with 0 and setters with 1, so a property
    // with both, such as worldPosition, takes two rows. An empty text is an expectation too, as in
    // the OnPopulateMesh row. Rewording a message on a widget means changing its row here.
    BindingTests::ExpectObsoleteMarks({
        {managed::ClassOf<Graphic>(), "OnPopulateLegacyMesh", 1, "Use OnPopulateMesh(VertexHelper vh) instead.", false},
        {managed::ClassOf<Graphic>(), "OnFillVertexBuffer", 1, "Use OnPopulateMesh instead.", true},
        {managed::ClassOf<InputField>(), "get_onValueChange", 0, "onValueChange has been renamed to onValueChanged",
            false},
        {managed::ClassOf<InputField>(), "ScreenToLocal", 1,
            "This function is no longer used. Please use "
            "RectTransformUtility.ScreenPointToLocalPointInRectangle() instead.",
            false},
        {managed::ClassOf<EventSystem>(), "get_lastSelectedGameObject", 0,
            "lastSelectedGameObject is no longer supported", false},
        {managed::ClassOf<PhysicsRaycaster>(), "get_priority", 0,
            "Please use sortOrderPriority and renderOrderPriority", false},
        {managed::ClassOf<StandaloneInputModule>(), "get_inputMode", 0,
            "Mode is no longer needed on input module as it handles both mouse and keyboard simultaneously.", false},
        {managed::ClassOf<Selectable>(), "IsHeldDown", 1, "Is Pressed no longer requires eventData", false},
        {managed::ClassOf<Graphic>(), "OnPopulateMesh", 1, "", false},
        {managed::ClassOf<PointerEventRecord>(), "get_worldPosition", 0,
            "Use either pointerCurrentRaycast.worldPosition or pointerPressRaycast.worldPosition", false},
        {managed::ClassOf<PointerEventRecord>(), "set_worldPosition", 1,
            "Use either pointerCurrentRaycast.worldPosition or pointerPressRaycast.worldPosition", false},
        {managed::ClassOf<PointerEventRecord>(), "get_worldNormal", 0,
            "Use either pointerCurrentRaycast.worldNormal or pointerPressRaycast.worldNormal", false},
        {managed::ClassOf<PointerEventRecord>(), "set_worldNormal", 1,
            "Use either pointerCurrentRaycast.worldNormal or pointerPressRaycast.worldNormal", false},
    });
    // These two marks sit on a class as a whole and not on one of its members, so they are read
    // with MessageOf and have no row in the table above.
    EXPECT_EQ(managed::ObsoleteAttribute::MessageOf(managed::ClassOf<TouchInputModule>()),
        "TouchInputModule is no longer required as Touch input is now handled in StandaloneInputModule.");
    EXPECT_EQ(
        managed::ObsoleteAttribute::MessageOf(managed::ClassOf<BaseVertexEffect>()), "Use BaseMeshEffect instead");
}

// Obsolete members that still answer: fixed values and aliases.
TEST_F(WidgetClassAttributes, ObsoleteMembersKeepTheirFixedAnswers)
{
    // The event system, the raycaster and both input modules all go on this one object.
    Radir::GameObject& holder = NewObject("system");
    auto* system = Add<EventSystem>(holder);
    // Selecting the holder first gives the null check below its meaning: the old property answers
    // null although an object is selected, and not for want of a selection.
    system->SelectObject(Wrapper(holder));
    // The comparison relies on Wrapper giving the same managed object for the same engine object
    // on both calls.
    EXPECT_EQ(system->GetSelectedObject(), Wrapper(holder));
    EXPECT_EQ(system->get_lastSelectedGameObject(), nullptr) << "lastSelectedGameObject is no longer supported";

    auto* raycaster = Add<PhysicsRaycaster>(holder);
    EXPECT_EQ(raycaster->get_priority(), 0);

    auto* standalone = Add<StandaloneInputModule>(holder);
    // The old setter is an alias: a value written through it must show up under
    // get_forceModuleActive.
    standalone->set_allowActivationOnMobileDevice(true);
    EXPECT_TRUE(standalone->get_forceModuleActive());
    EXPECT_EQ(standalone->get_inputMode(), 0);
    auto* touch = Add<TouchInputModule>(holder);
    // The touch module has the same alias under another name, allowActivationOnStandalone in place
    // of allowActivationOnMobileDevice.
    touch->set_allowActivationOnStandalone(true);
    EXPECT_TRUE(touch->get_forceModuleActive());
}
} // namespace

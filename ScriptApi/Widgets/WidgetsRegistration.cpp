/*
 * Gathers the UI library's script types into one image and registers it under the library's name.
 * The descriptors of the generic definitions are defined here, since those types are empty markers
 * with no describing code of their own, while instances such as a driver for colour tweens get
 * theirs from templates in the headers. RegisterWidgets is the entry point: it builds the image
 * definition from the full type list and hands it to the registry if the name is still free. Two
 * logging helpers used by pool and tween code also live here, outside the templates.
 */
#include "ScriptApi/Widgets/WidgetsRegistration.h"

#include "Platform/ScriptingRuntime/Registry.h"
#include "ScriptApi/Logging/ScriptLog.h"
#include "ScriptApi/Widgets/Controls/AnimationTriggerNames.h"
#include "ScriptApi/Widgets/Controls/Button.h"
#include "ScriptApi/Widgets/Controls/Dropdown.h"
#include "ScriptApi/Widgets/Controls/Navigation.h"
#include "ScriptApi/Widgets/Controls/Scrollbar.h"
#include "ScriptApi/Widgets/Controls/Selectable.h"
#include "ScriptApi/Widgets/Controls/SelectableColors.h"
#include "ScriptApi/Widgets/Controls/Slider.h"
#include "ScriptApi/Widgets/Controls/SpriteState.h"
#include "ScriptApi/Widgets/Controls/Toggle.h"
#include "ScriptApi/Widgets/Controls/ToggleGroup.h"
#include "ScriptApi/Widgets/Effects/Outline.h"
#include "ScriptApi/Widgets/Effects/PositionAsUV1.h"
#include "ScriptApi/Widgets/Effects/ShadowEffect.h"
#include "ScriptApi/Widgets/EventSystem/ComponentBase.h"
#include "ScriptApi/Widgets/EventSystem/EventData.h"
#include "ScriptApi/Widgets/EventSystem/EventDispatch.h"
#include "ScriptApi/Widgets/EventSystem/EventHandlers.h"
#include "ScriptApi/Widgets/EventSystem/EventSystem.h"
#include "ScriptApi/Widgets/EventSystem/EventTrigger.h"
#include "ScriptApi/Widgets/EventSystem/InputModuleBase.h"
#include "ScriptApi/Widgets/EventSystem/MouseState.h"
#include "ScriptApi/Widgets/EventSystem/NavigationEventData.h"
#include "ScriptApi/Widgets/EventSystem/Physics2DRaycaster.h"
#include "ScriptApi/Widgets/EventSystem/PhysicsRaycaster.h"
#include "ScriptApi/Widgets/EventSystem/PointerEventRecord.h"
#include "ScriptApi/Widgets/EventSystem/PointerModuleBase.h"
#include "ScriptApi/Widgets/EventSystem/RaycastHitRecord.h"
#include "ScriptApi/Widgets/EventSystem/RaycasterBase.h"
#include "ScriptApi/Widgets/EventSystem/RaycasterRegistry.h"
#include "ScriptApi/Widgets/EventSystem/StandaloneInputModule.h"
#include "ScriptApi/Widgets/EventSystem/TouchInputModule.h"
#include "ScriptApi/Widgets/EventSystem/UsableEventData.h"
#include "ScriptApi/Widgets/Factory/ControlFactory.h"
#include "ScriptApi/Widgets/Graphics/CanvasGraphicsRegistry.h"
#include "ScriptApi/Widgets/Graphics/ClippedGraphic.h"
#include "ScriptApi/Widgets/Graphics/Graphic.h"
#include "ScriptApi/Widgets/Graphics/GraphicRaycaster.h"
#include "ScriptApi/Widgets/Graphics/HitFilter.h"
#include "ScriptApi/Widgets/Graphics/Image.h"
#include "ScriptApi/Widgets/Graphics/MeshEffectBase.h"
#include "ScriptApi/Widgets/Graphics/RawImage.h"
#include "ScriptApi/Widgets/Graphics/VertexHelper.h"
#include "ScriptApi/Widgets/InputField/InputField.h"
#include "ScriptApi/Widgets/InputField/TextInputPlatform.h"
#include "ScriptApi/Widgets/Layout/AxisLayoutGroup.h"
#include "ScriptApi/Widgets/Layout/ContentSizeFitter.h"
#include "ScriptApi/Widgets/Layout/GridLayoutGroup.h"
#include "ScriptApi/Widgets/Layout/HorizontalLayoutGroup.h"
#include "ScriptApi/Widgets/Layout/LayoutElement.h"
#include "ScriptApi/Widgets/Layout/LayoutGroup.h"
#include "ScriptApi/Widgets/Layout/LayoutInterfaces.h"
#include "ScriptApi/Widgets/Layout/LayoutRebuildEntry.h"
#include "ScriptApi/Widgets/Layout/LayoutSizeQuery.h"
#include "ScriptApi/Widgets/Layout/RatioFitter.h"
#include "ScriptApi/Widgets/Layout/VerticalLayout.h"
#include "ScriptApi/Widgets/Masking/CanvasRectCalculator.h"
#include "ScriptApi/Widgets/Masking/DestroyHelper.h"
#include "ScriptApi/Widgets/Masking/Mask.h"
#include "ScriptApi/Widgets/Masking/MaskHelpers.h"
#include "ScriptApi/Widgets/Masking/MaskTargets.h"
#include "ScriptApi/Widgets/Masking/RectClipMask.h"
#include "ScriptApi/Widgets/Masking/StencilMaterials.h"
#include "ScriptApi/Widgets/Pools/IndexedList.h"
#include "ScriptApi/Widgets/Pools/RecyclePool.h"
#include "ScriptApi/Widgets/Pools/SharedListPool.h"
#include "ScriptApi/Widgets/Rebuild/CanvasElement.h"
#include "ScriptApi/Widgets/Rebuild/CanvasRebuildQueue.h"
#include "ScriptApi/Widgets/Rebuild/ClipRectMath.h"
#include "ScriptApi/Widgets/Rebuild/ClipperSet.h"
#include "ScriptApi/Widgets/Scaling/CanvasScaler.h"
#include "ScriptApi/Widgets/Scrolling/ScrollRect.h"
#include "ScriptApi/Widgets/Text/FontRebuildTracker.h"
#include "ScriptApi/Widgets/Text/Text.h"
#include "ScriptApi/Widgets/Text/TextFormat.h"
#include "ScriptApi/Widgets/Tweens/ColourTweenRecord.h"
#include "ScriptApi/Widgets/Tweens/TweenDriver.h"
#include "ScriptApi/Widgets/Utility/PropertyChangeHelper.h"

namespace RadirEngine::UI
{
// Defines the ManagedDescriptorOf overload for one generic definition; the TypeTag parameter is
// what selects it. The descriptor is a function-local static, so it is built on the first call and
// each later call returns the same object. Count is the number of type parameters and must agree
// with the digit after the backtick in Name, as in "TweenDriver`1" with 1. The macro has to be
// used inside this namespace, where argument-dependent lookup finds the overload through the
// marker type.
#define RADIR_WIDGETS_GENERIC_DEFINITION(Type, Name, Count)                                                            \
    const managed::ClassDescriptor& ManagedDescriptorOf(managed::TypeTag<Type>)                                        \
    {                                                                                                                  \
        static const managed::ClassDescriptor descriptor                                                               \
            = managed::MakeGenericDefinitionDescriptor<Type, managed::Object>(kWidgetsNamespace, Name, Count);         \
        return descriptor;                                                                                             \
    }

// The names of the two tween definitions must match the ones TweenDriver.h passes when it
// describes an instance, "TweenRoutine`1" and "TweenDriver`1", so that a definition and its
// instances carry the same name.
RADIR_WIDGETS_GENERIC_DEFINITION(RecyclePoolDefinition, "RecyclePool`1", 1)
RADIR_WIDGETS_GENERIC_DEFINITION(SharedListPoolDefinition, "SharedListPool`1", 1)
RADIR_WIDGETS_GENERIC_DEFINITION(IndexedListDefinition, "IndexedList`1", 1)
RADIR_WIDGETS_GENERIC_DEFINITION(TweenRoutineDefinition, "TweenRoutine`1", 1)
RADIR_WIDGETS_GENERIC_DEFINITION(TweenDriverDefinition, "TweenDriver`1", 1)
#undef RADIR_WIDGETS_GENERIC_DEFINITION

const managed::ClassDescriptor& ManagedDescriptorOf(managed::TypeTag<EventFunctionDefinition>)
{
    // Written out because the macro fixes managed::Object as the base and passes no type flags.
    // This definition is a delegate, and .NET delegate types derive from MulticastDelegate and are
    // sealed.
    static const managed::ClassDescriptor descriptor
        = managed::MakeGenericDefinitionDescriptor<EventFunctionDefinition, managed::MulticastDelegate>(
            kWidgetsNamespace, "EventFunction`1", 1, managed::kTypeSealed);
    return descriptor;
}

// Does nothing beyond logging: no exception is raised, so what becomes of the object is up to the
// caller.
void ReportRepeatRelease()
{
    ScriptLog::Error(
        managed::String::NewFromUTF8("Internal error. Trying to destroy object that is already released to pool."));
}

// TweenDriver::StartTween returns right after this call, so the tween is dropped and its target
// value is not applied. That differs from an inactive host, where the record jumps straight to its
// end value. Being an ordinary function, it keeps the logging header out of the driver template.
void ReportTweenWithoutHost()
{
    ScriptLog::Warning(managed::String::NewFromUTF8("The tween driver has no host to run the tween on."));
}
} // namespace RadirEngine::UI

// Sits in the global namespace, so the using directive below is needed for the type list to name
// the UI types without qualification.
void RegisterWidgets()
{
    using namespace RadirEngine::UI;
    // A type becomes part of the image by being named in this list, so a new UI class needs an
    // entry here as well as its header above. Enums and value records are listed beside the
    // classes. Generics appear only as their definitions: TweenDriverDefinition is here, a driver
    // for a particular record is not. Being static, the definition is built once, on the first
    // call, and lives on after the function returns, so the registry is given an object that does
    // not end with this call.
    static const managed::ImageDefinition image = managed::MakeImageDefinition<IEventHandler, EventFunctionDefinition,
        EventDispatch, RecyclePoolDefinition, SharedListPoolDefinition, IndexedListDefinition, SelectableColors,
        ColourTweenMode, ColourTweenRecord, FloatTweenRecord, ColourTweenEvent, FloatTweenEvent, TweenRoutineDefinition,
        TweenDriverDefinition, PropertyChangeHelper, PointerEnterHandler, PointerExitHandler, PointerDownHandler,
        PointerUpHandler, PointerClickHandler, InitializeDragHandler, BeginDragHandler, DragHandler, EndDragHandler,
        DropHandler, ScrollHandler, UpdateSelectedHandler, SelectHandler, DeselectHandler, MoveHandler, SubmitHandler,
        CancelHandler, UsableEventData, EventData, MoveDirection, NavigationEventData, PointerButton, RaycastHitRecord,
        PointerEventRecord, ComponentBase, RaycasterBase, RaycasterRegistry, EventSystem, InputModuleBase,
        ButtonFrameState, MouseButtonFrame, MouseButtonEntry, MouseState, PointerModuleBase, StandaloneInputModule,
        TouchInputModule, PhysicsRaycaster, Physics2DRaycaster, EventTriggerCallback, EventTriggerEntry, EventTrigger,
        CanvasUpdateStage, CanvasElement, Clipper, ClipperSet, ClipRectMath, CanvasRebuildQueue, ILayoutSizeSource,
        ILayoutIgnorable, ILayoutDriver, ILayoutGroupDriver, ILayoutSelfDriver, LayoutPropertySelector, LayoutSizeQuery,
        LayoutRebuildEntry, LayoutElement, LayoutGroup, AxisLayoutGroup, HorizontalLayoutGroup, VerticalLayout,
        GridLayoutGroup, FitMode, ContentSizeFitter, AspectMode, AspectRatioFitter, AnimationTriggerNames, VertexHelper,
        HitFilter, RenderMaterialModifier, IMeshModifier, BaseMeshEffect, BaseVertexEffect, Graphic,
        CanvasGraphicsRegistry, IStencilMaskable, IRectClipTarget, CullChangedEvent, ClippedGraphic, ImageDrawMode,
        ImageFillShape, Image, BlockingObjects, GraphicRaycaster, CanvasScaleMode, ScreenMatchRule, PhysicalUnit,
        CanvasScaler, DestroyHelper, StencilEntry, StencilMaterials, MaskHelpers, Mask, CanvasRectCalculator,
        RectClipMask, RawImage, ShadowEffect, Outline, PositionAsUV1, TextFormat, FontRebuildTracker, Text,
        // Controls.
        NavigationMode, Navigation, SpriteState, SelectableTransition, SelectableState, Selectable, ButtonClickEvent,
        ButtonSubmitFinish, Button, ToggleTransition, ToggleEvent, Toggle, ToggleGroup, ToggleGroupOnEnumerator,
        SliderDirection, SliderEvent, Slider, ScrollbarDirection, ScrollbarAxis, ScrollbarValueEvent, Scrollbar,
        ScrollbarClickRepeat, ScrollMovement, ScrollbarVisibility, ScrollPositionEvent, ScrollRect, DropdownOption,
        DropdownOptionList, DropdownValueEvent, DropdownEntry, Dropdown, DropdownItemChoice, DropdownListRemoval,
        KeyEventRecord, InputContentKind, InputKind, InputLineKind, InputCharacterRule, InputEditResult,
        InputValueChangedEvent, InputEndEditEvent, InputCharacterValidator, InputField, InputFieldBlink,
        InputFieldDragScroll>(kWidgetsImageName);
    // Makes repeated calls harmless: the first finds no image of this name and registers it, the
    // second finds it and does nothing. The test goes by name alone, so an image already
    // registered under the name stays in place.
    if (managed::Registry::FindImage(kWidgetsImageName) == nullptr)
        managed::Registry::RegisterImage(image);
}

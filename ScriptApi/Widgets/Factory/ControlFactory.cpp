/*
 * Builds ready-made controls as trees of game objects. Each Create method makes a root, hangs
 * named children under it, adds images, texts and the control component, then wires the parts
 * together and lays them out. CreateDropdown and CreateScrollView build on CreateScrollbar and
 * re-anchor what it returns. Nothing is kept between calls: the sprites come in with the argument
 * and the caller gets the root.
 */
#include "ScriptApi/Widgets/Factory/ControlFactory.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/ClassLibrary/List.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "ScriptApi/Binding/ScriptCast.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Rendering/Sprite.h"
#include "ScriptApi/Widgets/Controls/Button.h"
#include "ScriptApi/Widgets/Controls/Dropdown.h"
#include "ScriptApi/Widgets/Controls/Scrollbar.h"
#include "ScriptApi/Widgets/Controls/SelectableColors.h"
#include "ScriptApi/Widgets/Controls/Slider.h"
#include "ScriptApi/Widgets/Controls/Toggle.h"
#include "ScriptApi/Widgets/Graphics/Image.h"
#include "ScriptApi/Widgets/Graphics/RawImage.h"
#include "ScriptApi/Widgets/InputField/InputField.h"
#include "ScriptApi/Widgets/Masking/Mask.h"
#include "ScriptApi/Widgets/Scrolling/ScrollRect.h"
#include "ScriptApi/Widgets/Text/Text.h"
#include "ScriptApi/Widgets/WidgetsNames.h"

namespace RadirEngine::UI
{
namespace
{
// One name per role; roles shared between controls share the name.
constexpr const char* kPanelName = "Panel";
constexpr const char* kButtonName = "Button";
constexpr const char* kTextName = "Text";
constexpr const char* kImageName = "Image";
constexpr const char* kRawImageName = "RawImage";
constexpr const char* kSliderName = "Slider";
constexpr const char* kBackgroundName = "Background";
constexpr const char* kFillAreaName = "Fill Area";
constexpr const char* kFillName = "Fill";
constexpr const char* kHandleSlideAreaName = "Handle Slide Area";
constexpr const char* kHandleName = "Handle";
constexpr const char* kScrollbarName = "Scrollbar";
constexpr const char* kSlidingAreaName = "Sliding Area";
constexpr const char* kToggleName = "Toggle";
constexpr const char* kCheckmarkName = "Checkmark";
constexpr const char* kLabelName = "Label";
constexpr const char* kInputFieldName = "InputField";
constexpr const char* kPlaceholderName = "Placeholder";
constexpr const char* kDropdownName = "Dropdown";
constexpr const char* kArrowName = "Arrow";
constexpr const char* kTemplateName = "Template";
constexpr const char* kViewportName = "Viewport";
constexpr const char* kContentName = "Content";
constexpr const char* kItemName = "Item";
constexpr const char* kItemBackgroundName = "Item Background";
constexpr const char* kItemCheckmarkName = "Item Checkmark";
constexpr const char* kItemLabelName = "Item Label";
constexpr const char* kScrollViewName = "Scroll View";
constexpr const char* kHorizontalScrollbarName = "Scrollbar Horizontal";
constexpr const char* kVerticalScrollbarName = "Scrollbar Vertical";
constexpr const char* kSampleText = "New Text";
constexpr const char* kHintText = "Enter text...";
// The first option also becomes the text of the dropdown's item pattern.
constexpr const char* kSampleOptions[3] = {"Option A", "Option B", "Option C"};

managed::String* Name(const char* text)
{
    return managed::String::NewFromUTF8(text);
}

// Meant for objects from CreateRoot or CreateChild, which add the RectTransform this cast expects.
RectTransform* RectOf(GameObject* gameObject)
{
    return CastTo<RectTransform>(gameObject->get_transform());
}

GameObject* Child(const char* name, GameObject* parent)
{
    return ControlFactory::CreateChild(Name(name), parent);
}

// Pins the anchors to the parent's corners. From then on sizeDelta is the difference from the
// parent's size: {-20, 0} means 20 units narrower and equally high, {0, 0} an exact fit.
void Stretch(RectTransform* rect)
{
    rect->set_anchorMin({0.0f, 0.0f});
    rect->set_anchorMax({1.0f, 1.0f});
}

void Anchor(RectTransform* rect, Vector2 min, Vector2 max)
{
    rect->set_anchorMin(min);
    rect->set_anchorMax(max);
}

// The offsets are measured from the anchors, so these are set first. The minimum counts from the
// parent's lower left corner and the maximum from its upper right, so a positive minimum and a
// negative maximum inset the rect: {10, 6} with {-10, -7} takes 20 off the width and 13 off the
// height.
void StretchWithOffsets(RectTransform* rect, Vector2 minOffset, Vector2 maxOffset)
{
    Stretch(rect);
    rect->SetMinCornerOffset(minOffset);
    rect->SetMaxCornerOffset(maxOffset);
}

// The sprite may be null, which leaves a plain rectangle to be coloured. Slicing keeps a sprite's
// borders at their own size while the middle stretches; without it the image stays in its default
// draw mode.
Image* AddImage(GameObject* gameObject, Sprite* sprite, bool sliced)
{
    auto* image = gameObject->AddComponent<Image>();
    image->SetSprite(sprite);
    if (sliced)
        image->SetDrawMode(ImageDrawMode::Sliced);
    return image;
}

// The standard face: a sliced image of the sprite in the control colour.
Image* AddFace(GameObject* gameObject, Sprite* sprite)
{
    Image* image = AddImage(gameObject, sprite, true);
    image->SetColor(ControlFactory::kControlColour);
    return image;
}

Text* AddText(GameObject* gameObject, managed::String* text)
{
    auto* label = gameObject->AddComponent<Text>();
    label->SetText(text);
    // Every label starts in the common colour; a caller wanting another sets it afterwards, as the
    // input field does for its hint.
    ControlFactory::ApplyTextColour(label);
    return label;
}

// The image gives the mask its shape, and children are clipped to it, while the image itself is
// not drawn.
void AddHiddenMask(GameObject* gameObject, Sprite* maskSprite)
{
    gameObject->AddComponent<Mask>()->SetShowGraphic(false);
    AddImage(gameObject, maskSprite, true);
}
} // namespace

GameObject* ControlFactory::CreateRoot(managed::String* name, Vector2 size)
{
    auto* root = managed::New<GameObject>(&GameObject::ConstructNamed, name);
    // The RectTransform is added at once, because every later layout step goes through RectOf.
    root->AddComponent<RectTransform>()->set_sizeDelta(size);
    return root;
}

GameObject* ControlFactory::CreateChild(managed::String* name, GameObject* parent)
{
    auto* child = managed::New<GameObject>(&GameObject::ConstructNamed, name);
    child->AddComponent<RectTransform>();
    // Parent and layer are both set here, so children made this way need no further step to join
    // the tree.
    AttachChild(child, parent);
    return child;
}

void ControlFactory::AttachChild(GameObject* child, GameObject* parent)
{
    // With either object missing nothing happens, and the child stays where it was.
    if (child == nullptr || parent == nullptr)
        return;
    // Passing false keeps the child's local values instead of its world placement, so layout
    // numbers mean the same under any parent.
    child->get_transform()->SetParent(parent->get_transform(), false);
    // The whole subtree takes the parent's layer. This matters for a finished scrollbar, which is
    // attached with its sliding area and handle already below it.
    SetLayerRecursively(child, parent->get_layer());
}

void ControlFactory::SetLayerRecursively(GameObject* gameObject, int32_t layer)
{
    gameObject->set_layer(layer);
    Transform* transform = gameObject->get_transform();
    // Goes depth first through all descendants and ends at objects without children.
    for (int32_t i = 0; i < transform->get_childCount(); ++i)
        SetLayerRecursively(transform->GetChild(i)->get_gameObject(), layer);
}

void ControlFactory::ApplyTextColour(Text* text)
{
    text->SetColor(kTextColour);
}

void ControlFactory::ApplyTransitionColours(Selectable* selectable)
{
    // Works on a local value that has to be set back at the end. Starting from the current colours
    // keeps those not named here.
    SelectableColors colours = selectable->GetStateColors();
    colours.m_HighlightedColor = kHighlightedColour;
    colours.m_PressedColor = kPressedColour;
    colours.m_DisabledColor = kDisabledColour;
    selectable->SetStateColors(colours);
}

GameObject* ControlFactory::CreatePanel(ControlSprites sprites)
{
    GameObject* root = CreateRoot(Name(kPanelName), kLargeControlSize);
    RectTransform* rect = RectOf(root);
    // The panel is meant to fill its parent, so the size given to CreateRoot is replaced: left in
    // place, it would be added to the parent's size under stretched anchors.
    Stretch(rect);
    rect->set_anchoredPosition({0.0f, 0.0f});
    rect->set_sizeDelta({0.0f, 0.0f});
    AddImage(root, sprites.backgroundSprite, true)->SetColor(kPanelColour);
    return root;
}

GameObject* ControlFactory::CreateButton(ControlSprites sprites)
{
    GameObject* root = CreateRoot(Name(kButtonName), kLargeControlSize);
    AddFace(root, sprites.baseSprite);
    ApplyTransitionColours(root->AddComponent<Button>());
    GameObject* label = Child(kTextName, root);
    // The caption is the root's name, so a new button reads "Button".
    AddText(label, root->get_name())->SetAlignment(4);
    RectTransform* rect = RectOf(label);
    Stretch(rect);
    // Without this the new rect's own size would be added to the button's, and the label would
    // stick out.
    rect->set_sizeDelta({0.0f, 0.0f});
    return root;
}

// Takes the sprites without using them, so that it has the same signature as the other Create
// methods.
GameObject* ControlFactory::CreateText(ControlSprites /*sprites*/)
{
    GameObject* root = CreateRoot(Name(kTextName), kLargeControlSize);
    AddText(root, Name(kSampleText));
    return root;
}

GameObject* ControlFactory::CreateImage(ControlSprites /*sprites*/)
{
    GameObject* root = CreateRoot(Name(kImageName), kPictureSize);
    // No sprite is set, so the picture starts as a blank rectangle for the user to fill.
    root->AddComponent<Image>();
    return root;
}

GameObject* ControlFactory::CreateRawImage(ControlSprites /*sprites*/)
{
    GameObject* root = CreateRoot(Name(kRawImageName), kPictureSize);
    root->AddComponent<RawImage>();
    return root;
}

GameObject* ControlFactory::CreateSlider(ControlSprites sprites)
{
    GameObject* root = CreateRoot(Name(kSliderName), kThinControlSize);
    GameObject* background = Child(kBackgroundName, root);
    GameObject* fillArea = Child(kFillAreaName, root);
    GameObject* handleArea = Child(kHandleSlideAreaName, root);
    GameObject* fill = Child(kFillName, fillArea);
    GameObject* handle = Child(kHandleName, handleArea);
    AddImage(background, sprites.backgroundSprite, true)->SetColor(kControlColour);
    RectTransform* backgroundRect = RectOf(background);
    // The bar takes the middle half of the height: from 0.25 to 0.75, which is 10 units in a
    // slider 20 high.
    Anchor(backgroundRect, {0.0f, 0.25f}, {1.0f, 0.75f});
    backgroundRect->set_sizeDelta({0.0f, 0.0f});
    RectTransform* fillAreaRect = RectOf(fillArea);
    Anchor(fillAreaRect, {0.0f, 0.25f}, {1.0f, 0.75f});
    // With the width cut by 20 and the centre moved 5 to the left, the area starts 5 units inside
    // the slider's left edge and ends 15 units before its right edge.
    fillAreaRect->set_anchoredPosition({-5.0f, 0.0f});
    fillAreaRect->set_sizeDelta({-20.0f, 0.0f});
    AddFace(fill, sprites.baseSprite);
    // The 10 extra units reach 5 past the anchors on each side. When the anchors span the whole
    // area, the fill runs from the slider's left edge to 10 units before its right edge, which is
    // the centre of a handle at the far end.
    RectOf(fill)->set_sizeDelta({10.0f, 0.0f});
    RectTransform* handleAreaRect = RectOf(handleArea);
    // Setting the anchors afterwards leaves sizeDelta alone, so the area still ends up 20 units
    // narrower than the slider, 10 on each side. A handle 20 wide, centred on either end of the
    // area, then stays within the slider.
    handleAreaRect->set_sizeDelta({-20.0f, 0.0f});
    Stretch(handleAreaRect);
    Image* handleImage = AddImage(handle, sprites.handleSprite, false);
    handleImage->SetColor(kControlColour);
    RectOf(handle)->set_sizeDelta({20.0f, 0.0f});
    auto* slider = root->AddComponent<Slider>();
    slider->SetFillRect(RectOf(fill));
    slider->SetHandleRect(RectOf(handle));
    // The handle is the part that takes the transition colours; background and fill keep theirs.
    slider->SetTargetGraphic(handleImage);
    slider->SetDirection(SliderDirection::LeftToRight, true);
    ApplyTransitionColours(slider);
    return root;
}

GameObject* ControlFactory::CreateScrollbar(ControlSprites sprites)
{
    GameObject* root = CreateRoot(Name(kScrollbarName), kThinControlSize);
    // The root itself is the track, so it wears the background sprite; the handle gets the base
    // sprite.
    AddFace(root, sprites.backgroundSprite);
    GameObject* slidingArea = Child(kSlidingAreaName, root);
    GameObject* handle = Child(kHandleName, slidingArea);
    Image* handleImage = AddFace(handle, sprites.baseSprite);
    // Handle and area balance each other: the area is 10 units smaller on every side and the
    // handle reaches 10 past its anchors, so a handle spanning the whole area covers the track
    // exactly.
    RectOf(handle)->set_sizeDelta({20.0f, 20.0f});
    RectTransform* areaRect = RectOf(slidingArea);
    areaRect->set_sizeDelta({-20.0f, -20.0f});
    Stretch(areaRect);
    auto* scrollbar = root->AddComponent<Scrollbar>();
    scrollbar->SetHandleRect(RectOf(handle));
    scrollbar->SetTargetGraphic(handleImage);
    ApplyTransitionColours(scrollbar);
    return root;
}

GameObject* ControlFactory::CreateToggle(ControlSprites sprites)
{
    GameObject* root = CreateRoot(Name(kToggleName), kLargeControlSize);
    auto* toggle = root->AddComponent<Toggle>();
    toggle->SetOnState(true);
    GameObject* background = Child(kBackgroundName, root);
    GameObject* checkmark = Child(kCheckmarkName, background);
    GameObject* label = Child(kLabelName, root);
    Image* backgroundImage = AddFace(background, sprites.baseSprite);
    RectTransform* backgroundRect = RectOf(background);
    // Both anchors sit in the toggle's top left corner. A box 20 by 20 with its centre at (10,
    // -10) then fits right into that corner.
    Anchor(backgroundRect, {0.0f, 1.0f}, {0.0f, 1.0f});
    backgroundRect->set_anchoredPosition({10.0f, -10.0f});
    backgroundRect->set_sizeDelta({20.0f, 20.0f});
    Image* checkmarkImage = AddImage(checkmark, sprites.tickSprite, false);
    RectTransform* checkmarkRect = RectOf(checkmark);
    // The tick is centred in the box and has the same 20 by 20 size, so it covers the box.
    Anchor(checkmarkRect, {0.5f, 0.5f}, {0.5f, 0.5f});
    checkmarkRect->set_anchoredPosition({0.0f, 0.0f});
    checkmarkRect->set_sizeDelta({20.0f, 20.0f});
    AddText(label, root->get_name());
    // The left inset of 23 clears the box, which is 20 wide, with 3 units to spare. The other
    // insets are 1 below, 5 on the right and 2 above.
    StretchWithOffsets(RectOf(label), {23.0f, 1.0f}, {-5.0f, -2.0f});
    // The two graphics have different jobs: the tick shows the on state, while the box takes the
    // transition colours.
    toggle->graphic = checkmarkImage;
    toggle->SetTargetGraphic(backgroundImage);
    ApplyTransitionColours(toggle);
    return root;
}

GameObject* ControlFactory::CreateInputField(ControlSprites sprites)
{
    GameObject* root = CreateRoot(Name(kInputFieldName), kLargeControlSize);
    AddFace(root, sprites.fieldSprite);
    auto* field = root->AddComponent<InputField>();
    ApplyTransitionColours(field);
    GameObject* placeholder = Child(kPlaceholderName, root);
    GameObject* textObject = Child(kTextName, root);
    Text* text = AddText(textObject, Name(""));
    // Typed markup should appear as the characters entered, not change the look of the text.
    text->SetRichText(false);
    Text* hint = AddText(placeholder, Name(kHintText));
    hint->SetFontStyle(2);
    // A copy of the text's colour with half its alpha, so an alpha of 1 becomes 0.5 for the hint
    // while the typed text keeps its own.
    Color faded = text->GetColor();
    faded.a *= 0.5f;
    hint->SetColor(faded);
    // Text and hint share one rect, so the hint stands where typing will appear. The corner
    // offsets decide the final size: 10 units in on the left and right, 6 below and 7 above.
    for (GameObject* part : {textObject, placeholder})
    {
        RectTransform* rect = RectOf(part);
        Stretch(rect);
        rect->set_sizeDelta({0.0f, 0.0f});
        rect->SetMinCornerOffset({10.0f, 6.0f});
        rect->SetMaxCornerOffset({-10.0f, -7.0f});
    }
    field->SetTextComponent(text);
    field->SetPlaceholder(hint);
    return root;
}

GameObject* ControlFactory::CreateDropdown(ControlSprites sprites)
{
    GameObject* root = CreateRoot(Name(kDropdownName), kLargeControlSize);
    GameObject* label = Child(kLabelName, root);
    GameObject* arrow = Child(kArrowName, root);
    // The template is the list that opens: a viewport, the content inside it and one item that
    // serves as the pattern for the options.
    GameObject* templateObject = Child(kTemplateName, root);
    GameObject* viewport = Child(kViewportName, templateObject);
    GameObject* content = Child(kContentName, viewport);
    GameObject* item = Child(kItemName, content);
    GameObject* itemBackground = Child(kItemBackgroundName, item);
    GameObject* itemCheckmark = Child(kItemCheckmarkName, item);
    GameObject* itemLabel = Child(kItemLabelName, item);

    GameObject* scrollbarObject = CreateScrollbar(sprites);
    scrollbarObject->set_name(Name(kScrollbarName));
    // The scrollbar was made as a root of its own; attaching it also passes the template's layer
    // to its parts.
    AttachChild(scrollbarObject, templateObject);
    auto* scrollbar = scrollbarObject->GetComponent<Scrollbar>();
    scrollbar->SetDirection(ScrollbarDirection::BottomToTop, true);
    RectTransform* scrollbarRect = RectOf(scrollbarObject);
    // The bar stands along the template's right edge. Its pivot in the top right corner keeps it
    // flush there, and a height difference of 0 makes it as tall as the template.
    Anchor(scrollbarRect, {1.0f, 0.0f}, {1.0f, 1.0f});
    scrollbarRect->set_pivot({1.0f, 1.0f});
    // The width is read back after SetDirection, so it is whatever that call left; moving this
    // line up could pick up another value.
    scrollbarRect->set_sizeDelta({scrollbarRect->get_sizeDelta().x, 0.0f});

    Text* itemText = AddText(itemLabel, managed::String::Empty());
    itemText->SetAlignment(3);
    // There is no sprite here, only a flat light grey: 245 / 255 is about 0.96.
    AddImage(itemBackground, nullptr, false)->SetColor({245.0f / 255.0f, 245.0f / 255.0f, 245.0f / 255.0f, 1.0f});
    Image* checkmarkImage = AddImage(itemCheckmark, sprites.tickSprite, false);
    auto* itemToggle = item->AddComponent<Toggle>();
    // The item's background responds to the pointer, while its tick marks the chosen option.
    itemToggle->SetTargetGraphic(itemBackground->GetComponent<Image>());
    itemToggle->graphic = checkmarkImage;
    itemToggle->SetOnState(true);

    AddImage(templateObject, sprites.baseSprite, true);
    auto* scroll = templateObject->AddComponent<ScrollRect>();
    scroll->SetContent(RectOf(content));
    scroll->SetViewport(RectOf(viewport));
    scroll->SetHorizontal(false);
    // The list scrolls vertically only and stops at its ends instead of being pulled past them.
    scroll->SetMovementType(ScrollMovement::Clamped);
    scroll->SetVerticalScrollbar(scrollbar);
    scroll->SetVerticalScrollbarVisibility(ScrollbarVisibility::AutoHideAndExpandViewport);
    // A negative spacing lets the expanded viewport overlap the bar by 3 units.
    scroll->SetVerticalScrollbarSpacing(-3.0f);
    AddHiddenMask(viewport, sprites.maskSprite);

    Text* caption = AddText(label, managed::String::Empty());
    caption->SetAlignment(3);
    AddImage(arrow, sprites.arrowSprite, false);

    Image* face = AddFace(root, sprites.baseSprite);
    auto* dropdown = root->AddComponent<Dropdown>();
    dropdown->SetTargetGraphic(face);
    ApplyTransitionColours(dropdown);
    dropdown->SetTemplate(RectOf(templateObject));
    dropdown->SetCaptionText(caption);
    dropdown->SetItemText(itemText);
    itemText->SetText(Name(kSampleOptions[0]));
    // The adds change the option list alone, with no sprite for any entry. RefreshShownValue has
    // to follow them to bring the caption up to date with the selected option.
    for (const char* option : kSampleOptions)
        dropdown->GetOptions()->Add(DropdownOption::New(Name(option), nullptr));
    dropdown->RefreshShownValue();

    // The right inset of 25 keeps the caption clear of the arrow, which is 20 wide with its centre
    // 15 from the right edge and so covers the strip from 5 to 25.
    StretchWithOffsets(RectOf(label), {10.0f, 6.0f}, {-25.0f, -7.0f});
    RectTransform* arrowRect = RectOf(arrow);
    Anchor(arrowRect, {1.0f, 0.5f}, {1.0f, 0.5f});
    arrowRect->set_sizeDelta({20.0f, 20.0f});
    arrowRect->set_anchoredPosition({-15.0f, 0.0f});
    RectTransform* templateRect = RectOf(templateObject);
    // Anchored to the control's bottom edge with its pivot at the top, the list hangs downwards.
    // It is as wide as the control and 150 high, and the position of 2 makes it overlap the
    // control by 2 units.
    Anchor(templateRect, {0.0f, 0.0f}, {1.0f, 0.0f});
    templateRect->set_pivot({0.5f, 1.0f});
    templateRect->set_anchoredPosition({0.0f, 2.0f});
    templateRect->set_sizeDelta({0.0f, 150.0f});
    RectTransform* viewportRect = RectOf(viewport);
    Stretch(viewportRect);
    // With the pivot on the left, the viewport begins at the template's left edge and ends 18
    // units before the right one, where the bar stands.
    viewportRect->set_sizeDelta({-18.0f, 0.0f});
    viewportRect->set_pivot({0.0f, 1.0f});
    RectTransform* contentRect = RectOf(content);
    // The content is pinned to the viewport's top edge, so added height grows downwards.
    Anchor(contentRect, {0.0f, 1.0f}, {1.0f, 1.0f});
    contentRect->set_pivot({0.5f, 1.0f});
    contentRect->set_anchoredPosition({0.0f, 0.0f});
    // The content is 28 high and the item, centred in it, 20 high, which leaves a margin of 4
    // above and below.
    contentRect->set_sizeDelta({0.0f, 28.0f});
    RectTransform* itemRect = RectOf(item);
    Anchor(itemRect, {0.0f, 0.5f}, {1.0f, 0.5f});
    itemRect->set_sizeDelta({0.0f, 20.0f});
    RectTransform* itemBackgroundRect = RectOf(itemBackground);
    Stretch(itemBackgroundRect);
    itemBackgroundRect->set_sizeDelta({0.0f, 0.0f});
    RectTransform* checkmarkRect = RectOf(itemCheckmark);
    Anchor(checkmarkRect, {0.0f, 0.5f}, {0.0f, 0.5f});
    checkmarkRect->set_sizeDelta({20.0f, 20.0f});
    // The tick covers the item's first 20 units, from 0 to 20; the label's left inset of 20 below
    // starts where it ends.
    checkmarkRect->set_anchoredPosition({10.0f, 0.0f});
    StretchWithOffsets(RectOf(itemLabel), {20.0f, 1.0f}, {-10.0f, -2.0f});
    // The template is a pattern and not part of the closed control, so it is left inactive.
    templateObject->SetActive(false);
    return root;
}

GameObject* ControlFactory::CreateScrollView(ControlSprites sprites)
{
    GameObject* root = CreateRoot(Name(kScrollViewName), {200.0f, 200.0f});
    GameObject* viewport = Child(kViewportName, root);
    GameObject* content = Child(kContentName, viewport);

    GameObject* horizontal = CreateScrollbar(sprites);
    horizontal->set_name(Name(kHorizontalScrollbarName));
    AttachChild(horizontal, root);
    RectTransform* horizontalRect = RectOf(horizontal);
    // The horizontal bar lies along the bottom edge, as wide as the view, and keeps the thickness
    // CreateScrollbar gave it.
    Anchor(horizontalRect, {0.0f, 0.0f}, {1.0f, 0.0f});
    horizontalRect->set_pivot({0.0f, 0.0f});
    horizontalRect->set_sizeDelta({0.0f, horizontalRect->get_sizeDelta().y});

    GameObject* vertical = CreateScrollbar(sprites);
    vertical->set_name(Name(kVerticalScrollbarName));
    AttachChild(vertical, root);
    vertical->GetComponent<Scrollbar>()->SetDirection(ScrollbarDirection::BottomToTop, true);
    RectTransform* verticalRect = RectOf(vertical);
    Anchor(verticalRect, {1.0f, 0.0f}, {1.0f, 1.0f});
    verticalRect->set_pivot({1.0f, 1.0f});
    // As in the dropdown, the width is taken after SetDirection has run, and the height follows
    // the view.
    verticalRect->set_sizeDelta({verticalRect->get_sizeDelta().x, 0.0f});

    RectTransform* viewportRect = RectOf(viewport);
    Stretch(viewportRect);
    // The viewport starts out covering the whole view; the scroll component makes room when a bar
    // is shown.
    viewportRect->set_sizeDelta({0.0f, 0.0f});
    viewportRect->set_pivot({0.0f, 1.0f});
    RectTransform* contentRect = RectOf(content);
    Anchor(contentRect, {0.0f, 1.0f}, {1.0f, 1.0f});
    // The content is as wide as the viewport and 300 high. In a view 200 high that leaves 100
    // units to scroll vertically at first.
    contentRect->set_sizeDelta({0.0f, 300.0f});
    contentRect->set_pivot({0.0f, 1.0f});

    auto* scroll = root->AddComponent<ScrollRect>();
    scroll->SetContent(contentRect);
    scroll->SetViewport(viewportRect);
    scroll->SetHorizontalScrollbar(horizontal->GetComponent<Scrollbar>());
    scroll->SetVerticalScrollbar(vertical->GetComponent<Scrollbar>());
    // Each bar hides while its direction has nothing to scroll, and the viewport then takes its
    // space.
    scroll->SetHorizontalScrollbarVisibility(ScrollbarVisibility::AutoHideAndExpandViewport);
    scroll->SetVerticalScrollbarVisibility(ScrollbarVisibility::AutoHideAndExpandViewport);
    scroll->SetHorizontalScrollbarSpacing(-3.0f);
    scroll->SetVerticalScrollbarSpacing(-3.0f);
    AddImage(root, sprites.backgroundSprite, true)->SetColor(kPanelColour);
    // Clips the content to the viewport; without the mask the part below the view's 200 units
    // would be drawn outside it.
    AddHiddenMask(viewport, sprites.maskSprite);
    return root;
}

RADIR_MANAGED_STRUCT(ControlSprites, kWidgetsNamespace, "ControlSprites")
{
    RADIR_FIELD(baseSprite);
    RADIR_FIELD(backgroundSprite);
    RADIR_FIELD(fieldSprite);
    RADIR_FIELD(handleSprite);
    RADIR_FIELD(tickSprite);
    RADIR_FIELD(arrowSprite);
    RADIR_FIELD(maskSprite);
}

RADIR_MANAGED_CLASS(ControlFactory, managed::Object, kWidgetsNamespace, "ControlFactory")
{
    // Abstract and sealed together mark a static class: scripts can neither create an instance nor
    // derive from it.
    builder.Abstract().Sealed();
    RADIR_METHOD(CreatePanel);
    RADIR_METHOD(CreateButton);
    RADIR_METHOD(CreateText);
    RADIR_METHOD(CreateImage);
    RADIR_METHOD(CreateRawImage);
    RADIR_METHOD(CreateSlider);
    RADIR_METHOD(CreateScrollbar);
    RADIR_METHOD(CreateToggle);
    RADIR_METHOD(CreateInputField);
    RADIR_METHOD(CreateDropdown);
    RADIR_METHOD(CreateScrollView);
    // The building steps from here on are private to scripts, which get whole controls; the C++
    // helpers above still call them directly.
    RADIR_METHOD(CreateRoot).Private();
    RADIR_METHOD(CreateChild).Private();
    RADIR_METHOD(AttachChild).Private();
    RADIR_METHOD(SetLayerRecursively).Private();
    RADIR_METHOD(ApplyTextColour).Private();
    RADIR_METHOD(ApplyTransitionColours).Private();
}
} // namespace RadirEngine::UI

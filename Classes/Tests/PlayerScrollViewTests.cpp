// A scroll view dragged by a touch script through the player: the finger goes through the host's
// touch table, the event system and the graphic raycaster; the frames read back show the content
// moving, pulled past its end against the rubber band, settling at the end after release, and
// clipped to the view throughout.
#include "Classes/Tests/PlayerRunTest.h"
#include "Runtime/Canvas/Canvas.h"
#include "Runtime/CoreServices/Callbacks/GlobalCallbacks.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/ObjectModel/Transform.h"
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/Widgets/Graphics/GraphicRaycaster.h"
#include "ScriptApi/Widgets/Graphics/Image.h"
#include "ScriptApi/Widgets/Masking/RectClipMask.h"
#include "ScriptApi/Widgets/Scrolling/ScrollRect.h"

#include <fstream>

namespace
{
using PlayerScrollView = PlayerRunTest;

// Canvas units are pixels, from the screen's middle. The view is 300 square at the middle; its
// content, 900 high, hangs from the view's top: red, green and blue thirds from the top.
constexpr float kView = 300.0f;
constexpr float kRed[3] = {255, 0, 0};
constexpr float kGreen[3] = {0, 255, 0};
constexpr float kBlue[3] = {0, 0, 255};
constexpr float kBlack[3] = {0, 0, 0};

RadirEngine::UI::Image* AddImage(
    Radir::GameObject& parent, const char* name, RadirEngine::Vector2 size, RadirEngine::Color colour)
{
    Radir::GameObject* element = CreateGameObject(name, "RectTransform", "CanvasRenderer", nullptr);
    element->GetTransform()->SetParent(parent.GetTransform());
    auto* image = static_cast<RadirEngine::UI::Image*>(
        AddScriptComponent(*element, managed::ClassOf<RadirEngine::UI::Image>()));
    if (image == nullptr)
        return nullptr;
    image->GetRectTransform()->set_sizeDelta(size);
    image->GetRectTransform()->set_anchoredPosition({0.0f, 0.0f});
    image->SetColor(colour);
    return image;
}

Radir::GameObject& ObjectOf(RadirEngine::Component* component)
{
    return *static_cast<Radir::GameObject*>(ScriptingObjectGetCachedPtr(component->get_gameObject()));
}

void AddScrollView()
{
    static bool added = false;
    if (added)
        return;
    added = true;
    Radir::GameObject* system = CreateGameObject("EventSystem", "Transform", nullptr);
    AddScriptComponent(*system, ScriptingClassFromName("", "RadirEngine.UI", "EventSystem"));
    AddScriptComponent(*system, ScriptingClassFromName("", "RadirEngine.UI", "StandaloneInputModule"));
    Radir::GameObject* canvas = CreateGameObjectHidden("Overlay", false, 0, "RectTransform", "Canvas", nullptr);
    static_cast<UI::Canvas*>(canvas->GetComponentExactClass(UI::Canvas::kClassID))->SetRenderMode(UI::Overlay);
    canvas->Activate();
    AddScriptComponent(*canvas, managed::ClassOf<RadirEngine::UI::GraphicRaycaster>());
    // A black backing where the content would show were it not clipped.
    AddImage(*canvas, "Backing", {kView + 200.0f, kView * 3.0f + 200.0f}, {0, 0, 0, 1});
    RadirEngine::UI::Image* viewImage = AddImage(*canvas, "Scroll View", {kView, kView}, {0.5f, 0.5f, 0.5f, 1});
    if (viewImage == nullptr)
        return;
    Radir::GameObject& view = ObjectOf(viewImage);
    AddScriptComponent(view, managed::ClassOf<RadirEngine::UI::RectClipMask>());
    Radir::GameObject* content = CreateGameObject("Content", "RectTransform", nullptr);
    content->GetTransform()->SetParent(view.GetTransform());
    auto* contentRect = static_cast<RadirEngine::RectTransform*>(GetManagedWrapper(content->GetTransform()));
    contentRect->set_anchorMin({0.5f, 1.0f});
    contentRect->set_anchorMax({0.5f, 1.0f});
    contentRect->set_pivot({0.5f, 1.0f});
    contentRect->set_sizeDelta({kView, kView * 3.0f});
    contentRect->set_anchoredPosition({0.0f, 0.0f});
    const RadirEngine::Color colours[3] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    for (int third = 0; third < 3; ++third)
    {
        RadirEngine::UI::Image* part = AddImage(*content, "Third", {kView, kView}, colours[third]);
        if (part != nullptr)
            part->GetRectTransform()->set_anchoredPosition({0.0f, kView * float(1 - third)});
    }
    auto* scroll = static_cast<RadirEngine::UI::ScrollRect*>(
        AddScriptComponent(view, managed::ClassOf<RadirEngine::UI::ScrollRect>()));
    if (scroll == nullptr)
        return;
    scroll->SetContent(contentRect);
    scroll->SetHorizontal(false);
}

[[maybe_unused]] const bool s_ScrollViewSetUp
    = RegisterPlayerSetUp("scroll view", [] { GetGlobalCallbacks().sceneLoadIntegrated.Register(&AddScrollView); });

// The pixel of the overlay point (0, y).
::testing::AssertionResult Shows(const ScenePixels& image, float y, const float (&colour)[3])
{
    return PixelAt(image, image.width / 2, image.height / 2 - 1 - int(y), colour);
}

// The finger starts near the view's bottom and goes up 760 pixels (380 points), 160 past where
// the content's bottom meets the view's; it holds still a while, lifts, and the content springs
// back to its end.
TEST_F(PlayerScrollView, ATouchDragMovesTheContentPastItsEndAndItSettlesClipped)
{
    BuildData(SampleDataOptions {});
    const std::string touches = m_Bundle + "/touches.txt";
    std::ofstream(touches) << "0.2 0 began 187 403\n0.3 0 moved 187 353\n0.4 0 moved 187 283\n"
                              "0.5 0 moved 187 203\n0.6 0 moved 187 123\n0.7 0 moved 187 43\n"
                              "0.8 0 moved 187 23\n1.0 0 stationary 187 23\n1.3 0 ended 187 23\n";
    const std::string shots = m_Bundle + "/shots-scroll";
    const ChildResult run = RunPlayerWithSetUp(
        "scroll view", {"--frames", "75", "--touches", touches, "--screenshot-every", "1", "--screenshot-dir", shots});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("cannot add a script"), std::string::npos) << run.output;

    // Per frame, one letter for the view's middle and one for just above its bottom edge.
    std::string middle;
    std::string bottom;
    int frames = 0;
    for (int frame = 1;; ++frame)
    {
        char name[32];
        std::snprintf(name, sizeof name, "/frame-%06d.png", frame);
        ScenePixels image;
        if (!DecodeScreenshot(shots + name, image))
            break;
        ++frames;
        auto letter = [&](float y) {
            return Shows(image, y, kRed) ? 'r' : Shows(image, y, kGreen) ? 'g' : Shows(image, y, kBlue) ? 'b' : '-';
        };
        middle += letter(0.0f);
        bottom += letter(-kView / 2 + 4.0f);
        // Outside the view only the backing shows, whatever the content's place.
        for (const float outside : {kView / 2 + 6.0f, -kView / 2 - 6.0f, -kView * 1.5f})
            EXPECT_TRUE(Shows(image, outside, kBlack)) << "frame " << frame << " at " << outside;
    }
    ASSERT_GE(frames, 75) << run.output;
    // Red first, then green, then blue for good.
    const size_t green = middle.find('g');
    const size_t blue = middle.find('b');
    ASSERT_NE(green, std::string::npos) << middle;
    ASSERT_NE(blue, std::string::npos) << middle;
    EXPECT_EQ(middle.substr(0, green).find_first_not_of('r'), std::string::npos) << middle;
    EXPECT_LT(green, blue) << middle;
    EXPECT_EQ(middle.substr(blue).find_first_not_of('b'), std::string::npos) << middle;
    // Pulled past its end the content's bottom rises into the view, showing its grey; it ends
    // back at the view's bottom.
    const size_t pulled = bottom.find('-', blue);
    EXPECT_NE(pulled, std::string::npos) << bottom;
    EXPECT_EQ(bottom.substr(bottom.size() - 10), std::string(10, 'b')) << bottom;
}
} // namespace

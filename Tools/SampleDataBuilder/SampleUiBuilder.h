#pragma once

#include "Runtime/CoreServices/Math/Vector2f.h"
#include "ScriptApi/Math/Color.h"
#include "Tools/SampleDataBuilder/LevelSceneWriter.h"

class Camera;
class Sprite;

namespace RadirEngine
{
struct MonoBehaviour;
struct CanvasGroup;
} // namespace RadirEngine
namespace RadirEngine::UI
{
struct Button;
struct Image;
struct Text;
} // namespace RadirEngine::UI

// Where a UI element sits in its parent: anchors and pivot as fractions of the parent's rect,
// the pivot's offset from the anchors and the size beyond the anchors' span, in canvas units.
struct SampleUiPlace
{
    Vector2f anchorMin {0.5f, 0.5f};
    Vector2f anchorMax {0.5f, 0.5f};
    Vector2f pivot {0.5f, 0.5f};
    Vector2f position {0.0f, 0.0f};
    Vector2f size {100.0f, 100.0f};

    // A box of `size` whose pivot sits at `position` from the anchor point (both given as
    // fractions of the parent).
    static SampleUiPlace At(Vector2f anchor, Vector2f position, Vector2f size);
    // Stretched over the parent.
    static SampleUiPlace Fill();
};

// Builds the UI of a game scene through a scene writer: the screen-space canvas with its scaler
// and raycaster, the event system with the touch module, images, labels in the default font
// and buttons whose click calls a script method stored with the scene. An element is stored
// active unless it is made with `active` false.
class SampleUiBuilder
{
public:
    // The canvas units: the landscape screen's pixels at the phone's 2 pixels a point.
    static constexpr float kReferenceWidth = 1334.0f;
    static constexpr float kReferenceHeight = 750.0f;
    // A camera-plane canvas's distance from its camera (in front of the scene at the origin).
    static constexpr float kCameraPlaneDistance = 5.0f;

    explicit SampleUiBuilder(LevelSceneWriter& writer)
        : m_Writer(writer)
    {
    }

    // An overlay canvas scaled with the screen's height to the reference size, with a graphic
    // raycaster, drawn over everything of `order` below it. With a camera the canvas lies on a
    // plane in front of that camera instead, so that the camera maps its elements to the view.
    Radir::GameObject* Canvas(const char* name, int16_t order = 0, ::Camera* camera = nullptr);
    // The event system with the touch input module, on an object of its own.
    Radir::GameObject* EventSystem();
    // The scene's main camera: orthographic, clearing to `background`; with `hears` it carries
    // the audio listener.
    ::Camera* ScreenCamera(const float (&background)[4], bool hears);

    // A rect transform alone (a group, a root for what is shown later).
    Radir::GameObject* Group(const char* name, Transform* parent, const SampleUiPlace& place, bool active = true);
    RadirEngine::UI::Image* Image(const char* name, Transform* parent, const SampleUiPlace& place,
        const RadirEngine::Color& colour, Sprite* sprite = nullptr, bool active = true);
    // A label in the default font, centred in its rect unless `alignment` says otherwise (0 upper
    // left .. 8 lower right, by rows).
    RadirEngine::UI::Text* Label(const char* name, Transform* parent, const SampleUiPlace& place, const char* text,
        int32_t fontSize, const RadirEngine::Color& colour, int32_t alignment = 4, bool active = true);
    // A button drawn as an image of `colour` whose click calls `method` (no argument) of
    // `target`; `target` must be stored before it (call this after making the target).
    RadirEngine::UI::Button* Button(const char* name, Transform* parent, const SampleUiPlace& place,
        const RadirEngine::Color& colour, RadirEngine::MonoBehaviour* target, const char* method,
        Sprite* sprite = nullptr);
    // The same on an image made before (stored before `target`, which refers to it: a reference
    // reads as null unless its object is stored first).
    RadirEngine::UI::Button* ButtonOn(
        RadirEngine::UI::Image* image, RadirEngine::MonoBehaviour* target, const char* method);
    // Adds a stored call of `method` (no argument) on `target` to the button's click.
    static void AddClickCall(RadirEngine::UI::Button& button, RadirEngine::MonoBehaviour* target, const char* method);
    // The same for a method of one int argument, called with `argument`.
    static void AddClickCall(
        RadirEngine::UI::Button& button, RadirEngine::MonoBehaviour* target, const char* method, int32_t argument);

    static Transform* TransformOf(Radir::GameObject* gameObject)
    {
        return gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    }
    static Radir::GameObject* ObjectOf(RadirEngine::MonoBehaviour* behaviour);
    // The colour of an RGBA table entry (the shared colour tables are float[4]).
    static RadirEngine::Color ColourOf(const float* rgba)
    {
        return {rgba[0], rgba[1], rgba[2], rgba[3]};
    }

private:
    Radir::GameObject* Element(const char* name, Transform* parent, const SampleUiPlace& place, bool active);

    LevelSceneWriter& m_Writer;
};

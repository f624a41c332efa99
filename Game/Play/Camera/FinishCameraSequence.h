#pragma once

#include "Game/Play/Motion/CameraTargetFollower.h"
#include "Game/Play/TimeControl.h"
#include "ScriptApi/Animation/AnimationCurve.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Events/EventAction.h"
#include "ScriptApi/Rendering/Camera.h"
#include "ScriptApi/Widgets/Graphics/Graphic.h"

#include <cstdint>

namespace Game
{
// The camera work once the finish is reached: over `duration` seconds of real time the curves
// drive a white overlay's alpha, the game's time scale, the camera's field of view and roll, and
// the finish line's scale; then the time scale returns to 1, the overlay turns opaque white and
// the callback runs. Unscaled time, so the slow motion does not stretch it.
struct FinishCameraSequence : RadirEngine::MonoBehaviour
{
    using Callback = RadirEngine::Events::EventAction<>;

    static constexpr float kDefaultDuration = 2.0f;
    // Where the camera sits against its target while the sequence runs.
    static constexpr RadirEngine::Vector3 kFinishOffset {-0.3f, 0.0f, -1.3f};

    RadirEngine::UI::Graphic* overlay;
    RadirEngine::GameObject* overlayRoot;
    RadirEngine::AnimationCurve* timeScaleCurve;
    RadirEngine::AnimationCurve* alphaCurve;
    RadirEngine::AnimationCurve* fovCurve;
    RadirEngine::AnimationCurve* scaleCurve;
    RadirEngine::AnimationCurve* rollCurve;
    float duration;
    RadirEngine::Camera* camera;
    CameraTargetFollower* follower;
    RadirEngine::Transform* finishTransform;
    TimeControl* timeControl;
    // The running sequence's state.
    float elapsed;
    float baseFieldOfView;
    RadirEngine::Vector3 baseScale;
    float progress;

    void Construct();
    void Play(Callback* onDone);

    void Awake();
    void Start();

    // The sequence's steps.
    void Begin();
    void Apply();
    void Finish(Callback* onDone);
};
RADIR_MANAGED_TYPE(FinishCameraSequence);

// One run: Begin, then Apply and a wait for the frame's end while time remains, then Finish.
struct FinishSequenceRun : managed::Object
{
    FinishCameraSequence* owner;
    FinishCameraSequence::Callback* onDone;
    int32_t step;

    bool MoveNext();
    managed::Object* get_Current();
    void Reset();
};
RADIR_MANAGED_TYPE(FinishSequenceRun);
} // namespace Game

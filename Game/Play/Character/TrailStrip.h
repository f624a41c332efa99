#pragma once

#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Math/Color32.h"
#include "ScriptApi/Rendering/Gradient.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/Mesh.h"

#include <cstdint>

namespace Game
{
// One point of a trail strip: its life left, its life before the last step, its alpha factor, and
// where its two edges lie (position ± side × half the width).
struct TrailPoint
{
    float life;
    float prevLife;
    float intensity;
    bool expired;
    bool active;
    RadirEngine::Vector3 position;
    RadirEngine::Vector3 side;
};
RADIR_MANAGED_TYPE(TrailPoint);

// A ribbon behind a moving object: a ring of points emitted at a fixed interval while it moves,
// each living a fixed time, joined into quads that widen and fade with age. The strip is a hidden
// object of its own whose mesh is rewritten every frame. On the fixed step the simulation runs on
// physics time and the drawing blends each point's last two lives by the interpolation factor.
//
//   point i: vertices 2i (position + side·w/2) and 2i+1 (position − side·w/2);
//   quad i joins the pair of i to the pair of (i + 1) mod n, so it stays while its far end lives.
struct TrailStrip : RadirEngine::MonoBehaviour
{
    static constexpr const char* kStripName = "Trail strip";
    // Steps after a reset that only follow the target; the head is drawn from the frame after.
    static constexpr int32_t kQuietSteps = 3;
    static constexpr float kMinMove = 0.001f;

    RadirEngine::Transform* target;
    bool fixedStepMode;
    int32_t pointCount;
    float startWidth;
    float endWidth;
    float lifetime;
    float emitInterval;
    float speedSmoothing;
    float intensityPerSpeed;
    float minSpeed;
    RadirEngine::Vector3 boundsSize;
    RadirEngine::Gradient* gradient;
    RadirEngine::Material* material;
    managed::String* sortingLayerName;
    int32_t sortingOrder;
    RadirEngine::Mesh* mesh;
    RadirEngine::Vector3 lastPosition;
    float smoothedSpeed;
    int32_t head;
    managed::ArrayOf<TrailPoint>* points;
    managed::ArrayOf<RadirEngine::Vector3>* vertices;
    managed::ArrayOf<int32_t>* triangles;
    managed::ArrayOf<RadirEngine::Color32>* colours;
    managed::ArrayOf<RadirEngine::Vector2>* uvs;
    int32_t framesSinceReset;
    float emitTimer;
    RadirEngine::GameObject* stripObject;
    bool trianglesDirty;

    void Construct();
    void Reset();
    // One simulation step of dt seconds: follow the target, emit, age and retire points.
    void Step(float dt);
    // The late frame's placement of the head and (on the fixed step) of the ageing points, at
    // interpolation factor f between their last two lives; true once the head is drawn.
    bool Place(float f);

    void Awake();
    void Start();
    void OnEnable();
    void OnDisable();
    void OnDestroy();
    void FixedUpdate();
    void Update();
    void LateUpdate();

private:
    RadirEngine::Vector3 TargetPosition();
    void AddPoint(RadirEngine::Vector3 position, RadirEngine::Vector3 side);
    RadirEngine::Color GradientAt(float time);
    // Colours and edges of point i at the given age and width; the gradient is read at `colourAt`.
    void Draw(int32_t i, float colourAt, float width);
    void DrawAtAge(int32_t i, float age);
    void Upload();
};
RADIR_MANAGED_TYPE(TrailStrip);
} // namespace Game

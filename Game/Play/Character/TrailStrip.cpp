/*
 * Builds a ribbon mesh behind a target from a fixed ring of points, where the head follows the
 * target and older points stay put, widen and age. Step, run from FixedUpdate or Update according
 * to fixedStepMode, measures movement, adds points and retires expired ones. LateUpdate then calls
 * Place, which writes this frame's vertices and colours, and Upload, which sends them to the mesh.
 * Point i owns vertices 2i and 2i + 1 and the six indices from 6i, which join it to the next point
 * in the ring.
 */
#include "Game/Play/Character/TrailStrip.h"

#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"
#include "Game/Play/TimeControl.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Math/Mathf.h"
#include "ScriptApi/Rendering/MeshFilter.h"
#include "ScriptApi/Rendering/MeshRenderer.h"

#include <algorithm>
#include <cmath>

namespace Game
{
using RadirEngine::Color;
using RadirEngine::Color32;
using RadirEngine::Mathf;
using RadirEngine::Vector2;
using RadirEngine::Vector3;

void TrailStrip::Construct()
{
    fixedStepMode = true;
    pointCount = 30;
    startWidth = 0.1f;
    endWidth = 0.5f;
    lifetime = 0.7f;
    emitInterval = 0.05f;
    speedSmoothing = 3.0f;
    intensityPerSpeed = 0.1f;
    minSpeed = 0.1f;
    boundsSize = Vector3 {5.0f, 5.0f, 5.0f};
}

void TrailStrip::Awake()
{
    // The strip is a separate root object, not a child, because its vertices are world positions
    // and a moving parent would shift them again.
    stripObject = managed::New<RadirEngine::GameObject>(
        &RadirEngine::GameObject::ConstructNamed, managed::String::NewFromUTF8(kStripName));
    stripObject->set_layer(get_gameObject()->get_layer());
    // An object with these flags outlives a scene change, which is why OnDestroy has to remove it.
    stripObject->set_hideFlags(RadirEngine::HideFlags::HideAndDontSave);
    auto* filter = stripObject->AddComponent<RadirEngine::MeshFilter>();
    auto* renderer = stripObject->AddComponent<RadirEngine::MeshRenderer>();
    if (SceneSetup::IsLive(renderer))
    {
        renderer->set_sharedMaterial(material);
        renderer->set_shadowCastingMode(RadirEngine::ShadowCastingMode::Off);
        renderer->set_receiveShadows(false);
        if (sortingLayerName != nullptr)
            renderer->set_sortingLayerName(sortingLayerName);
        renderer->set_sortingOrder(sortingOrder);
    }
    if (!SceneSetup::IsLive(target))
        target = get_transform();

    // A ring needs two points: fewer would leave a quad no far end (and the ring no modulus).
    const int32_t n = std::max(pointCount, 2);
    // Written back because the ring arithmetic uses pointCount. It must not change after this, or
    // the indices would no longer fit the arrays.
    pointCount = n;
    points = managed::ArrayOf<TrailPoint>::New(n);
    vertices = managed::ArrayOf<Vector3>::New(2 * n);
    colours = managed::ArrayOf<Color32>::New(2 * n);
    uvs = managed::ArrayOf<Vector2>::New(2 * n);
    triangles = managed::ArrayOf<int32_t>::New(6 * n);
    for (int32_t i = 0; i < 2 * n; ++i)
        uvs->Data()[i] = i % 2 == 0 ? Vector2 {0.0f, 0.0f} : Vector2 {1.0f, 1.0f};

    mesh = managed::New<RadirEngine::Mesh>();
    if (SceneSetup::IsLive(filter))
        filter->set_mesh(mesh);
    // Vertices go in before triangles, since the indices have to refer to existing vertices. The
    // UVs never change and are sent only here.
    mesh->set_vertices(vertices);
    mesh->set_triangles(triangles);
    mesh->set_colors32(colours);
    mesh->set_uv(uvs);
}

void TrailStrip::Start()
{
    emitTimer = emitInterval;
}

void TrailStrip::OnEnable()
{
    if (SceneSetup::IsLive(stripObject))
        stripObject->SetActive(true);
    // Starting over keeps the strip from joining the place where it was disabled to the present
    // one.
    Reset();
}

void TrailStrip::OnDisable()
{
    // The strip is its own object and would stay visible if only this component were disabled.
    if (SceneSetup::IsLive(stripObject))
        stripObject->SetActive(false);
}

void TrailStrip::OnDestroy()
{
    if (SceneSetup::IsLive(stripObject))
        RadirEngine::Object::DestroyNow(stripObject);
}

RadirEngine::Vector3 TrailStrip::TargetPosition()
{
    // Falls back to this object if the target is destroyed after Awake.
    RadirEngine::Transform* followed = SceneSetup::IsLive(target) ? target : get_transform();
    return followed->get_position();
}

void TrailStrip::Reset()
{
    // The arrays exist only after Awake, so an earlier call has nothing to clear.
    if (points == nullptr)
        return;
    std::fill_n(triangles->Data(), triangles->GetLength(), 0);
    // Uploaded at the next frame's end: else the mesh would go on drawing the old strip (a
    // respawn's quad across the move) until the first point after the quiet steps.
    trianglesDirty = true;
    TrailPoint* point = points->Data();
    for (int64_t i = 0; i < points->GetLength(); ++i)
        point[i].life = point[i].prevLife = 0.0f;
    point[0].active = true;
    point[0].expired = false;
    point[0].life = point[0].prevLife = lifetime;
    lastPosition = TargetPosition();
    head = 0;
    framesSinceReset = 0;
}

void TrailStrip::AddPoint(Vector3 position, Vector3 side)
{
    TrailPoint* point = points->Data();
    point[head].position = position;
    point[head].side = side;
    const int32_t e = head;
    head = (head + 1) % pointCount;
    point[head].life = point[head].prevLife = lifetime;
    point[head].active = true;
    point[head].expired = false;
    const int32_t n2 = 2 * pointCount;
    int32_t* quad = triangles->Data() + 6 * e;
    quad[0] = 2 * e;
    quad[1] = 2 * e + 1;
    // The modulus closes the ring: with 30 points, the quad of point 29 uses vertices 58, 59 and
    // 1, then 58, 1 and 0.
    quad[2] = (2 * e + 3) % n2;
    quad[3] = 2 * e;
    quad[4] = (2 * e + 3) % n2;
    quad[5] = (2 * e + 2) % n2;
}

Color TrailStrip::GradientAt(float time)
{
    return gradient != nullptr ? gradient->Evaluate(time) : Color::OpaqueWhite();
}

void TrailStrip::Draw(int32_t i, float colourAt, float width)
{
    TrailPoint& point = points->Data()[i];
    Color c = GradientAt(colourAt);
    c.a *= point.intensity;
    const Color32 colour = Color32::FromColor(c);
    colours->Data()[2 * i] = colour;
    colours->Data()[2 * i + 1] = colour;
    // The side vector has length 1, so half the width on either side gives the full width.
    const Vector3 half = Vector3::op_Multiply(point.side, width * 0.5f);
    vertices->Data()[2 * i] = Vector3::op_Addition(point.position, half);
    vertices->Data()[2 * i + 1] = Vector3::op_Subtraction(point.position, half);
}

void TrailStrip::DrawAtAge(int32_t i, float age)
{
    // Age runs from 0 when new to 1 when expired, so the default width at age 0.5 is 0.3. The head
    // takes gradient time 1 whatever its age.
    Draw(i, i == head ? 1.0f : age, startWidth + (endWidth - startWidth) * age);
}

void TrailStrip::Step(float dt)
{
    if (points == nullptr)
        return;
    const Vector3 position = TargetPosition();
    // Place counts these quiet frames. Until they have passed only the position is tracked, so a
    // jump of the target in that time adds no points and no speed.
    if (framesSinceReset < kQuietSteps)
    {
        lastPosition = position;
        return;
    }
    TrailPoint* point = points->Data();
    const float dx = position.x - lastPosition.x;
    const float dy = position.y - lastPosition.y;
    const float dist = std::sqrt(dx * dx + dy * dy);
    // The threshold also keeps the divisions by dist below away from zero.
    if (dist > kMinMove)
    {
        // Closes part of the gap to the measured speed: 3 * 0.02 = 0.06 of it per step of 0.02
        // seconds.
        smoothedSpeed += (dist / dt - smoothedSpeed) * (speedSmoothing * dt);
        // The direction of travel turned a quarter clockwise: moving right gives (0, -1).
        const Vector3 side {dy / dist, -dx / dist, 0.0f};
        // The timer runs only while the target moves, so standing still adds no points.
        emitTimer -= dt;
        if (emitTimer < 0.0f)
        {
            emitTimer = emitInterval;
            AddPoint(position, side);
            trianglesDirty = true;
        }
        // AddPoint may have advanced head, so these lines fill the new head when one was just
        // opened.
        point[head].side = side;
        point[head].position = position;
        // With the defaults a speed of 5.1 gives 0.5, and full intensity starts at 10.1.
        point[head].intensity = Mathf::ClampUnit(intensityPerSpeed * (smoothedSpeed - minSpeed));
    }
    for (int32_t i = 0; i < pointCount; ++i)
    {
        if (!point[i].active)
            continue;
        const bool hadLife = point[i].life > 0.0f;
        // Keeps the life before this step so that Place can blend between the two.
        point[i].prevLife = point[i].life;
        if (hadLife)
        {
            point[i].life -= dt;
            if (point[i].life <= 0.0f)
            {
                point[i].life = 0.0f;
                point[i].expired = true;
            }
        }
        if (!fixedStepMode && hadLife)
            DrawAtAge(i, 1.0f - point[i].life / lifetime);
    }
    // A separate pass, so that each point sees its neighbour's expiry from the same step.
    for (int32_t k = 0; k < pointCount; ++k)
    {
        const TrailPoint& next = point[(k + 1) % pointCount];
        // Quad k also reaches point k + 1, so an expired point is kept until the next one has
        // expired or is inactive.
        if (!point[k].active || !point[k].expired || (next.active && !next.expired))
            continue;
        point[k].active = false;
        point[k].expired = false;
        // Six equal indices make both triangles degenerate, so they cover no area.
        std::fill_n(triangles->Data() + 6 * k, 6, 0);
    }
    lastPosition = position;
}

bool TrailStrip::Place(float f)
{
    // Counts rendered frames, not fixed steps, and draws nothing during the quiet ones.
    if (points == nullptr || ++framesSinceReset <= kQuietSteps)
        return false;
    TrailPoint* point = points->Data();
    // Refreshed every frame, so the ribbon's front stays on the target between fixed steps.
    point[head].position = TargetPosition();
    Draw(head, 1.0f, startWidth);
    // In per-frame mode Step has already drawn the other points.
    if (!fixedStepMode)
        return true;
    for (int32_t i = 0; i < pointCount; ++i)
    {
        if (i == head || !point[i].active || point[i].expired)
            continue;
        // Blends the last two steps: prevLife 0.37, life 0.35 and f 0.5 give 0.36, an age of about
        // 0.49 for a lifetime of 0.7.
        const float l = point[i].prevLife + (point[i].life - point[i].prevLife) * f;
        DrawAtAge(i, Mathf::ClampUnit(1.0f - l / lifetime));
    }
    return true;
}

void TrailStrip::Upload()
{
    if (!SceneSetup::IsLive(mesh))
        return;
    mesh->set_vertices(vertices);
    mesh->set_colors32(colours);
    // Setting triangles also recalculates the mesh bounds; on other frames a box of boundsSize
    // around the target is set, because new vertices alone would leave the old bounds in place.
    if (trianglesDirty)
        mesh->set_triangles(triangles);
    else
    {
        RadirEngine::Bounds bounds;
        bounds.Construct(TargetPosition(), boundsSize);
        mesh->SetBounds(bounds);
    }
    trianglesDirty = false;
}

void TrailStrip::FixedUpdate()
{
    if (fixedStepMode)
        Step(RadirEngine::Time::get_fixedDeltaTime());
}

void TrailStrip::Update()
{
    if (!fixedStepMode)
        Step(RadirEngine::Time::get_deltaTime());
}

void TrailStrip::LateUpdate()
{
    TimeControl* time = fixedStepMode ? TimeControl::get_Instance() : nullptr;
    // A factor of 1 shows the state of the latest step, which is used in per-frame mode or when
    // there is no live TimeControl.
    Place(SceneSetup::IsLive(time) ? time->InterpolationFactor() : 1.0f);
    Upload();
}

RADIR_MANAGED_STRUCT(TrailPoint, kGameNamespace, "TrailPoint")
{
    builder.SequentialLayout();
    RADIR_FIELD(life);
    RADIR_FIELD(prevLife);
    RADIR_FIELD(intensity);
    RADIR_FIELD(expired);
    RADIR_FIELD(active);
    RADIR_FIELD(position);
    RADIR_FIELD(side);
}

RADIR_MANAGED_CLASS(TrailStrip, RadirEngine::MonoBehaviour, kGameNamespace, "TrailStrip")
{
    RADIR_FIELD(target);
    RADIR_FIELD(fixedStepMode);
    RADIR_FIELD(pointCount);
    RADIR_FIELD(startWidth);
    RADIR_FIELD(endWidth);
    RADIR_FIELD(lifetime);
    RADIR_FIELD(emitInterval);
    RADIR_FIELD(speedSmoothing);
    RADIR_FIELD(intensityPerSpeed);
    RADIR_FIELD(minSpeed);
    RADIR_FIELD(boundsSize);
    RADIR_FIELD(gradient);
    RADIR_FIELD(material);
    RADIR_FIELD(sortingLayerName);
    RADIR_FIELD(sortingOrder);
    // The fields from here on are working state, built in Awake or updated as the strip runs.
    RADIR_FIELD(mesh).Private();
    RADIR_FIELD(lastPosition).Private();
    RADIR_FIELD(smoothedSpeed).Private();
    RADIR_FIELD(head).Private();
    RADIR_FIELD(points).Private();
    RADIR_FIELD(vertices).Private();
    RADIR_FIELD(triangles).Private();
    RADIR_FIELD(colours).Private();
    RADIR_FIELD(uvs).Private();
    RADIR_FIELD(framesSinceReset).Private();
    RADIR_FIELD(emitTimer).Private();
    RADIR_FIELD(stripObject).Private();
    RADIR_FIELD(trianglesDirty).Private();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(Reset);
    RADIR_METHOD(Step);
    RADIR_METHOD(Place);
    RADIR_METHOD(Awake).Private();
    RADIR_METHOD(Start).Private();
    RADIR_METHOD(OnEnable).Private();
    RADIR_METHOD(OnDisable).Private();
    RADIR_METHOD(OnDestroy).Private();
    RADIR_METHOD(FixedUpdate).Private();
    RADIR_METHOD(Update).Private();
    RADIR_METHOD(LateUpdate).Private();
}
} // namespace Game

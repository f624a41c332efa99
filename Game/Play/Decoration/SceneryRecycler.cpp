/*
 * Fills a band along x with random props in Start, then keeps it filled as the target moves. Each
 * Update first switches off props beyond the margin and measures the extent of the rest, then
 * places at most one prop at an end that falls short. SpawnAt prefers a switched-off prop to a new
 * copy, so the list doubles as the pool. Place gives new and reused props fresh jitter from the
 * base scale and angles recorded by Spawn.
 */
#include "Game/Play/Decoration/SceneryRecycler.h"

#include "Game/GameNames.h"
#include "Game/Play/Decoration/SpawnedIndex.h"
#include "Game/Play/SceneSetup.h"
#include "ScriptApi/Logging/ScriptLog.h"
#include "ScriptApi/Math/Random.h"

#include <limits>

namespace Game
{
using RadirEngine::Random;
using RadirEngine::Vector3;

namespace
{
// The width is the full spread: 4 gives offsets from -2 to 2.
float Jitter(float width)
{
    return Random::Range(-width * 0.5f, width * 0.5f);
}

// A spread of 2 gives factors from 0.5 to 2, and 1 leaves the size unchanged, which is why
// Construct sets the scale jitter to ones.
float ScaleFactor(float spread)
{
    return Random::Range(1.0f / spread, spread);
}
} // namespace

void SceneryRecycler::Construct()
{
    startX = 10.0f;
    range = 40.0f;
    spacing = 5.0f;
    scaleJitter = Vector3::OneVector();
}

float SceneryRecycler::Centre()
{
    return SceneSetup::Present(target)->get_position().x + aheadOffset;
}

// A spacing of zero or less would never leave the band: nothing is placed then.
void SceneryRecycler::Start()
{
    // Created before the early return below, and before the first Spawn, which writes to both
    // dictionaries.
    props = managed::List<Transform*>::New();
    baseScales = managed::Dictionary<Transform*, Vector3>::New();
    baseAngles = managed::Dictionary<Transform*, Vector3>::New();
    const float c = Centre();
    if (spacing <= 0.0f || PrefabCount() == 0)
        return;
    for (float x = startX; c + range > x; x += spacing)
    {
        Transform* prop = Spawn(Random::RangeInt(0, PrefabCount()), x);
        if (prop == nullptr)
            continue;
        props->Add(prop);
        maxX = prop->get_position().x;
        // Stepping on from the jittered x measures the next gap from where this prop really
        // stands.
        x = maxX;
    }
}

void SceneryRecycler::Update()
{
    if (props == nullptr || PrefabCount() == 0 || spacing <= 0.0f)
        return;
    const float c = Centre();
    // Both ends are measured anew each frame, starting from opposite extremes so that the first
    // prop in the band sets both.
    maxX = std::numeric_limits<float>::lowest();
    minX = std::numeric_limits<float>::max();
    // Wide enough for a prop just placed: with range 40, spacing 5 and x jitter 2, one placed
    // ahead lands below c + 46, which is the margin, so it isn't switched off at once.
    const float margin = range + spacing + positionJitter.x * 0.5f;
    bool anyInBand = false;
    for (int32_t i = 0; i < props->get_Count(); ++i)
    {
        Transform* prop = props->get_Item(i);
        // Destroyed props stay in the list and are passed over.
        if (!SceneSetup::IsLive(prop))
            continue;
        RadirEngine::GameObject* propObject = prop->get_gameObject();
        if (!propObject->get_activeSelf())
            continue;
        const float x = prop->get_position().x;
        if (x > c + margin || x < c - margin)
        {
            propObject->SetActive(false);
            continue;
        }
        anyInBand = true;
        maxX = std::max(maxX, x);
        minX = std::min(minX, x);
    }
    // With nothing left in the band (the runner jumped far, or every prop was taken) there is no
    // x to continue from: the band starts again at the runner.
    if (!anyInBand)
    {
        SpawnAt(c);
        maxX = c;
        return;
    }
    // Ahead comes first; the back is filled only in a frame when the front already reaches. With c
    // 0, range 40, spacing 5 and maxX 38, the new prop goes to 43.
    if (maxX < c + range)
    {
        SpawnAt(maxX + spacing);
        maxX += spacing;
    }
    else if (minX > c - range)
    {
        SpawnAt(minX - spacing);
        minX -= spacing;
    }
}

// The first inactive prop is reused whatever its prefab; a random prefab is drawn only when none
// is free.
void SceneryRecycler::SpawnAt(float x)
{
    for (int32_t i = 0; i < props->get_Count(); ++i)
    {
        Transform* prop = props->get_Item(i);
        if (SceneSetup::IsLive(prop) && !prop->get_gameObject()->get_activeSelf())
        {
            prop->get_gameObject()->SetActive(true);
            Place(prop, x);
            return;
        }
    }
    if (Transform* made = Spawn(Random::RangeInt(0, PrefabCount()), x))
        props->Add(made);
}

SceneryRecycler::Transform* SceneryRecycler::Spawn(int32_t index, float x)
{
    if (index < 0 || index >= PrefabCount() || !SceneSetup::IsLive((*prefabs)[index]))
    {
        RadirEngine::ScriptLog::Warning(managed::String::NewFromUTF8(kBadIndexWarning), this);
        return nullptr;
    }
    auto* made = RadirEngine::Object::Instantiate((*prefabs)[index]);
    Transform* prop = made->get_transform();
    // Recorded before Place changes them, so repeated reuse never multiplies one jitter by
    // another.
    baseScales->set_Item(prop, prop->get_localScale());
    baseAngles->set_Item(prop, prop->get_localEulerAngles());
    Place(prop, x);
    if (auto* spawned = made->GetComponent<SpawnedIndex>())
        spawned->index = index;
    return prop;
}

void SceneryRecycler::Place(Transform* prop, float x)
{
    const Vector3 own = get_transform()->get_position();
    prop->set_position(
        {x + Jitter(positionJitter.x), own.y + Jitter(positionJitter.y), own.z + Jitter(positionJitter.z)});
    Vector3 scale {1.0f, 1.0f, 1.0f};
    baseScales->TryGetValue(prop, scale);
    prop->set_localScale(Vector3::ComponentProduct(
        scale, {ScaleFactor(scaleJitter.x), ScaleFactor(scaleJitter.y), ScaleFactor(scaleJitter.z)}));
    Vector3 angles = Vector3::ZeroVector();
    baseAngles->TryGetValue(prop, angles);
    prop->set_localEulerAngles(
        Vector3::op_Addition(angles, {Jitter(rotationJitter.x), Jitter(rotationJitter.y), Jitter(rotationJitter.z)}));
    // Keeps the world position just set while parenting.
    prop->SetParent(get_transform(), true);
}

RADIR_MANAGED_CLASS(SceneryRecycler, RadirEngine::MonoBehaviour, kGameNamespace, "SceneryRecycler")
{
    RADIR_FIELD(target);
    RADIR_FIELD(aheadOffset);
    RADIR_FIELD(startX);
    RADIR_FIELD(range);
    RADIR_FIELD(spacing);
    RADIR_FIELD(prefabs);
    RADIR_FIELD(positionJitter);
    RADIR_FIELD(scaleJitter);
    RADIR_FIELD(rotationJitter);
    RADIR_FIELD(props).Private();
    RADIR_FIELD(baseScales).Private();
    RADIR_FIELD(baseAngles).Private();
    RADIR_FIELD(maxX).Private();
    RADIR_FIELD(minX).Private();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(Start).Private();
    RADIR_METHOD(Update).Private();
    RADIR_METHOD(Spawn);
    RADIR_METHOD(SpawnAt);
    RADIR_METHOD(Place);
}
} // namespace Game

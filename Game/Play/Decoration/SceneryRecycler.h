#pragma once

#include "Platform/ScriptingRuntime/Array.h"
#include "Platform/ScriptingRuntime/ClassLibrary/Dictionary.h"
#include "Platform/ScriptingRuntime/ClassLibrary/List.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Core/Transform.h"

#include <cstdint>

namespace Game
{
// Keeps random props alive in a band of `range` either side of the runner along x, `spacing`
// apart, re-using props that fall out of the band. At most one prop is placed per frame.
//
//   c - range - spacing    c - range          c          c + range    c + range + spacing
//        |  deactivate   |    fill behind    runner    fill ahead   |   deactivate   |
struct SceneryRecycler : RadirEngine::MonoBehaviour
{
    using Transform = RadirEngine::Transform;
    using Vector3 = RadirEngine::Vector3;
    static constexpr const char* kBadIndexWarning = "SceneryRecycler: no prop prefab at that index.";

    Transform* target;
    float aheadOffset;
    float startX;
    float range;
    float spacing;
    managed::ArrayOf<RadirEngine::GameObject*>* prefabs;
    Vector3 positionJitter;
    Vector3 scaleJitter;
    Vector3 rotationJitter;
    managed::List<Transform*>* props;
    managed::Dictionary<Transform*, Vector3>* baseScales;
    managed::Dictionary<Transform*, Vector3>* baseAngles;
    float maxX;
    float minX;

    void Construct();
    void Start();
    void Update();

    // A new prop of the prefab at x; null (and a warning) for an index outside `prefabs`.
    Transform* Spawn(int32_t index, float x);
    void SpawnAt(float x);
    void Place(Transform* prop, float x);

private:
    float Centre();
    int32_t PrefabCount() const { return prefabs != nullptr ? static_cast<int32_t>(prefabs->GetLength()) : 0; }
};
RADIR_MANAGED_TYPE(SceneryRecycler);
} // namespace Game

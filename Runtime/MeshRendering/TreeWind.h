#pragma once

#include "Runtime/CoreServices/Math/Geometry/AABB.h"
#include "Runtime/CoreServices/Math/Vector3f.h"
#include "Runtime/CoreServices/Math/Vector4f.h"
#include "Runtime/CoreServices/Math/XorShiftRandom.h"
#include "Runtime/CoreServices/Utilities/MemoryPool.h"

#include <cstdint>
#include <vector>

// Response curves of a tree's wind, each sampled by the effective wind strength.
enum TreeWindCurve : int
{
    kTreeWindCurveGlobal,
    kTreeWindCurveBranch1,
    kTreeWindCurveBranch2,
    kTreeWindCurveBranchTwitch,
    kTreeWindCurveBranchWhip,
    kTreeWindCurveTurbulence,
    kTreeWindCurveLeaf1,
    kTreeWindCurveLeaf2,
    kTreeWindCurveFrondRipple,
    kTreeWindCurveAnimation,
    kTreeWindCurveCount
};

// The wind vectors a tree's material receives, in the order of their property names.
enum TreeWindOutput : int
{
    kTreeWindVector,
    kTreeWindGlobal,
    kTreeWindBranch,
    kTreeWindBranchTwitch,
    kTreeWindBranchWhip,
    kTreeWindBranchAnchor,
    kTreeWindBranchAdherences,
    kTreeWindTurbulences,
    kTreeWindLeaf1Ripple,
    kTreeWindLeaf1Tumble,
    kTreeWindLeaf1Twitch,
    kTreeWindLeaf2Ripple,
    kTreeWindLeaf2Tumble,
    kTreeWindLeaf2Twitch,
    kTreeWindFrondRipple,
    kTreeWindAnimation,
    kTreeWindOutputCount
};

constexpr int kTreeWindCurveSamples = 10;

// A tree asset's wind parameters: scalars and response curves.
struct TreeWindParameters
{
    float globalScale = 1.0f; // how far the whole tree leans and drifts
    float gustFrequency = 0.0f; // chance of a gust per second, in percent
    float gustStrengthMin = 0.0f;
    float gustStrengthMax = 0.0f;
    float gustDurationMin = 0.0f;
    float gustDurationMax = 0.0f;
    float gustRiseScalar = 1.0f;
    float gustFallScalar = 1.0f;
    Vector3f anchorOffset;
    float globalAdherence = 0.0f;
    float branchAdherence = 0.0f;
    float leaf1TwitchFrequency = 0.0f;
    float leaf2TwitchFrequency = 0.0f;
    float frondRipplePeriod = 0.0f;
    float curves[kTreeWindCurveCount][kTreeWindCurveSamples] = {};
};

// A curve's value at effective wind w: samples floor(9w) and the next, weighted by the fraction.
float SampleTreeWindCurve(const float (&samples)[kTreeWindCurveSamples], float w);

// One tree's wind: follows changes of wind direction and strength smoothly over its response
// times, adds random gusts and fills the material's wind vectors. Main thread only.
class TreeWind
{
public:
    TreeWind() = default;

    // A new direction or strength starts a transition at the last advance time.
    void SetDirectionAndStrength(const Vector3f& direction, float strength);
    void Advance(bool enabled, double time);
    void SetTime(double time) { m_LastTime = time; }

    float strengthResponseTime = 1.0f;
    float directionResponseTime = 1.0f;
    float upwardBias = 0.0f;
    float windVectorScale = 1.0f;
    TreeWindParameters parameters;
    bool scaleBranchByGlobal = false;
    bool scaleLeavesByGlobal = false;
    bool gustingEnabled = true;

    float GetStrength() const { return m_Strength; }
    const Vector3f& GetDirection() const { return m_Direction; }
    const Vector3f& GetTargetDirection() const { return m_DirectionTarget; }
    float GetTargetStrength() const { return m_StrengthTarget; }
    float GetGust() const { return m_Gust; }
    double GetLastTime() const { return m_LastTime; }
    // The running transitions, start and end.
    double GetDirectionTransitionStart() const { return m_DirectionStartTime; }
    double GetDirectionTransitionEnd() const { return m_DirectionEndTime; }
    double GetStrengthTransitionStart() const { return m_StrengthStartTime; }
    double GetStrengthTransitionEnd() const { return m_StrengthEndTime; }

    const Vector4f& GetOutput(TreeWindOutput output) const { return m_Outputs[output]; }
    float GetEnabledOutput() const { return m_EnabledOutput; }

private:
    void UpdateGust(double time, float dt);
    void FillOutputs(float w);
    void SetRestOutputs();

    float m_Strength = 0.0f;
    Vector3f m_Direction {1.0f, 0.0f, 0.0f};
    double m_LastTime = -1.0;
    float m_Gust = 0.0f;

    float m_GustTarget = 0.0f;
    double m_GustStartTime = 0.0;
    float m_GustStartValue = 0.0f;
    double m_GustRiseEnd = 0.0;
    double m_GustFallStart = 0.0;
    double m_GustEnd = 0.0;

    double m_StrengthStartTime = 0.0;
    double m_StrengthEndTime = 0.0;
    float m_StrengthStart = 0.0f;
    float m_StrengthTarget = 0.0f;

    double m_DirectionStartTime = 0.0;
    double m_DirectionEndTime = 0.0;
    Vector3f m_DirectionStart {1.0f, 0.0f, 0.0f};
    Vector3f m_DirectionMidway {1.0f, 0.0f, 0.0f};
    Vector3f m_DirectionTarget {1.0f, 0.0f, 0.0f};

    float m_GlobalOffset[2] = {};
    float m_Phases[kTreeWindCurveCount] = {};
    float m_PhaseRates[kTreeWindCurveCount] = {};

    Vector4f m_Outputs[kTreeWindOutputCount] = {};
    float m_EnabledOutput = 0.0f;
};

// The wind of the scene's zones of one mode at a query: spherical zones blow outward from their
// position toward the query point raised by a quarter of the bounds' height, within their radius;
// directional zones along their forward axis. Each contributes its direction times its strength.
Vector3f ComputeWindAt(const AABB& bounds, int mode);

// Advances every tree's wind once per frame from the scene's wind zones.
class TreeWindManager
{
public:
    static constexpr int kLocalWindBlockSize = 1904;

    TreeWindManager();
    ~TreeWindManager();
    TreeWindManager(const TreeWindManager&) = delete;
    TreeWindManager& operator=(const TreeWindManager&) = delete;

    void Advance(double time);

    // A tree asset's wind, advanced while flagged (the flag clears on each advance).
    void AddAssetWind(TreeWind& wind);
    void RemoveAssetWind(TreeWind& wind);
    // A tree instance's own copy of its asset's wind, which also feels the spherical zones
    // around its bounds.
    TreeWind* AddLocalWind(const TreeWind& asset, const AABB& worldBounds);
    void RemoveLocalWind(TreeWind* wind);
    void RequestUpdate(TreeWind& wind);

    // The directional zones' wind at the origin, as last computed, and when.
    const Vector3f& GetGlobalWind() const { return m_GlobalWind; }
    double GetLastAdvance() const { return m_LastAdvance; }

private:
    struct AssetEntry
    {
        TreeWind* wind;
        bool needsUpdate;
    };
    struct LocalEntry
    {
        TreeWind* wind;
        AABB bounds;
        bool needsUpdate;
    };

    std::vector<AssetEntry> m_Assets;
    std::vector<LocalEntry> m_Locals;
    MemoryPool m_LocalPool;
    Vector3f m_GlobalWind;
    double m_GlobalWindTime = -1.0;
    double m_LastAdvance = -1.0;
};

// The process-wide generator of the gusts, in the seed-0 state on first use.
XorShiftRandom& GetTreeWindRandom();
// A draw in [0, 1): the low 23 bits of the next word times 2^-23.
float NextTreeWindFloat(XorShiftRandom& random);

// The tree wind's start-up: property names, the manager, the two layout keys and the player-loop
// hook that advances the manager with the current time before the scripts' Update.
void InitializeTreeWind();
TreeWindManager* GetTreeWindManagerPtr();
// Keys of the full (16 entries) and reduced (4 entries) wind property layouts; 0 before start-up.
int32_t GetTreeWindFullLayoutKey();
int32_t GetTreeWindReducedLayoutKey();

/*
 * Drives the sway of trees. Once a frame the player-loop hook passes the current time to the
 * manager, which sums the scene's wind zones into a vector and hands it to the winds flagged
 * through RequestUpdate. A TreeWind eases its direction and strength towards that vector, adds a
 * random gust, advances its phases by the elapsed time and packs the result into shader vectors.
 * Winds that were not flagged just have their clock moved on. InitializeTreeWind has to run first,
 * since it creates the manager and installs the hook.
 */
#include "Runtime/MeshRendering/TreeWind.h"

#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"
#include "Runtime/MeshRendering/WindZone.h"
#include "Runtime/Player/PlayerLoopHooks.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/ShaderSystem/FastPropertyName.h"
#include "Runtime/ShaderSystem/ShaderPropertySheet.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

static_assert(sizeof(TreeWind) <= TreeWindManager::kLocalWindBlockSize, "a local wind fits its pool block");
// FillOutputs reaches the tumble and twitch entries as ripple + 1 and ripple + 2, so reordering
// the enum would send values to the wrong shader vector.
static_assert(kTreeWindLeaf1Twitch == kTreeWindLeaf1Ripple + 2 && kTreeWindLeaf2Twitch == kTreeWindLeaf2Ripple + 2,
    "each leaf layer's ripple, tumble and twitch follow each other");

namespace
{
// Curve values below this count as zero where FillOutputs divides by them.
constexpr float kMinCurveValue = 1.1920929e-7f;

// A zero vector stays zero instead of becoming NaN, which matters for opposing directions that
// cancel out.
Vector3f NormalizeOrZero(const Vector3f& v)
{
    const float length = Magnitude(v);
    return length > 0.0f ? v / length : Vector3f(0.0f, 0.0f, 0.0f);
}

float SmoothStep(float x)
{
    return x * x * (3.0f - 2.0f * x);
}

float LerpFloat(float a, float b, float t)
{
    return a + (b - a) * t;
}

float Sigmoid(float x)
{
    return 1.0f / (1.0f + std::exp(-x));
}

// Progress of a transition at time, clamped to [0, 1]; `atOnce` when it has no length.
float TransitionProgress(double time, double start, double end, float atOnce)
{
    // Equal times would make the division below 0 / 0.
    if (start == end)
        return atOnce;
    return std::clamp(float((time - start) / (end - start)), 0.0f, 1.0f);
}
} // namespace

// For w = 0.5, scaled is 4.5, so the result is the mean of samples[4] and samples[5].
float SampleTreeWindCurve(const float (&samples)[kTreeWindCurveSamples], float w)
{
    const float scaled = 9.0f * w;
    const int c = int(scaled);
    // At w = 1, c is 9 and samples[c + 1] would lie past the array, so the last sample is returned
    // directly.
    if (c > 8)
        return samples[9];
    if (c < 0)
        return samples[0];
    const float f = scaled - float(c);
    return samples[c] * (1.0f - f) + samples[c + 1] * f;
}

void TreeWind::SetDirectionAndStrength(const Vector3f& direction, float strength)
{
    // Before the first advance the clock starts at 0, so the first frame sees the whole transition.
    const double t = m_LastTime < 0.0 ? 0.0 : m_LastTime;
    // A transition restarts only when the target changes, so passing the same wind every frame
    // lets the running one finish.
    if (direction != m_DirectionTarget)
    {
        m_DirectionStart = m_Direction;
        m_DirectionTarget = direction;
        // The turn goes through this halfway heading. For an exact reversal the sum is zero, and
        // since Advance normalizes its blend, the old heading holds for the first half and the new
        // one for the second.
        m_DirectionMidway = NormalizeOrZero((m_Direction + direction) * 0.5f);
        // Turning further takes longer: half the response time for no turn, all of it for a reversal.
        const float l = 1.0f - (Dot(m_Direction, direction) + 1.0f) * 0.5f;
        m_DirectionStartTime = t;
        // A right-angle turn has a dot product of 0, so l is 0.5 and the turn takes 0.75 of
        // directionResponseTime.
        m_DirectionEndTime = t + (directionResponseTime * l + directionResponseTime * 0.5f * (1.0f - l));
    }
    if (strength != m_StrengthTarget)
    {
        m_StrengthStart = m_Strength;
        m_StrengthTarget = strength;
        // The duration is (0.5 + 0.5f) times the response time: a change of 0.4 takes 0.7 of it. f
        // is not clamped, so a change above 1 takes longer than the full response time.
        const float f = std::fabs(strength - m_Strength);
        m_StrengthStartTime = t;
        m_StrengthEndTime = t + (strengthResponseTime * f + strengthResponseTime * 0.5f * (1.0f - f));
    }
}

void TreeWind::Advance(bool enabled, double time)
{
    // The first advance has no earlier time to measure from, so dt is 0 and the phases stay where
    // they are.
    const float dt = m_LastTime < 0.0 ? 0.0f : float(time - m_LastTime);
    // Stored before the disabled case returns, so that the first step after enabling again spans
    // one frame and not the whole pause.
    m_LastTime = time;
    if (!enabled)
    {
        SetRestOutputs();
        return;
    }
    if (gustingEnabled)
        UpdateGust(time, dt);

    const float g = TransitionProgress(time, m_DirectionStartTime, m_DirectionEndTime, 1.0f);
    // The mean of linear and smoothed progress: g = 0.25 gives 0.125 + 0.078, about 0.203.
    const float h = g * 0.5f + SmoothStep(g) * 0.5f;
    const Vector3f direction = h < 0.5f ? Lerp(m_DirectionStart, m_DirectionMidway, 2.0f * h)
                                        : Lerp(m_DirectionMidway, m_DirectionTarget, 2.0f * (h - 0.5f));
    m_Direction = NormalizeOrZero(direction);

    // A transition of no length lands on its target at once (a zero response time would
    // otherwise hold the old strength for good).
    const float v = SmoothStep(TransitionProgress(time, m_StrengthStartTime, m_StrengthEndTime, 1.0f));
    m_Strength = m_StrengthTarget * v + m_StrengthStart * (1.0f - v);

    // Gust and strength share one range, and the clamp keeps w within the span of the curves.
    const float w = std::clamp(m_Gust + m_Strength, 0.0f, 1.0f);
    // The drift is accumulated step by step, so a change of wind alters its speed without making
    // the tree jump.
    m_GlobalOffset[0] += dt * parameters.globalScale * m_Direction.x * w;
    m_GlobalOffset[1] += dt * parameters.globalScale * m_Direction.y * w;
    for (int i = 0; i < kTreeWindCurveCount; ++i)
    {
        // Holds the phase step of this frame, with dt already multiplied in, not a rate per
        // second. FillOutputs passes the leaf steps on in the tumble vectors.
        m_PhaseRates[i] = dt * SampleTreeWindCurve(parameters.curves[i], w);
        m_Phases[i] += m_PhaseRates[i];
    }
    FillOutputs(w);
}

// A gust rises until m_GustRiseEnd, holds until m_GustFallStart and falls until m_GustEnd. Advance
// calls this before it updates m_Strength, so the gust is fitted to the strength of the previous
// step.
void TreeWind::UpdateGust(double time, float dt)
{
    XorShiftRandom& random = GetTreeWindRandom();
    // A new gust may start after the last one has ended or while it holds, but not during a rise
    // or fall. The times begin at 0, so the first gust needs a time above 0.
    if (time > m_GustEnd || (time > m_GustRiseEnd && time < m_GustFallStart))
    {
        const float r = NextTreeWindFloat(random);
        // With gustFrequency 5 the draw passes when 1 - r is below 0.05. 1 - r is above 0, so a
        // frequency of 0 starts no gust, and neither does a dt of 0, where both sides are 0.
        if ((1.0f - r) * dt < parameters.gustFrequency * dt * 0.01f)
        {
            m_GustStartTime = time;
            m_GustStartValue = m_Gust;
            // Capped so that the gust and the current strength together do not exceed 1.
            const float target
                = std::min(LerpFloat(parameters.gustStrengthMin, parameters.gustStrengthMax, NextTreeWindFloat(random)),
                    1.0f - m_Strength);
            // With a response time of 1 and a change of 0.4, base is 0.7. The rise then takes 0.7
            // to 1.4 and the fall 1.4 to 2.1, before their scalars.
            const float change = std::fabs(target - m_Strength);
            const float base = strengthResponseTime * change + strengthResponseTime * 0.5f * (1.0f - change);
            // A gust that starts during a hold may aim below the current one. That first leg is
            // then a drop and uses the fall scalar.
            const float rise = target > m_Gust ? parameters.gustRiseScalar : parameters.gustFallScalar;
            m_GustTarget = target;
            m_GustRiseEnd = time + rise * LerpFloat(2.0f * base, base, NextTreeWindFloat(random));
            m_GustFallStart = m_GustRiseEnd
                + LerpFloat(parameters.gustDurationMin, parameters.gustDurationMax, NextTreeWindFloat(random));
            m_GustEnd = m_GustFallStart
                + parameters.gustFallScalar * LerpFloat(3.0f * base, 2.0f * base, NextTreeWindFloat(random));
        }
    }
    // During the hold neither branch runs, so m_Gust keeps the value the rise left it with.
    if (time < m_GustRiseEnd)
    {
        const float p = float((time - m_GustStartTime) / (m_GustRiseEnd - m_GustStartTime));
        m_Gust = LerpFloat(m_GustStartValue, m_GustTarget, Sigmoid(12.0f * p - 6.0f));
    }
    else if (m_GustEnd > 0.0 && time > m_GustFallStart)
    {
        // Past the end the fall is complete; a fall of no length is complete at once.
        const float p = m_GustEnd > m_GustFallStart
            ? std::min(float((time - m_GustFallStart) / (m_GustEnd - m_GustFallStart)), 1.0f)
            : 1.0f;
        // Half linear, half sigmoid: a quarter of the way through, q is 0.125 + 0.024, so about 85
        // percent of the target remains.
        const float q = p * 0.5f + Sigmoid(12.0f * p - 6.0f) * 0.5f;
        m_Gust = m_GustTarget * (1.0f - q);
    }
    m_Gust = std::clamp(m_Gust, 0.0f, 1.0f);
}

// Packs the state Advance has just updated and changes nothing but the outputs. The place of a
// value within a vector is a contract with the shader and varies: the branch entry starts with a
// phase, the branch twitch entry with a curve value.
void TreeWind::FillOutputs(float w)
{
    const TreeWindParameters& p = parameters;
    float curve[kTreeWindCurveCount];
    for (int i = 0; i < kTreeWindCurveCount; ++i)
        curve[i] = SampleTreeWindCurve(p.curves[i], w);
    const float branchScale = scaleBranchByGlobal ? p.globalScale : 1.0f;
    const float leafScale = scaleLeavesByGlobal ? p.globalScale : 1.0f;
    // A parameter of 2 at a curve value of 0.5 gives 40. A value near zero gives 0 instead of a
    // huge or infinite frequency.
    const auto frequency
        = [](float parameter, float value) { return value < kMinCurveValue ? 0.0f : 10.0f * parameter / value; };

    m_Outputs[kTreeWindVector] = Vector4f(m_Direction, w);
    m_Outputs[kTreeWindGlobal]
        = Vector4f(m_GlobalOffset[0], m_GlobalOffset[1], curve[kTreeWindCurveGlobal], p.globalScale);
    m_Outputs[kTreeWindBranch] = Vector4f(
        m_Phases[kTreeWindCurveBranch1], curve[kTreeWindCurveBranch1], m_Phases[kTreeWindCurveBranch2], branchScale);
    m_Outputs[kTreeWindBranchTwitch] = Vector4f(
        curve[kTreeWindCurveBranchTwitch], m_Phases[kTreeWindCurveBranchTwitch], curve[kTreeWindCurveBranch2], 0.0f);
    m_Outputs[kTreeWindBranchWhip]
        = Vector4f(curve[kTreeWindCurveBranchWhip], m_Phases[kTreeWindCurveBranchWhip], 0.0f, 0.0f);
    const Vector3f anchor = p.anchorOffset
        + NormalizeOrZero(m_Direction + Vector3f(0.0f, upwardBias, 0.0f)) * p.globalScale * windVectorScale;
    const float anchorLength = Magnitude(anchor);
    // Stored as a unit direction with the length in w. An anchor of zero length has no direction
    // and would divide by zero.
    m_Outputs[kTreeWindBranchAnchor] = anchorLength > 0.0f ? Vector4f(anchor / anchorLength, anchorLength) : Vector4f();
    m_Outputs[kTreeWindBranchAdherences] = Vector4f(p.globalAdherence, p.branchAdherence, 0.0f, 0.0f);
    m_Outputs[kTreeWindTurbulences]
        = Vector4f(curve[kTreeWindCurveTurbulence], m_Phases[kTreeWindCurveTurbulence], 0.0f, 0.0f);
    // The two leaf layers: ripple, tumble and twitch, each from its own curve.
    const struct
    {
        TreeWindCurve curve;
        TreeWindOutput ripple;
        float twitchFrequency;
    } leaves[2] = {{kTreeWindCurveLeaf1, kTreeWindLeaf1Ripple, p.leaf1TwitchFrequency},
        {kTreeWindCurveLeaf2, kTreeWindLeaf2Ripple, p.leaf2TwitchFrequency}};
    for (const auto& leaf : leaves)
    {
        const float value = curve[leaf.curve];
        m_Outputs[leaf.ripple] = Vector4f(m_Phases[leaf.curve], value, 0.0f, leafScale);
        m_Outputs[leaf.ripple + 1] = Vector4f(value, m_PhaseRates[leaf.curve], 0.0f, 0.0f);
        m_Outputs[leaf.ripple + 2] = Vector4f(value, frequency(leaf.twitchFrequency, value), 0.0f, 0.0f);
    }
    // A period of 4 gives 0.25, while a period of 0 stands for 1.
    const float inversePeriod = p.frondRipplePeriod == 0.0f ? 1.0f : 1.0f / p.frondRipplePeriod;
    m_Outputs[kTreeWindFrondRipple]
        = Vector4f(m_Phases[kTreeWindCurveFrondRipple], curve[kTreeWindCurveFrondRipple], 0.0f, inversePeriod);
    m_Outputs[kTreeWindAnimation]
        = Vector4f(m_Phases[kTreeWindCurveAnimation], curve[kTreeWindCurveAnimation], 0.0f, 0.0f);
    m_EnabledOutput = 1.0f;
}

// Resets just what the material sees. Phases, strength and running transitions stay, so the wind
// resumes from them when enabled again.
void TreeWind::SetRestOutputs()
{
    std::fill(std::begin(m_Outputs), std::end(m_Outputs), Vector4f());
    m_Outputs[kTreeWindVector] = Vector4f(1.0f, 0.0f, 0.0f, 0.0f);
    // The scale entries: still at 1 the shader's motion terms multiply to nothing extra.
    for (TreeWindOutput scaled :
        {kTreeWindGlobal, kTreeWindBranch, kTreeWindLeaf1Ripple, kTreeWindLeaf2Ripple, kTreeWindFrondRipple})
        m_Outputs[scaled].w = 1.0f;
    m_EnabledOutput = 0.0f;
}

Vector3f ComputeWindAt(const AABB& bounds, int mode)
{
    const List<WindZone>& zones = GetWindZoneList();
    Vector3f wind(0.0f, 0.0f, 0.0f);
    for (const ListNode<WindZone>* node = zones.First(); node != zones.End(); node = node->GetNext())
    {
        const WindZone& zone = *node->GetOwner();
        if (zone.m_Mode != mode)
            continue;
        Vector3f direction;
        if (mode == WindZone::kSpherical)
        {
            const Vector3f position = zone.GetPosition();
            const float distanceSquared = SqrMagnitude(bounds.m_Center - position);
            // A zone of radius 5 reaches a center at distance 3, as 1 - 9/25 = 0.64. The falloff
            // only decides whether the zone counts and does not weaken it. The negated test also
            // skips the NaN that a zero radius gives at zero distance.
            if (!(1.0f - distanceSquared / (zone.m_Radius * zone.m_Radius) > 0.0f))
                continue;
            // Aimed a quarter of its height above the query, so a tree leans away from a zone at its foot.
            direction = NormalizeOrZero(bounds.m_Center + Vector3f(0.0f, bounds.m_Extent.y * 0.5f, 0.0f) - position);
        }
        else
            direction = NormalizeOrZero(zone.GetForward());
        // The plain sum lets opposing zones cancel and aligned ones exceed a strength of 1, which
        // TreeWind::Advance clamps later.
        wind += direction * zone.m_MainStrength;
    }
    return wind;
}

TreeWindManager::TreeWindManager()
    : m_LocalPool(false, "SpeedTreeLocalWind", kLocalWindBlockSize, 32768, kMemRenderer)
{
}

TreeWindManager::~TreeWindManager()
{
    // Local winds were built in pool blocks with placement new, so they need an explicit
    // destructor call before the block goes back. Asset winds belong to their callers and are left
    // alone.
    for (LocalEntry& entry : m_Locals)
    {
        entry.wind->~TreeWind();
        m_LocalPool.Deallocate(entry.wind);
    }
}

void TreeWindManager::AddAssetWind(TreeWind& wind)
{
    // Keeps just the address, so the wind must be removed here before it is destroyed or moved.
    m_Assets.push_back({&wind, false});
}

void TreeWindManager::RemoveAssetWind(TreeWind& wind)
{
    std::erase_if(m_Assets, [&](const AssetEntry& entry) { return entry.wind == &wind; });
}

// Copies the asset's whole state, including phases and running transitions, and returns null when
// the pool has no block. The bounds stay as given here, and the wind does not advance until
// RequestUpdate flags it.
TreeWind* TreeWindManager::AddLocalWind(const TreeWind& asset, const AABB& worldBounds)
{
    void* block = m_LocalPool.Allocate(sizeof(TreeWind));
    if (block == nullptr)
        return nullptr;
    TreeWind* wind = new (block) TreeWind(asset);
    m_Locals.push_back({wind, worldBounds, false});
    return wind;
}

void TreeWindManager::RemoveLocalWind(TreeWind* wind)
{
    const auto it
        = std::find_if(m_Locals.begin(), m_Locals.end(), [&](const LocalEntry& entry) { return entry.wind == wind; });
    // A null or unknown pointer ends here, before anything is destroyed.
    if (it == m_Locals.end())
        return;
    m_Locals.erase(it);
    wind->~TreeWind();
    m_LocalPool.Deallocate(wind);
}

// Finds the wind by address in both lists and has no effect when it is in neither. The flag lasts
// for one Advance, so a tree has to ask again for each frame.
void TreeWindManager::RequestUpdate(TreeWind& wind)
{
    for (AssetEntry& entry : m_Assets)
        entry.needsUpdate |= entry.wind == &wind;
    for (LocalEntry& entry : m_Locals)
        entry.needsUpdate |= entry.wind == &wind;
}

namespace
{
// Splits the vector into direction and strength. In a calm the target direction is kept, so the
// tree dies down without turning and nothing is divided by zero.
void AdvanceWithVector(TreeWind& wind, const Vector3f& vector, double time)
{
    const float length = Magnitude(vector);
    if (length > 0.000001f)
        wind.SetDirectionAndStrength(vector / length, length);
    else
        wind.SetDirectionAndStrength(wind.GetTargetDirection(), 0.0f);
    wind.Advance(true, time);
}
} // namespace

void TreeWindManager::Advance(double time)
{
    // The directional wind is the same for every tree, so it is computed once per distinct time.
    if (m_GlobalWindTime != time)
    {
        m_GlobalWind
            = ComputeWindAt(AABB(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f)), WindZone::kDirectional);
        m_GlobalWindTime = time;
    }
    for (AssetEntry& entry : m_Assets)
    {
        if (entry.needsUpdate)
            AdvanceWithVector(*entry.wind, m_GlobalWind, time);
        else
            entry.wind->SetTime(time);
        entry.needsUpdate = false;
    }
    for (LocalEntry& entry : m_Locals)
    {
        // Spherical zones depend on the tree's bounds, so they are summed per entry. A wind that
        // is not flagged freezes its phases but keeps its clock, so it resumes with the dt of one
        // frame.
        if (entry.needsUpdate)
            AdvanceWithVector(*entry.wind, m_GlobalWind + ComputeWindAt(entry.bounds, WindZone::kSpherical), time);
        else
            entry.wind->SetTime(time);
        entry.needsUpdate = false;
    }
    m_LastAdvance = time;
}

XorShiftRandom& GetTreeWindRandom()
{
    // Shared by all winds, so the order in which they advance decides which draws each one gets.
    static XorShiftRandom random; // the seed-0 state: (0, 1, 0x6C078966, 0x714ACB3F)
    return random;
}

float NextTreeWindFloat(XorShiftRandom& random)
{
    // 23 bits fit a float exactly, so the largest draw stays below 1 instead of rounding up to it.
    return float(random.Next() & 0x7FFFFFu) * (1.0f / 8388608.0f);
}

namespace
{
// Indexed by TreeWindOutput. The assertion below checks just the count, so a change of order must
// be made in both places.
constexpr const char* kWindPropertyNames[] = {"_ST_WindVector", "_ST_WindGlobal", "_ST_WindBranch",
    "_ST_WindBranchTwitch", "_ST_WindBranchWhip", "_ST_WindBranchAnchor", "_ST_WindBranchAdherences",
    "_ST_WindTurbulences", "_ST_WindLeaf1Ripple", "_ST_WindLeaf1Tumble", "_ST_WindLeaf1Twitch", "_ST_WindLeaf2Ripple",
    "_ST_WindLeaf2Tumble", "_ST_WindLeaf2Twitch", "_ST_WindFrondRipple", "_ST_WindAnimation"};
static_assert(std::size(kWindPropertyNames) == kTreeWindOutputCount);

int32_t gWindPropertyIDs[kTreeWindOutputCount];
int32_t gWindEnabledID = FastPropertyName::kInvalid;
int32_t gFullLayoutKey = 0;
int32_t gReducedLayoutKey = 0;
std::unique_ptr<TreeWindManager> gTreeWindManager;

// Hashes a temporary sheet that holds the enabled float and the given vectors. That float is why
// 15 vectors make the full layout of 16 entries and 3 make the reduced one of 4. The property IDs
// must be set beforehand.
int32_t LayoutKey(std::initializer_list<TreeWindOutput> vectors)
{
    ShaderPropertySheet sheet(kMemTempAlloc);
    sheet.SetFloat(gWindEnabledID, false, 0.0f);
    for (TreeWindOutput output : vectors)
        sheet.SetVector(gWindPropertyIDs[output], Vector4f(), false);
    return sheet.ComputeHash();
}

void AdvanceTreeWindOfFrame()
{
    TimeManager* time = GetTimeManagerPtr();
    // The hook stays installed after cleanup, so a missing manager has to be tolerated.
    if (gTreeWindManager != nullptr && time != nullptr)
        gTreeWindManager->Advance(time->GetCurTime());
}

void CleanupTreeWind(void*)
{
    gTreeWindManager.reset();
    gFullLayoutKey = 0;
    gReducedLayoutKey = 0;
}
} // namespace

void InitializeTreeWind()
{
    for (int i = 0; i < kTreeWindOutputCount; ++i)
        FastPropertyName::Init(gWindPropertyIDs[i], kWindPropertyNames[i]);
    FastPropertyName::Init(gWindEnabledID, "_WindEnabled");
    // A repeated call keeps the existing manager and does not register the cleanup twice.
    if (gTreeWindManager == nullptr)
    {
        gTreeWindManager = std::make_unique<TreeWindManager>();
        RegisterStartupShutdown([](void*) {}, &CleanupTreeWind);
    }
    // Without the name registry both keys stay 0.
    if (FastPropertyName::IsRegistryCreated())
    {
        gFullLayoutKey = LayoutKey({kTreeWindVector, kTreeWindGlobal, kTreeWindBranch, kTreeWindBranchTwitch,
            kTreeWindBranchWhip, kTreeWindBranchAnchor, kTreeWindBranchAdherences, kTreeWindTurbulences,
            kTreeWindLeaf1Ripple, kTreeWindLeaf1Tumble, kTreeWindLeaf1Twitch, kTreeWindLeaf2Ripple,
            kTreeWindLeaf2Tumble, kTreeWindLeaf2Twitch, kTreeWindFrondRipple});
        gReducedLayoutKey = LayoutKey({kTreeWindVector, kTreeWindGlobal, kTreeWindBranchAdherences});
    }
    GetPlayerLoopHooks().WindUpdate = &AdvanceTreeWindOfFrame;
}

// Null before InitializeTreeWind and again after cleanup.
TreeWindManager* GetTreeWindManagerPtr()
{
    return gTreeWindManager.get();
}

int32_t GetTreeWindFullLayoutKey()
{
    return gFullLayoutKey;
}

int32_t GetTreeWindReducedLayoutKey()
{
    return gReducedLayoutKey;
}

/*
 * Keeps the list of particle systems that the frame's update steps, and connects the particle
 * system class to the engine's messages, culling callback and player loop. One manager exists
 * between InitializeParticleSystemClass and CleanupParticleSystemClass, and the free add and
 * remove functions reach it through s_Manager. The list and each system's m_PlayingIndex must
 * change together, so membership should change only through Add and Remove. Joining the list also
 * reserves particle capacity, sized by EstimateMaxParticleCount.
 */
#include "Runtime/Particles/ParticleSystemManager.h"

#include "Runtime/CoreServices/Callbacks/GlobalCallbacks.h"
#include "Runtime/CoreServices/Memory/LabelledNew.h"
#include "Runtime/MeshRendering/Mesh.h"
#include "Runtime/ObjectModel/MessageDispatchTable.h"
#include "Runtime/ObjectModel/NativeMessages.h"
#include "Runtime/Particles/Modules/InitialModule.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleUpdateJobs.h"
#include "Runtime/Particles/Rendering/ParticleGeometry.h"
#include "Runtime/Player/PlayerLoopHooks.h"

#include <algorithm>
#include <cmath>

namespace
{
ParticleSystemManager* s_Manager = nullptr;

constexpr int kParticleRendererNodeType = 8;

// The cast relies on the registration below, which ties the callback to ParticleSystem::kClassID.
// The integer is the change mask that OnTransformChanged tests.
void ParticleSystemTransformChanged(Object* receiver, int /*messageID*/, MessageArgument& argument)
{
    static_cast<ParticleSystem*>(receiver)->OnTransformChanged(argument.value.intValue);
}

void ParticleSystemMeshDeleted(Object* receiver, int /*messageID*/, MessageArgument& /*argument*/)
{
    static_cast<ParticleSystem*>(receiver)->GetShapeModule().OnMeshDeleted();
}

void ParticleSystemMeshModified(Object* receiver, int /*messageID*/, MessageArgument& /*argument*/)
{
    static_cast<ParticleSystem*>(receiver)->GetShapeModule().BuildTriangles();
}

// A scene load that has been integrated runs one whole particle update.
void UpdateParticlesAfterLevelLoad()
{
    StartParticleUpdateJobs();
    CompleteParticleUpdate();
}
} // namespace

ParticleSystemManager::ParticleSystemManager()
    : playingSystems(kMemParticles)
{
    playingSystems.reserve(32);
}

void ParticleSystemManager::Add(ParticleSystem& system)
{
    // The index doubles as the membership flag: negative means not listed.
    if (system.m_PlayingIndex >= 0)
        return;
    system.m_PlayingIndex = int32_t(playingSystems.size());
    playingSystems.push_back(&system);
    // A negative maximum would become a huge size_t, so it is raised to 0 first.
    const size_t limit = size_t(std::max(system.GetInitialModule().maxNumParticles, 0));
    // The smallest of three limits wins: a maximum of 1000 and an estimate of 50 reserve 50 rows.
    // The 50000 limits only this advance reservation, not the number of particles.
    system.GetParticles().Reserve(std::min(limit, std::min(EstimateMaxParticleCount(system), size_t(50000))));
}

void ParticleSystemManager::Remove(ParticleSystem& system)
{
    const int32_t index = system.m_PlayingIndex;
    if (index < 0)
        return;
    // Removal takes constant time but does not keep the order: taking A out of A, B, C leaves C,
    // B.
    ParticleSystem* last = playingSystems.back();
    playingSystems[size_t(index)] = last;
    last->m_PlayingIndex = index;
    playingSystems.pop_back();
    // Must come last. When the system is itself the final entry, the lines above have just written
    // its old index back.
    system.m_PlayingIndex = -1;
}

ParticleSystemManager* GetParticleSystemManager()
{
    return s_Manager;
}

void AddPlayingParticleSystem(ParticleSystem& system)
{
    if (s_Manager != nullptr)
        s_Manager->Add(system);
}

void RemovePlayingParticleSystem(ParticleSystem& system)
{
    if (s_Manager != nullptr)
        s_Manager->Remove(system);
}

void InitializeParticleSystemClass()
{
    auto* manager = NewLabelled<ParticleSystemManager>(kMemParticles);
    GetGlobalCallbacks().rendererNodesCulled[kParticleRendererNodeType].Register(&PrepareCulledParticleRenderers);
    s_Manager = manager;
    RegisterMessageCallback(
        ParticleSystem::kClassID, kTransformChanged, &ParticleSystemTransformChanged, kMessageParameterInt);
    RegisterMessageCallback(ParticleSystem::kClassID, kDidModifyMeshDelete, &ParticleSystemMeshDeleted, Mesh::kClassID);
    RegisterMessageCallback(
        ParticleSystem::kClassID, kDidModifyMesh, &ParticleSystemMeshModified, kMessageParameterNone);
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    hooks.ParticlesUpdate = &StartParticleUpdateJobs;
    hooks.ParticlesComplete = &CompleteParticleUpdate;
    GetGlobalCallbacks().beforeLevelLoadStateReset.Register(&UpdateParticlesAfterLevelLoad);
}

void CleanupParticleSystemClass()
{
    // Both callbacks are unregistered before the manager is deleted, so neither can run against
    // freed memory.
    GetGlobalCallbacks().rendererNodesCulled[kParticleRendererNodeType].Unregister(&PrepareCulledParticleRenderers);
    // Not left behind for a later initialisation to register a second time.
    GetGlobalCallbacks().beforeLevelLoadStateReset.Unregister(&UpdateParticlesAfterLevelLoad);
    DeleteLabelled(s_Manager, kMemParticles);
    s_Manager = nullptr;
}

size_t EstimateMaxParticleCount(ParticleSystem& system)
{
    const float lifetime = system.GetInitialModule().startLifetime.GetRange().second;
    const EmissionModule& emission = system.GetEmissionModule();
    const float rate = emission.rate.GetRange().second;
    // Rate 10 with lifetime 5 gives 50; rounding up makes a product of 0.5 count as one particle.
    const double fromRate = std::ceil(double(rate) * double(lifetime));
    size_t fromBursts = 0;
    const int bursts = std::min<int>(emission.m_BurstCount, EmissionModule::kMaxBursts);
    for (int i = 0; i < bursts; ++i)
    {
        // Sums the bursts that fall within one lifetime of burst i; the early stop relies on
        // ascending times. Times 0, 1, 4 with counts 30, 20, 40 and lifetime 2 give sums of 50, 20
        // and 40, so 50 is kept.
        size_t sum = emission.burstMaxCounts[i];
        for (int j = i; j + 1 < bursts && emission.burstTimes[j + 1] <= emission.burstTimes[i] + lifetime; ++j)
            sum += emission.burstMaxCounts[j + 1];
        fromBursts = std::max(fromBursts, sum);
    }
    // An infinite or NaN product counts as 0, and the cap of 1e9 keeps the conversion to an
    // integer in range.
    const size_t rateCount = fromRate > 0.0 && std::isfinite(fromRate) ? size_t(std::min(fromRate, 1e9)) : 0;
    return rateCount + fromBursts;
}

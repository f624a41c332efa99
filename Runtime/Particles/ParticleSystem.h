#pragma once

#include "Runtime/ObjectModel/Component.h"
#include "Runtime/Particles/Modules/EmissionModule.h"
#include "Runtime/Particles/Modules/ShapeModule.h"
#include "Runtime/Particles/ParticleRenderShare.h"
#include "Runtime/Particles/ParticleStore.h"
#include "Runtime/Particles/ParticleSystemParameters.h"
#include "Runtime/Serialization/Transfer/DeclareRunTransfer.h"

#include <cstddef>
#include <cstdint>

class ClampVelocityModule;
class CollisionModule;
class ExternalForcesModule;
class ForceModule;
class InheritVelocityModule;
class SubModule;
class VelocityModule;
struct ParticleSystemRunState;

// One particle effect: its main parameters, seventeen module records, the live particle store
// (shared by reference count with render jobs) and a staging store for births that arrive on the
// main thread, and its run state.
//
// Threads: main thread; the update job works on it between the main thread's syncs.
class ParticleSystem : public Radir::Component
{
    RADIR_OBJECT_CLASS(ParticleSystem, Radir::Component, 198)

public:
    static constexpr int kClassVersion = 2;
    static constexpr int kRendererClassID = 199;

    ParticleSystem(MemoryLabel label, ObjectCreationMode mode);
    ~ParticleSystem() override;

    void OnAfterLoad(AwakeFromLoadMode mode) override;
    void ResetAfterAdd() override;
    void Deactivate(Radir::DeactivateOperation operation) override;
    RADIR_DECLARE_RUN_TRANSFER

    template<class TransferFunction> void Transfer(TransferFunction& transfer);

    // Grows `store` for up to n new particles within the Initial module's maximum and returns the
    // row of the first new one; a maximum below the count cuts the store and makes none.
    size_t ReserveForNewParticles(ParticleStore& store, size_t n) const;
    // Moves the staging store's particles into the live store.
    void MergePendingParticles();
    // Switches on, in both stores, the optional arrays the current module settings need.
    void EnsureParticleArrays();
    // Empties both stores.
    void ClearParticles();

    // The live store and the eight modules a render job reads, with one more reference taken;
    // the job hands it to ReleaseParticleRenderShare when done.
    ParticleRenderShare AcquireRenderShare() const;

    ParticleStore& GetParticles() { return *m_Particles; }
    ParticleStore& GetPendingParticles() { return m_PendingParticles; }
    ParticleSystemParameters& GetParameters() { return *m_Parameters; }
    ParticleSystemRunState& GetRunState() { return *m_State; }

    InitialModule& GetInitialModule() { return *m_InitialModule; }
    ShapeModule& GetShapeModule() { return m_ShapeModule; }
    EmissionModule& GetEmissionModule() { return m_EmissionModule; }
    SizeModule& GetSizeModule() { return *m_SizeModule; }
    RotationModule& GetRotationModule() { return *m_RotationModule; }
    ColorModule& GetColorModule() { return *m_ColorModule; }
    UVModule& GetUVModule() { return *m_UVModule; }
    VelocityModule& GetVelocityModule() { return *m_VelocityModule; }
    InheritVelocityModule& GetInheritVelocityModule() { return *m_InheritVelocityModule; }
    ForceModule& GetForceModule() { return *m_ForceModule; }
    ExternalForcesModule& GetExternalForcesModule() { return *m_ExternalForcesModule; }
    ClampVelocityModule& GetClampVelocityModule() { return *m_ClampVelocityModule; }
    SizeBySpeedModule& GetSizeBySpeedModule() { return *m_SizeBySpeedModule; }
    RotationBySpeedModule& GetRotationBySpeedModule() { return *m_RotationBySpeedModule; }
    ColorBySpeedModule& GetColorBySpeedModule() { return *m_ColorBySpeedModule; }
    CollisionModule& GetCollisionModule() { return *m_CollisionModule; }
    SubModule& GetSubModule() { return *m_SubModule; }

    float m_UpdateDeltaTime = 1.0f;
    int32_t m_CollisionQuality = 0;
    int32_t m_CollisionSkipFrames = 0;
    int32_t m_CollisionCountdown = 0;
    int32_t m_CollisionRayBudget = 0;
    int32_t m_PlayingIndex = -1;

private:
    template<class TransferFunction> void TransferModules(TransferFunction& transfer);
    // The run state's flags after a read (not after a write or a reference remap).
    void AfterRead(int32_t scalingModeBefore);
    void ResetRecords();

    ParticleStore* m_Particles = nullptr;
    ParticleStore m_PendingParticles;
    ParticleSystemParameters* m_Parameters = nullptr;
    ParticleSystemRunState* m_State = nullptr;
    InitialModule* m_InitialModule = nullptr;
    ShapeModule m_ShapeModule;
    EmissionModule m_EmissionModule;
    SizeModule* m_SizeModule = nullptr;
    RotationModule* m_RotationModule = nullptr;
    ColorModule* m_ColorModule = nullptr;
    UVModule* m_UVModule = nullptr;
    VelocityModule* m_VelocityModule = nullptr;
    InheritVelocityModule* m_InheritVelocityModule = nullptr;
    ForceModule* m_ForceModule = nullptr;
    ExternalForcesModule* m_ExternalForcesModule = nullptr;
    ClampVelocityModule* m_ClampVelocityModule = nullptr;
    SizeBySpeedModule* m_SizeBySpeedModule = nullptr;
    RotationBySpeedModule* m_RotationBySpeedModule = nullptr;
    ColorBySpeedModule* m_ColorBySpeedModule = nullptr;
    CollisionModule* m_CollisionModule = nullptr;
    SubModule* m_SubModule = nullptr;
};

#pragma once

#include "Runtime/Audio/AudioElement.h"
#include "Runtime/Audio/components/AudioBehaviour.h"
#include "Runtime/CoreServices/Math/Matrix4x4f.h"
#include "Runtime/CoreServices/Math/Vector3f.h"

// The ear of the scene: each step passes its transform's position, velocity and orientation to
// the kit's listener 0. The audio manager's first listener (the one enabled last) is the one
// sources measure from. Main thread only.
class AudioListener : public AudioBehaviour, public AudioElement
{
    RADIR_OBJECT_CLASS(AudioListener, AudioBehaviour, 81)

public:
    enum VelocityUpdateMode : int32_t
    {
        kVelocityUndecided = 0,
        kVelocityFixedStep = 1,
        kVelocityFrame = 2,
    };

    AudioListener(MemoryLabel label, ObjectCreationMode mode);
    ~AudioListener() override;
    static void InitializeClass();
    void CleanupBeforeDestroy() override;
    RADIR_DECLARE_RUN_TRANSFER

    void AddToManager() override;
    void RemoveFromManager() override;
    void AudioUpdate() override;
    void AudioFixedUpdate() override;

    void DoUpdate();
    // Puts the script filters of the game object into the manager's listener-effects group; a
    // filter a source plays as a sound stays with that source.
    void ApplyFilters();
    // Built-in filter components would release their DSPs here; none is registered.
    void ReleaseFilterDSPs() { }
    void AfterKitRestart() override { ApplyFilters(); }
    const Vector3f& GetPosition() const { return m_LastPosition; }
    const Vector3f& GetLastVelocity() const { return m_LastVelocity; }
    const Matrix4x4f& GetWorldToLocalMatrix() const { return m_WorldToLocal; }
    int32_t GetVelocityUpdateMode() const { return m_VelocityUpdateMode; }

private:
    void DecideVelocityUpdateMode();

    Vector3f m_LastPosition {0.0f, 0.0f, 0.0f};
    Vector3f m_LastVelocity {0.0f, 0.0f, 0.0f};
    int32_t m_VelocityUpdateMode = kVelocityUndecided;
    Matrix4x4f m_WorldToLocal;
};

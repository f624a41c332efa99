#pragma once

#include "Runtime/ObjectModel/DelayedCallManager.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/PlayerLoopHooks.h"
#include "Runtime/Player/PlayerLoopServices.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Player/TimeManager.h"

#include <vector>

// Real player-loop frames at 30 a second (fixed step 0.02 s) over a time manager on a clock of the
// driver's own, an input manager, quality settings and the delayed-call queue, entered into their
// manager slots while the driver lives (the managers it replaced come back afterwards). Game
// objects made through it are destroyed with it. For the tests and benchmarks of script
// components; main thread, one driver at a time.
class PlayerFrameDriver
{
public:
    PlayerFrameDriver()
    {
        s_Clock = 100.0;
        s_Time = &time;
        for (int i = 0; i < kSlotCount; ++i)
            m_Previous[i] = GetGameManagerPtr(kSlots[i]);
        time.SetMonotonicClock([] { return s_Clock; });
        time.ResetTime(true);
        SetGameManager(kTimeManagerSlot, &time);
        SetGameManager(kInputManagerSlot, &input);
        SetGameManager(kQualitySettingsSlot, quality);
        SetGameManager(kDelayedCallManagerSlot, &delayed);
        SetDelayedCallTimeSource(&kTimeSource);
        GetPlayerLoopHooks() = {};
        SetPlayerLoopServices({});
        // The two frames after a reset hold the clock and then take one step.
        PlayerLoop(true, true, nullptr);
        s_Clock += 0.02;
        PlayerLoop(true, true, nullptr);
    }

    ~PlayerFrameDriver()
    {
        for (InstanceID id : m_Objects)
        {
            if (auto* gameObject = Object::DynamicCast<Radir::GameObject>(Object::IDToPointer(id)))
                DestroyObjectWithChecks(gameObject, true);
        }
        delayed.ClearAll();
        SetDelayedCallTimeSource(nullptr);
        for (int i = kSlotCount - 1; i >= 0; --i)
            SetGameManager(kSlots[i], m_Previous[i]);
        DestroyObjectNow(quality);
        s_Time = nullptr;
    }

    PlayerFrameDriver(const PlayerFrameDriver&) = delete;
    PlayerFrameDriver& operator=(const PlayerFrameDriver&) = delete;

    void Frame() { Frame(1.0 / 30.0); }
    // A frame the given time after the last one.
    void Frame(double seconds)
    {
        s_Clock += seconds;
        PlayerLoop(true, true, nullptr);
    }
    // Moves the clock without a frame.
    static void AdvanceClock(double seconds) { s_Clock += seconds; }

    Radir::GameObject& NewObject(const char* name, Radir::GameObject* parent = nullptr)
    {
        Radir::GameObject* gameObject = CreateGameObject(name, "Transform", nullptr);
        if (parent != nullptr)
            gameObject->GetTransform()->SetParent(parent->GetTransform());
        else
            m_Objects.push_back(gameObject->GetInstanceID());
        return *gameObject;
    }

    TimeManager time {kMemBaseObject, kCreateObjectDefault};
    InputManager input {kMemBaseObject, kCreateObjectDefault};
    QualitySettings* quality = static_cast<QualitySettings*>(
        Object::CreateByClassID(QualitySettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    DelayedCallManager delayed {kMemBaseObject, kCreateObjectDefault};

private:
    static constexpr int kSlotCount = 4;
    static constexpr int kSlots[kSlotCount]
        = {kTimeManagerSlot, kInputManagerSlot, kQualitySettingsSlot, kDelayedCallManagerSlot};
    static inline double s_Clock = 100.0;
    static inline TimeManager* s_Time = nullptr;
    static inline const DelayedCallTimeSource kTimeSource = {
        [] { return s_Time->GetFixedTime(); },
        [] { return s_Time->GetFrameTime(); },
        [] { return s_Time->GetCurTime(); },
        [] { return s_Time->GetFrameCount(); },
    };

    GameManager* m_Previous[kSlotCount] = {};
    std::vector<InstanceID> m_Objects;
};

#pragma once

#include "Platform/AudioKit/AudioKitDevice.h"
#include "Runtime/Audio/AudioManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// The manager's settings as the stream writer stores them, and a read of such bytes (possibly
// cut short) into a manager.
std::vector<uint8_t> AudioSettingsBytes(AudioManager& manager);
void ReadAudioSettings(AudioManager& manager, const std::vector<uint8_t>& bytes);

// An audio manager in slot 3, made through the class registry, started by its after-load hook on
// a kit whose device the test chose (manual mixing at 48 kHz by default), destroyed at the end.
// Every log message written meanwhile is kept.
class AudioManagerFixture : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    static AudioKit::DeviceProfile ManualProfile();
    // Creates the manager with `configure` applied to its reset settings, checks them and runs
    // the after-load hook (which starts the kit).
    template<class Configure> AudioManager& StartManager(Configure configure)
    {
        AudioManager& manager = CreateManager();
        configure(manager);
        manager.CheckConsistency();
        manager.OnAfterLoad(kAwakeFromFileLoad);
        return manager;
    }
    AudioManager& StartManager()
    {
        return StartManager([](AudioManager&) { });
    }
    AudioManager& CreateManager();
    void DestroyManager();
    bool Logged(const std::string& text) const;
    size_t CountLogged(const std::string& text) const;

    AudioManager* m_Manager = nullptr;
    static std::vector<std::string>& Messages();
};

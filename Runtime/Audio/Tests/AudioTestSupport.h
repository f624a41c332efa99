#pragma once

#include "Platform/AudioKit/AudioKitDevice.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Serialization/Transfer/BlockMemoryCacheWriter.h"
#include "Runtime/Serialization/Transfer/MemoryCacherReadBlocks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// An object's (or a plain record's) bytes as the stream writer stores them.
template<class T> std::vector<uint8_t> StreamedBytes(T& value)
{
    BlockMemoryCacheWriter writer(kMemSerialization);
    StreamWriteTransfer transfer(0);
    transfer.SetWriter(writer);
    if constexpr (std::is_base_of_v<Object, T>)
        value.RunTransfer(transfer);
    else
        value.Transfer(transfer);
    transfer.Complete();
    std::vector<uint8_t> bytes(writer.GetFileLength());
    MemoryCacherReadBlocks reader(writer.GetBlocks(), uint32_t(bytes.size()), writer.GetCacheSize());
    ReadFileCache(reader, bytes.data(), 0, bytes.size());
    return bytes;
}

// A read of stored settings (possibly cut short) into a manager by the stream reader.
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

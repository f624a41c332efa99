#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

// Posted on the default notification center when another device changed the store (here: when
// a test says so). Its user info holds the change reason and, when the change names keys, the
// changed keys one a line.
inline constexpr const char* kCloudStoreDidChangeExternallyNotification = "CloudKeyValueStoreDidChangeExternally";
inline constexpr const char* kCloudStoreChangeReasonKey = "changeReason";
inline constexpr const char* kCloudStoreChangedKeysKey = "changedKeys";

// Why the store changed, as the platform numbers the reasons.
enum CloudStoreChangeReason : int
{
    kCloudStoreServerChange = 0,
    kCloudStoreInitialSyncChange = 1,
    kCloudStoreQuotaViolationChange = 2,
    kCloudStoreAccountChange = 3,
};

// The platform's cloud key-value store as this machine has it: data blocks by key, kept in the
// file "CloudKeyValueStore.txt" of the Library folder (the default store) and written when
// synchronised, the way the real store uploads at its own pace. Nothing leaves the machine.
// The file stands for what the cloud held at launch: the store's first synchronisation posts the
// initial-download change naming the keys read from it, as the device's first download does.
// Keys hold no tab or line feed. Thread-safe: one mutex guards the values and the file.
class CloudKeyValueStore
{
public:
    explicit CloudKeyValueStore(std::string path);

    // The default store over the current Library folder (read again when that folder changes);
    // one without a file when no player data folder is known.
    static CloudKeyValueStore& Default();

    bool GetData(const std::string& key, std::string& data) const;
    // False, with nothing stored, for an empty key or one with a tab or line feed.
    bool SetData(const std::string& key, const std::string& data);
    void Remove(const std::string& key);
    // Writes the values when they changed since the last write: true when there was nothing to
    // write or the write succeeded.
    bool Synchronize();
    int SynchronizeCount() const;

    // Another device's change (tests): posts the change notification with the reason and the
    // keys, on the calling thread.
    static void PostOutsideChange(const std::vector<std::string>& keys, int reason);
    // The same without a changed-keys list.
    static void PostOutsideChangeWithoutKeys(int reason);

    // The file's text from and to values; false for a damaged text, with the entries before the
    // damage filled in.
    static bool ParseStoreFile(const std::string& contents, std::map<std::string, std::string>& values);
    static std::string FormatStoreFile(const std::map<std::string, std::string>& values);

private:
    void ReadLocked();
    void PostChange(const std::vector<std::string>& keys, int reason);

    std::string m_Path;
    mutable std::mutex m_Mutex;
    std::map<std::string, std::string> m_Values;
    bool m_Changed = false;
    int m_SynchronizeCount = 0;
    // The keys read from the file, until the first synchronisation announces them.
    std::vector<std::string> m_Downloaded;
};

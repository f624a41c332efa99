#pragma once

#include <string>

struct Notification;

// The key the game's progress block lives under in the cloud key-value store.
inline constexpr const char* kCloudProgressKey = "ProgressSaveData";

// Keeps one opaque block of progress bytes in the cloud key-value store and tells the scripts
// ("NewGameDynamicDataLoadedHandler" on "QViOSRadirKit.ICloudSyncManager", base64 text) when
// another device changed it. Observes the store's outside changes and the application's coming
// to the foreground for as long as it lives.
class QViCloudProgressSync
{
public:
    // Created on first use, which starts observing and synchronises once.
    static QViCloudProgressSync& sharedInstance();
    QViCloudProgressSync();
    ~QViCloudProgressSync();
    QViCloudProgressSync(const QViCloudProgressSync&) = delete;
    QViCloudProgressSync& operator=(const QViCloudProgressSync&) = delete;

    void applicationWillEnterForeground();
    // A quota-violation notice says the store refused data, not that new data came: it is not
    // forwarded.
    void iCloudKVStoreDidChange(const Notification& notification);
    void synchronize();
    // Stored for the next upload; no synchronisation is asked for.
    void saveProgressData(const std::string& data);

private:
    int m_ChangeObserver = 0;
    int m_ForegroundObserver = 0;
};

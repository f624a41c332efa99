/*
 * Links the cloud key-value store to the scripts for one key. Construction registers two observers
 * and then synchronises; coming to the foreground synchronises again. A change notice passes a
 * chain of filters (store, key list, reason, key), and what remains is read back from the store
 * and sent as base64. Saving writes to the same store and leaves the upload to a later
 * synchronisation.
 */
#include "NativeKits/QViCloudProgressSync.h"

#include "NativeKits/QViOSRadirKit.h"
#include "Platform/AppKit/CloudKeyValueStore.h"
#include "Platform/AppKit/NotificationCenter.h"
#include "Platform/AppKit/UI/ApplicationInterface.h"

#include <cstdlib>
#include <sstream>

QViCloudProgressSync& QViCloudProgressSync::sharedInstance()
{
    static QViCloudProgressSync* instance = new QViCloudProgressSync();
    return *instance;
}

QViCloudProgressSync::QViCloudProgressSync()
{
    m_ChangeObserver = AddNotificationObserver(kCloudStoreDidChangeExternallyNotification,
        [this](const Notification& notification) { iCloudKVStoreDidChange(notification); });
    m_ForegroundObserver = AddNotificationObserver(
        kApplicationWillEnterForegroundNotification, [this](const Notification&) { applicationWillEnterForeground(); });
    // Comes after both observers are in place, because this first synchronisation can itself
    // announce a change, which would otherwise go unheard.
    CloudKeyValueStore::Default().Synchronize();
}

QViCloudProgressSync::~QViCloudProgressSync()
{
    // Both callbacks capture this, so they must be gone before the object is.
    RemoveNotificationObserver(m_ChangeObserver);
    RemoveNotificationObserver(m_ForegroundObserver);
}

void QViCloudProgressSync::applicationWillEnterForeground()
{
    CloudKeyValueStore::Default().Synchronize();
}

void QViCloudProgressSync::iCloudKVStoreDidChange(const Notification& notification)
{
    // Compared by address: a notice from another store object is ignored.
    if (notification.object != &CloudKeyValueStore::Default())
        return;
    const auto keys = notification.userInfo.find(kCloudStoreChangedKeysKey);
    if (keys == notification.userInfo.end())
        return;
    const auto reason = notification.userInfo.find(kCloudStoreChangeReasonKey);
    if (reason != notification.userInfo.end() && std::atoi(reason->second.c_str()) == kCloudStoreQuotaViolationChange)
        return;
    std::istringstream list(keys->second);
    for (std::string key; std::getline(list, key);)
    {
        if (key != kCloudProgressKey)
            continue;
        std::string data;
        const std::string text
            = CloudKeyValueStore::Default().GetData(kCloudProgressKey, data) ? QViOSRadirKit::base64String(data) : "";
        QViOSRadirKit::sendMessage(text.c_str(), kKitICloudSyncManager, "NewGameDynamicDataLoadedHandler");
        // The list has one key per line; returning at the first match gives one message even when
        // the key is listed twice.
        return;
    }
}

void QViCloudProgressSync::synchronize()
{
    CloudKeyValueStore::Default().Synchronize();
}

void QViCloudProgressSync::saveProgressData(const std::string& data)
{
    CloudKeyValueStore::Default().SetData(kCloudProgressKey, data);
}

/*
 * Passes the platform's push token and received notifications to the news bridge, and holds the
 * log and liveness helpers that the news scripts share. The token goes first, then the
 * notifications that carry a campaign, and the received list is cleared last.
 */
#include "Game/Services/News/NewsNotificationRelay.h"

#include "Game/Services/News/FernNewsBridge.h"
#include "ScriptApi/Core/Object.h"
#include "ScriptApi/Logging/ScriptLog.h"
#include "ScriptApi/iOS/NotificationServices.h"

#include <string>

namespace Game
{
void NewsLog(const std::string& text)
{
    RadirEngine::ScriptLog::Info(managed::String::NewFromUTF8(text));
}

bool NewsTargetAlive(RadirEngine::Object* object)
{
    return !RadirEngine::Object::SameEngineObject(object, nullptr);
}

void PassNotificationsToNews(bool& tokenSent)
{
    using RadirEngine::iOS::NotificationServices;
    // The caller owns the flag. While the token is null it stays false, so the next pass tries
    // again; once the token is handed over, later passes skip this block.
    if (!tokenSent)
    {
        if (managed::ArrayOf<uint8_t>* token = NotificationServices::get_deviceToken())
        {
            NewsLog("News: push token handed to the news client (" + std::to_string(token->GetLength()) + " bytes)");
            FernNewsBridge::SetPushToken(token);
            tokenSent = true;
        }
        else
        {
            NewsLog("News: no push token yet");
        }
    }
    managed::ArrayOf<RadirEngine::iOS::RemoteNotification*>* received = NotificationServices::GetRemoteNotifications();
    // The null test sits in the loop condition, so a null array runs no pass and still reaches the
    // clear below.
    for (size_t index = 0; received != nullptr && index < received->GetLength(); ++index)
    {
        RadirEngine::iOS::RemoteNotification* notification = received->Data()[index];
        NewsLog("News: a remote notification was received");
        if (FernNewsBridge::IsNewsNotification(notification))
        {
            NewsLog("News: it carries a news campaign");
            FernNewsBridge::HandleRemoteNotification(notification);
        }
    }
    NotificationServices::ClearRemoteNotifications();
}
} // namespace Game

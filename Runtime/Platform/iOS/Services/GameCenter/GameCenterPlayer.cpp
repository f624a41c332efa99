/*
 * Signs in the local player, answers questions about that player and loads friends or other users
 * with their photos. The service's completions move to the main queue before they touch script
 * objects or the sign-in flag. A user load announces its count, sends each player's record with a
 * placeholder image, then replaces the images as photos arrive and finishes after the last one.
 * Sign-in and friends requests that can be settled at once call the script directly, while answers
 * that had to wait go through the queue.
 */
#include "Runtime/Platform/iOS/Services/GameCenter/GameCenterPlayer.h"

#include "Platform/AppKit/MainQueue.h"
#include "Platform/GameService/GameService.h"
#include "Platform/ScriptingRuntime/String.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Platform/iOS/Services/GameCenter/GameCenterCallbacks.h"
#include "Runtime/Platform/iOS/Services/GameCenter/GameCenterRecords.h"
#include "Runtime/Platform/iOS/Services/GameCenter/GameCenterState.h"
#include "Runtime/Player/ApplicationPause.h"

#include <memory>
#include <string>
#include <vector>

namespace
{
enum class UserLoadKind
{
    kFriends,
    kUsers,
};

ScriptingStringPtr GameCenterText(const std::string& text)
{
    return ScriptingStringNewLength(text.data(), text.size());
}

// The end of a load: friends answer with 1, users without an argument, both through the queue.
void FinishUserLoad(UserLoadKind kind)
{
    if (kind == UserLoadKind::kFriends)
        QueueGameCenterCallback("TriggerFriendsCallbackWrapper", 1);
    else
        QueueGameCenterCallbackNoArgs("TriggerUsersCallbackWrapper");
}

// Each load counts its own photos: loads of friends and users that overlap must not finish each
// other.
void ProcessUsers(const std::vector<GamePlayer>& players, UserLoadKind kind)
{
    const bool friends = kind == UserLoadKind::kFriends;
    const int32_t count = int32_t(players.size());
    // The script learns the count before the first record arrives, since the records and images
    // that follow are addressed by index.
    CallGameCenterPlatform(friends ? "ClearFriends" : "ClearUsers", count);
    // With no players there is no photo whose arrival could end the load, so it ends here.
    if (count == 0)
    {
        FinishUserLoad(kind);
        return;
    }
    // Shared by the photo completions, which outlive this function. It is changed only on the main
    // queue, so it needs no lock.
    auto arrived = std::make_shared<int32_t>(0);
    GameService* service = GetGameCenterService();
    for (int32_t i = 0; i < count; ++i)
    {
        const GamePlayer& player = players[size_t(i)];
        GcUserProfileData record {};
        // An empty alias or ID reaches the script as null, not as an empty string.
        record.userName = player.alias.empty() ? nullptr : GameCenterText(player.alias);
        record.userID = player.playerID.empty() ? nullptr : GameCenterText(player.playerID);
        // Everyone in a friends load is marked as a friend; in a users load the service's own flag
        // decides.
        record.isFriend = friends || player.isFriend ? 1 : 0;
        record.image = MakeUserImagePlaceholder();
        // The record goes out before its photo is requested, so the later image call finds an
        // entry at this index.
        CallGameCenterPlatformWithRecord(friends ? "SetFriends" : "SetUser", &record, i);
        // Each completion carries its player's index, so photos may arrive in any order and still
        // land on the right entry.
        service->LoadPhoto(player,
            [kind, i, count, arrived](std::string png, GameServiceError error)
            {
                DispatchToMainQueue(
                    [kind, i, count, arrived, png = std::move(png), failed = error.has_value()]
                    {
                        ScriptingObjectPtr image = UserImageFromPhotoResult(png, failed);
                        CallGameCenterPlatform(
                            kind == UserLoadKind::kFriends ? "SetFriendImage" : "SetUserImage", image, i);
                        // Failed photos count too, otherwise one failure would leave the load
                        // unfinished. With 3 players answered in the order 2, 0, 1, the count
                        // reaches 3 at player 1 and the load finishes there, once.
                        if (++*arrived == count)
                            FinishUserLoad(kind);
                    });
            });
    }
}

// True while the sign-in view the service asked for is up. Main thread.
bool gSignInViewShown = false;

// The service may answer twice: first offering its sign-in view, then with the outcome.
void HandleAuthenticationResult(bool viewOffered, bool authenticated)
{
    // An offered view is not an outcome: focus goes to the view and the script hears nothing until
    // the second answer.
    if (viewOffered)
    {
        gSignInViewShown = true;
        NotifyApplicationFocus(false);
        return;
    }
    // Focus is restored only if a view took it, and before the outcome is looked at, so a failed
    // or cancelled sign-in gets it back as well.
    if (gSignInViewShown)
    {
        NotifyApplicationFocus(true);
        gSignInViewShown = false;
    }
    GameService* service = GetGameCenterService();
    if (service == nullptr || !authenticated)
    {
        QueueGameCenterCallback("AuthenticateCallbackWrapper", 0);
        return;
    }
    // Success is announced only after the photo request has ended, so a script that asks for the
    // image in its callback finds one stored. A failed photo does not turn the sign-in into a
    // failure.
    service->LoadPhoto(service->GetLocalPlayer(),
        [](std::string png, GameServiceError error)
        {
            DispatchToMainQueue(
                [png = std::move(png), failed = error.has_value()]
                {
                    SetLocalPlayerImage(UserImageFromPhotoResult(png, failed));
                    QueueGameCenterCallback("AuthenticateCallbackWrapper", 1);
                });
        });
}
} // namespace

// Answers at once with 0 when there is no service and with 1 when the player is already signed in;
// otherwise the service is asked and HandleAuthenticationResult decides.
void AuthenticateLocalPlayer()
{
    GameService* service = GetGameCenterService();
    if (service == nullptr)
    {
        CallGameCenterPlatform("AuthenticateCallbackWrapper", 0);
        return;
    }
    if (IsLocalPlayerAuthenticated())
    {
        CallGameCenterPlatform("AuthenticateCallbackWrapper", 1);
        return;
    }
    service->Authenticate(
        [](bool viewOffered, GameServiceError error)
        {
            // The missing error counts as success, but this matters only when no view was offered.
            DispatchToMainQueue([viewOffered, authenticated = !error.has_value()]
                { HandleAuthenticationResult(viewOffered, authenticated); });
        });
}

bool IsLocalPlayerAuthenticated()
{
    GameService* service = GetGameCenterService();
    return service != nullptr && service->IsAuthenticated();
}

// Without a service this gives an empty string, as GetLocalPlayerID does.
ScriptingStringPtr GetLocalPlayerAlias()
{
    GameService* service = GetGameCenterService();
    return GameCenterText(service != nullptr ? service->GetLocalPlayer().alias : std::string());
}

ScriptingStringPtr GetLocalPlayerID()
{
    GameService* service = GetGameCenterService();
    return GameCenterText(service != nullptr ? service->GetLocalPlayer().playerID : std::string());
}

bool IsLocalPlayerUnderage()
{
    GameService* service = GetGameCenterService();
    return service != nullptr && service->IsUnderage();
}

ScriptingObjectPtr GetLocalPlayerImageOrPlaceholder()
{
    // A stored image is used only while the player is signed in, so one left from an earlier
    // sign-in is not shown. Otherwise each call makes a new placeholder and stores it in place of
    // the old image.
    if (IsLocalPlayerAuthenticated())
    {
        if (ScriptingObjectPtr image = GetLocalPlayerImage())
            return image;
    }
    ScriptingObjectPtr placeholder = MakeUserImagePlaceholder();
    SetLocalPlayerImage(placeholder);
    return placeholder;
}

void LoadGameCenterFriends()
{
    if (!IsLocalPlayerAuthenticated())
    {
        CallGameCenterPlatform("TriggerFriendsCallbackWrapper", 0);
        return;
    }
    // The service needs no null test here, because the check above is false without one.
    GetGameCenterService()->LoadFriends(
        [](std::vector<GamePlayer> players, GameServiceError error)
        {
            DispatchToMainQueue(
                [players = std::move(players), failed = error.has_value()]
                {
                    // A failed load says so instead of reporting success with no friends.
                    if (failed)
                        QueueGameCenterCallback("TriggerFriendsCallbackWrapper", 0);
                    else
                        ProcessUsers(players, UserLoadKind::kFriends);
                });
        });
}

void LoadGameCenterUsers(ScriptingArrayPtr userIDs)
{
    // The IDs are copied into native strings, so the request does not depend on the script array.
    // A null element becomes an empty ID.
    std::vector<std::string> ids;
    const uint32_t count = userIDs != nullptr ? ScriptingArrayGetLength(userIDs) : 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        auto* id = static_cast<ScriptingStringPtr>(ScriptingArrayGetRef(userIDs, i));
        ids.emplace_back(id != nullptr ? ScriptingStringToUTF8(id).c_str() : "");
    }
    GameService* service = GetGameCenterService();
    // Without the service there is nobody to ask: finish rather than leave the script waiting.
    if (ids.empty() || service == nullptr)
    {
        FinishUserLoad(UserLoadKind::kUsers);
        return;
    }
    service->LoadPlayers(std::move(ids),
        [](std::vector<GamePlayer> players, GameServiceError error)
        {
            DispatchToMainQueue(
                [players = std::move(players), failed = error.has_value()]
                {
                    // A failed or empty answer ends the load without calling ClearUsers. The final
                    // callback has no argument, so it does not tell failure from success.
                    if (failed || players.empty())
                        FinishUserLoad(UserLoadKind::kUsers);
                    else
                        ProcessUsers(players, UserLoadKind::kUsers);
                });
        });
}

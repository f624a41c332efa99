/*
 * Connects scripts with the native news client. Starting a session hands the client two function
 * pointers; its calls come back through OnWillShowCreative and OnDidDismissCreative, which raise
 * the static events for script subscribers. Remote notifications are recognised by a campaign key
 * in their user info, rebuilt as a JSON record and passed on. Most other methods are thin forwards
 * to native entries, with returned texts converted to script strings. The events and the delegates
 * are static, so they are shared by the whole class and not tied to one component.
 */
#include "Game/Services/News/FernNewsBridge.h"

#include "Game/Flow/EventHandlers.h"
#include "Game/Services/News/NewsNotificationRelay.h"
#include "NativeKits/FNBridge.h"
#include "Platform/ScriptingRuntime/Boxing.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/ClassLibrary/Hashtable.h"
#include "Platform/ScriptingRuntime/ClassLibrary/Marshal.h"
#include "Platform/ScriptingRuntime/ClassLibrary/MonoPInvokeCallbackAttribute.h"
#include "Platform/ScriptingRuntime/Exception.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <cstring>
#include <string>

namespace Game
{
namespace
{
// A text the native side allocated, as a script string (null stays null); the buffer is freed.
managed::String* TakeNativeText(char* text)
{
    if (text == nullptr)
        return nullptr;
    managed::String* result = managed::String::NewFromUTF8(text);
    // The text is read into the script string before the buffer goes. The buffer has to come from
    // the C allocator, since free releases it.
    std::free(text);
    return result;
}

std::string TextOf(managed::String* text)
{
    // Null becomes an empty string, so the notification record holds a string even when there is
    // no alert body or sound name.
    return text != nullptr ? text->ToUTF8() : std::string();
}

// The mark that lets the runtime hand a handler to native code, naming the handler's delegate type.
template<class Callback> managed::Object* CallbackMarkOf()
{
    // One template serves both handler registrations, which differ only in their delegate type.
    auto* attribute = managed::New<managed::MonoPInvokeCallbackAttribute>();
    attribute->Construct(static_cast<managed::SystemType*>(managed::ClassOf<Callback>()->GetSystemType()));
    return attribute;
}

const char* TypeNameOf(managed::Object* object)
{
    // A null key or value is logged as "null" instead of being dereferenced.
    return object != nullptr ? object->GetClass()->GetName() : "null";
}
} // namespace

void FernNewsBridge::add_WillShowCreative(ShowCallback* handler)
{
    // The event is a static field holding the combined handler, so the new combination replaces
    // the old one here. The other three accessors work the same way.
    WillShowCreative = CombinedHandler(WillShowCreative, handler, true);
}

void FernNewsBridge::remove_WillShowCreative(ShowCallback* handler)
{
    WillShowCreative = CombinedHandler(WillShowCreative, handler, false);
}

void FernNewsBridge::add_DidDismissCreative(DismissCallback* handler)
{
    DidDismissCreative = CombinedHandler(DidDismissCreative, handler, true);
}

void FernNewsBridge::remove_DidDismissCreative(DismissCallback* handler)
{
    DidDismissCreative = CombinedHandler(DidDismissCreative, handler, false);
}

void FernNewsBridge::StartSession()
{
    // Starts without a view controller: the null is passed through to the native entry unchanged.
    StartSessionWithViewController(nullptr);
}

void FernNewsBridge::StartSessionWithViewController(void* viewController)
{
    // Kept in static fields: the native side only gets function pointers, and a handler must not
    // go to the collector while the client can still call it.
    const managed::Class* self = managed::ClassOf<FernNewsBridge>();
    // The null target goes with a static method. The lookup is by name, one parameter and static
    // only, so renaming OnWillShowCreative or changing its parameters means changing this line
    // too.
    showHandler = static_cast<ShowCallback*>(managed::CreateDelegate(managed::ClassOf<ShowCallback>(), nullptr,
        self->FindMethod("OnWillShowCreative", 1, managed::kSearchStaticOnly)));
    dismissHandler = static_cast<DismissCallback*>(managed::CreateDelegate(managed::ClassOf<DismissCallback>(), nullptr,
        self->FindMethod("OnDidDismissCreative", 1, managed::kSearchStaticOnly)));
    // Comes last because both delegates must already sit in their static fields when the client
    // receives the pointers and can start calling them.
    FNBridgeStartSession(static_cast<ViewController*>(viewController),
        managed::Marshal::GetFunctionPointerForDelegate<void(bool)>(showHandler),
        managed::Marshal::GetFunctionPointerForDelegate<void(bool)>(dismissHandler));
}

bool FernNewsBridge::IsNewsNotification(RadirEngine::iOS::RemoteNotification* notification)
{
    // A missing notification or missing user info raises the null-reference error, so a false
    // result means just one thing: the campaign key is absent.
    if (notification == nullptr)
        managed::RaiseNullReference();
    managed::IDictionary* info = notification->get_userInfo();
    if (info == nullptr)
        managed::RaiseNullReference();
    // The cast is unchecked, so the user info has to be a Hashtable and not some other
    // IDictionary.
    return reinterpret_cast<managed::Hashtable*>(info)->ContainsKey(managed::String::NewFromUTF8(kNewsCampaignKey));
}

void FernNewsBridge::HandleRemoteNotification(RadirEngine::iOS::RemoteNotification* notification)
{
    // Past this check the notification and its user info are known to be non-null and the key to
    // be present, which the code below relies on.
    if (!IsNewsNotification(notification))
        return;
    auto* info = reinterpret_cast<managed::Hashtable*>(notification->get_userInfo());
    // The value under the key has to be a boxed 32-bit integer.
    const int32_t campaignId
        = managed::UnboxAs<int32_t>(info->get_Item(managed::String::NewFromUTF8(kNewsCampaignKey)));
    // With the body "Hi", no sound, badge 1 and campaign 7, the dumped text is
    // {"alert_body":"Hi","badge":1,"campaign_id":7,"sound_name":""}; the library's default object
    // type sorts keys by name, whatever their order here.
    const nlohmann::json record
        = {{"alert_body", TextOf(notification->get_alertBody())}, {"sound_name", TextOf(notification->get_soundName())},
            {"badge", notification->get_applicationIconBadgeNumber()}, {"campaign_id", campaignId}};
    const std::string text = record.dump();
    // What a notification carries is the user's: the log shows its shape, never its values.
    NewsLog("FernNewsBridge: handing a news notification to the client (" + std::to_string(text.size()) + " bytes)");
    NewsLog("FernNewsBridge: user info of " + std::to_string(info->get_Count()) + " entries");
    for (int32_t index = 0; index < info->get_Count(); ++index)
    {
        // Keys and values are parallel arrays: the same index gives both halves of one entry.
        managed::Object* key = info->keys->Data()[index];
        managed::Object* value = info->values->Data()[index];
        NewsLog(std::string("FernNewsBridge: entry (") + TypeNameOf(key) + ") = (" + TypeNameOf(value) + ")");
    }
    // The pointer belongs to the local string, which lives until this method returns.
    FNBridgeLaunchedWithNotification(text.c_str());
}

void FernNewsBridge::SetPushToken(managed::ArrayOf<uint8_t>* token)
{
    // A null token is ignored, whereas an empty one is still passed on with length 0.
    if (token == nullptr)
        return;
    const size_t length = token->GetLength();
    // malloc(0) may return null, which the check below would take for a failed allocation. Asking
    // for at least one byte lets an empty token through.
    void* memory = std::malloc(length > 0 ? length : 1);
    if (memory == nullptr)
        return;
    std::memcpy(memory, token->Data(), length);
    FNBridgeSetPushToken(memory, int32_t(length));
    // The copy lasts only for the duration of the native call.
    std::free(memory);
}

// Entered from native code through the pointer made at session start; it is static because a plain
// function pointer carries no object. Without subscribers the call does nothing.
void FernNewsBridge::OnWillShowCreative(bool muteAudio)
{
    if (WillShowCreative != nullptr)
        WillShowCreative->Invoke(muteAudio);
}

void FernNewsBridge::OnDidDismissCreative(bool positiveActionTaken)
{
    if (DidDismissCreative != nullptr)
        DidDismissCreative->Invoke(positiveActionTaken);
}

void FernNewsBridge::ShowCreative()
{
    // Uses the same native entry as ShowCreativeExplicit, with the flag fixed to false.
    // HasPendingCreative pairs with its explicit form in the same way.
    FNBridgeShowCreative(false);
}

void FernNewsBridge::ShowCreativeExplicit(bool explicitRequest)
{
    FNBridgeShowCreative(explicitRequest);
}

void FernNewsBridge::ShowMoreGames()
{
    ::FNBridgeShowMoreGames();
}

bool FernNewsBridge::ShowPushCampaign()
{
    // The entry is called once and its result kept, so the log line and the return value describe
    // the same attempt.
    const bool shown = FNBridgeShowPushCampaign();
    NewsLog(shown ? "FernNewsBridge: a push campaign was shown" : "FernNewsBridge: no push campaign to show");
    return shown;
}

managed::String* FernNewsBridge::GetSupportIdentifier()
{
    // The native side gives up ownership of the returned buffer, so it goes through
    // TakeNativeText; a plain conversion would leak it. The support message and the creative JSON
    // follow the same rule.
    return TakeNativeText(FNBridgeSupportIdentifier());
}

int32_t FernNewsBridge::GetCurrentSupportResponseId()
{
    return FNBridgeCurrentSupportResponseId();
}

managed::String* FernNewsBridge::GetSupportResponseMessage(int32_t supportId)
{
    return TakeNativeText(FNBridgeSupportResponseMessage(supportId));
}

void FernNewsBridge::AcknowledgeSupportResponse(int32_t /*supportId*/)
{
    FNBridgeAcknowledgeSupportResponse();
}

managed::String* FernNewsBridge::GetNativeCreativeJSON()
{
    return TakeNativeText(FNBridgeNativeCreativeJSON());
}

bool FernNewsBridge::HasPendingCreative()
{
    return FNBridgeHasPendingCreative(false);
}

bool FernNewsBridge::HasPendingCreativeExplicit(bool explicitRequest)
{
    return FNBridgeHasPendingCreative(explicitRequest);
}

bool FernNewsBridge::HasPushCampaign()
{
    return FNBridgeHasPushCampaign();
}

int32_t FernNewsBridge::GetAvailableCampaignCount()
{
    return FNBridgeAvailableCampaignCount();
}

void FernNewsBridge::NativeCreativeViewedPositive(int32_t creativeId)
{
    FNBridgeNativeCreativeViewedPositive(creativeId);
}

void FernNewsBridge::NativeCreativeViewedNegative(int32_t creativeId)
{
    FNBridgeNativeCreativeViewedNegative(creativeId);
}

void FernNewsBridge::ResetCreativeViews()
{
    FNBridgeResetCreativeViews();
}

RADIR_MANAGED_CLASS(FernNewsBridge, RadirEngine::MonoBehaviour, "", "FernNewsBridge")
{
    RADIR_STATIC_FIELD(WillShowCreative).Private();
    RADIR_STATIC_FIELD(DidDismissCreative).Private();
    RADIR_STATIC_FIELD(showHandler).Private();
    RADIR_STATIC_FIELD(dismissHandler).Private();
    RADIR_METHOD(add_WillShowCreative);
    RADIR_METHOD(remove_WillShowCreative);
    RADIR_METHOD(add_DidDismissCreative);
    RADIR_METHOD(remove_DidDismissCreative);
    RADIR_METHOD(StartSession);
    // Registered under the name StartSession, so scripts see two overloads where C++ has two
    // method names. ShowCreative and HasPendingCreative are paired the same way below.
    RADIR_METHOD_AS("StartSession", &FernNewsBridge::StartSessionWithViewController);
    RADIR_METHOD(IsNewsNotification);
    RADIR_METHOD(HandleRemoteNotification);
    RADIR_METHOD(SetPushToken);
    // The delegate type in the mark has to agree with the one StartSessionWithViewController
    // creates for this method: ShowCallback here, DismissCallback for the next.
    RADIR_METHOD(OnWillShowCreative)
        .Private()
        .Attribute<managed::MonoPInvokeCallbackAttribute>(&CallbackMarkOf<ShowCallback>);
    RADIR_METHOD(OnDidDismissCreative)
        .Private()
        .Attribute<managed::MonoPInvokeCallbackAttribute>(&CallbackMarkOf<DismissCallback>);
    RADIR_METHOD(ShowCreative);
    RADIR_METHOD_AS("ShowCreative", &FernNewsBridge::ShowCreativeExplicit);
    RADIR_METHOD(ShowMoreGames);
    RADIR_METHOD(ShowPushCampaign);
    RADIR_METHOD(GetSupportIdentifier);
    RADIR_METHOD(GetCurrentSupportResponseId);
    RADIR_METHOD(GetSupportResponseMessage);
    RADIR_METHOD(AcknowledgeSupportResponse);
    RADIR_METHOD(GetNativeCreativeJSON);
    RADIR_METHOD(HasPendingCreative);
    RADIR_METHOD_AS("HasPendingCreative", &FernNewsBridge::HasPendingCreativeExplicit);
    RADIR_METHOD(HasPushCampaign);
    RADIR_METHOD(GetAvailableCampaignCount);
    RADIR_METHOD(NativeCreativeViewedPositive);
    RADIR_METHOD(NativeCreativeViewedNegative);
    RADIR_METHOD(ResetCreativeViews);
}
} // namespace Game

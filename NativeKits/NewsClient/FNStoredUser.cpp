/*
 * Turns the stored JSON record into a user and back. Reading starts from a fresh user and lays the
 * record's members over it, so a bad record costs only the stored fields; writing builds the same
 * four members again.
 */
#include "NativeKits/NewsClient/FNStoredUser.h"

#include "NativeKits/NewsClient/FNJsonValues.h"
#include "Platform/AppKit/PlatformDevice.h"

FNStoredUser::FNStoredUser()
{
    updateAdvertisingInformation();
}

FNStoredUser::FNStoredUser(const std::string& data)
    : FNStoredUser()
{
    // With exceptions turned off, broken text parses to a discarded value, which is no object, so
    // it leaves by the same return as a list or a number.
    const nlohmann::json record = nlohmann::json::parse(data, nullptr, false);
    if (!record.is_object())
        return;
    _identifier = FNTextValue(FNMember(record, "id"));
    if (const nlohmann::json* games = FNMember(record, "installed_games"); games != nullptr && games->is_array())
    {
        // Elements that are not texts are skipped, and the set drops duplicates.
        for (const nlohmann::json& game : *games)
        {
            if (game.is_string())
                _games.insert(game.get<std::string>());
        }
    }
    // A missing member reads as 0: the reference date itself, not "none".
    _lastViewTime = FNDoubleValue(FNMember(record, "last_view_time"));
    _notificationToken = FNTextValue(FNMember(record, "notification_token"));
}

FNStoredUser FNStoredUser::userWithData(const std::string& data)
{
    return FNStoredUser(data);
}

void FNStoredUser::updateAdvertisingInformation()
{
    _advertisingId = PlatformAdvertisingIdentifier();
    _advertisingLimitTracking = !PlatformAdvertisingTrackingEnabled();
}

nlohmann::json FNStoredUser::asDictionary() const
{
    nlohmann::json games = nlohmann::json::array();
    for (const std::string& game : _games)
        games.push_back(game);
    // The support identifier and the advertising fields are not written, so a user read back has
    // no support identifier until it is set again.
    return {
        {"id", FNTextOrNull(_identifier)},
        {"installed_games", std::move(games)},
        {"last_view_time", _lastViewTime.value_or(0.0)},
        {"notification_token", FNTextOrNull(_notificationToken)},
    };
}

std::string FNStoredUser::jsonData() const
{
    try
    {
        return asDictionary().dump();
    }
    catch (const nlohmann::json::exception&)
    {
        return std::string(); // a text that is not UTF-8
    }
}

#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <set>
#include <string>

// The user as the client store keeps them between launches ("user_store"). Dates are seconds
// since 2001-01-01 00:00:00 UTC. The advertising information is read from the platform whenever
// a user is made, never from the record.
class FNStoredUser
{
public:
    // init: no ids, no token, no last view time, no games.
    FNStoredUser();
    // initWithData: the record's fields; a record that is not a JSON object leaves the fresh user.
    explicit FNStoredUser(const std::string& data);
    static FNStoredUser userWithData(const std::string& data);

    void updateAdvertisingInformation();

    void setIdentifier(std::optional<std::string> identifier) { _identifier = std::move(identifier); }
    void setSupportIdentifier(std::optional<std::string> identifier) { _supportIdentifier = std::move(identifier); }
    void setNotificationToken(std::optional<std::string> token) { _notificationToken = std::move(token); }
    void setLastViewTime(std::optional<double> seconds) { _lastViewTime = seconds; }

    // "id", "installed_games", "last_view_time" (0 when none), "notification_token".
    nlohmann::json asDictionary() const;
    // The dictionary as compact JSON text; empty when it cannot be written.
    std::string jsonData() const;

    bool advertisingLimitTracking() const { return _advertisingLimitTracking; }
    const std::optional<std::string>& identifier() const { return _identifier; }
    const std::optional<std::string>& supportIdentifier() const { return _supportIdentifier; }
    const std::optional<double>& lastViewTime() const { return _lastViewTime; }
    const std::set<std::string>& games() const { return _games; }
    const std::string& advertisingId() const { return _advertisingId; }
    const std::optional<std::string>& notificationToken() const { return _notificationToken; }

private:
    bool _advertisingLimitTracking = true;
    std::optional<std::string> _identifier;
    std::optional<std::string> _supportIdentifier;
    std::optional<double> _lastViewTime;
    std::set<std::string> _games;
    std::string _advertisingId;
    std::optional<std::string> _notificationToken;
};

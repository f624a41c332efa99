#pragma once

#include <string>

namespace RadirEngine
{
struct Object;
}

namespace Game
{
// What the title screen and the news panel both do with the platform's notifications: hand the
// push token to the news client once it exists (tokenSent remembers it), hand over the news
// notifications, then clear every received one. The log never shows the token or the
// notifications' values.
void PassNotificationsToNews(bool& tokenSent);
// One line of the news scripts to the engine's information log.
void NewsLog(const std::string& text);
// Whether a scene reference of the news scripts still names a live object.
bool NewsTargetAlive(RadirEngine::Object* object);
} // namespace Game

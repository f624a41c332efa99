/*
 * Gives seconds from the installed source, or else the system clock's time since its epoch with
 * fractions kept.
 */
#include "ScriptApi/ImmediateGUI/WallClock.h"

#include <chrono>

namespace RadirEngine
{
double WallClock::Now()
{
    if (s_Source != nullptr)
        return s_Source();
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

void WallClock::SetSource(Source source)
{
    s_Source = source;
}
} // namespace RadirEngine

#pragma once

namespace RadirEngine
{
// The local wall-clock time that paces held slider paging, in seconds. Replaceable, so that the
// paging's 250 and 30 ms steps can be driven without waiting.
class WallClock
{
public:
    using Source = double (*)();

    static double Now();
    // Null puts the system clock back.
    static void SetSource(Source source);

private:
    static inline Source s_Source = nullptr;
};
} // namespace RadirEngine

#pragma once

#include <cstdint>

// The game's news settings from the configuration answer; both 0 until the first one.
class FNGameConfiguration
{
public:
    bool childDirected() const { return _childDirected; }
    void setChildDirected(bool on) { _childDirected = on; }
    uint64_t secondsBetweenViews() const { return _secondsBetweenViews; }
    void setSecondsBetweenViews(uint64_t seconds) { _secondsBetweenViews = seconds; }

private:
    bool _childDirected = false;
    uint64_t _secondsBetweenViews = 0;
};

#pragma once

#include "Platform/AppKit/UI/Window.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// What the overlays over the game (web page, ads) need around them: a key window of 320 x 480
// points, the interface state reset, host events cleared and recorded as delivered, and the main
// queue drained at the end.
class HostOverlayFixture : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The player loop's host-event step: the events it passes to scripts' static methods.
    static std::vector<int> DeliverHostEventsToScripts();

    // The player's pause state lives on the engine's settings, which the test process never
    // brings up: the checks run in a child with a build settings manager, pause notifications
    // recorded in PauseNotices(). Each failing check prints its line; the child's output is
    // empty when all pass.
    static std::string RunWithLivePauseState(const std::function<void()>& checks);

    std::unique_ptr<Window> m_Window;

public:
    // Each pause notification: true paused, false resumed.
    static std::vector<bool>& PauseNotices();
};

// A check inside RunWithLivePauseState.
#define OVERLAY_CHECK(condition)                                                                                       \
    do                                                                                                                 \
    {                                                                                                                  \
        if (!(condition))                                                                                              \
            std::printf("failed at line %d: %s\n", __LINE__, #condition);                                              \
    } while (false)

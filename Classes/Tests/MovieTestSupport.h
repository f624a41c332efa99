#pragma once

#include "Classes/Tests/HostViewFixture.h"
#include "Platform/AppKit/RunLoop.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/Player/ApplicationPause.h"
#include "Runtime/Player/BuildSettings.h"

#include <memory>

// The host's window and UI with a fresh run loop and an engine pause state that changes: the
// engine pauses only with build settings present, so a bare record stands in for them.
class MovieHostTest : public HostViewFixture
{
protected:
    void SetUp() override
    {
        HostViewFixture::SetUp();
        RunLoop::Main().Reset();
        CreateWindowAndUI();
        m_Build = std::make_unique<BuildSettings>(kMemBaseObject, kCreateObjectDefault);
        SetGameManager(kBuildSettingsSlot, m_Build.get());
        SetPauseStateWithoutNotification(kPlayerRunning);
    }

    void TearDown() override
    {
        RunLoop::Main().Reset();
        SetPauseStateWithoutNotification(kPlayerRunning);
        SetGameManager(kBuildSettingsSlot, nullptr);
        m_Build.reset();
        HostViewFixture::TearDown();
    }

private:
    std::unique_ptr<BuildSettings> m_Build;
};

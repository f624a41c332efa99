#include "Classes/Tests/HostOverlayFixture.h"

#include "Classes/Tests/ChildProcess.h"
#include "Platform/AppKit/MainQueue.h"
#include "Platform/AppKit/UI/ApplicationInterface.h"
#include "Runtime/CoreServices/Callbacks/GlobalCallbacks.h"
#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/Platform/iOS/HostEvents.h"
#include "Runtime/Player/ApplicationPause.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/SettingsClassRegistration.h"

#include <cstdio>

namespace
{
std::vector<int>* gDeliveredToScripts = nullptr;

void RecordOverlayPause(bool paused)
{
    HostOverlayFixture::PauseNotices().push_back(paused);
}

void RecordScriptEvent(HostEvent event)
{
    if (gDeliveredToScripts != nullptr)
        gDeliveredToScripts->push_back(int(event));
}
} // namespace

void HostOverlayFixture::SetUp()
{
    ResetApplicationInterface();
    m_Window = std::make_unique<Window>(Rect {0.0, 0.0, 320.0, 480.0});
    m_Window->MakeKeyAndVisible();
    ClearHostEvents();
    HostEventSinks sinks;
    sinks.invokeStaticScriptMethod = &RecordScriptEvent;
    SetHostEventSinks(sinks);
}

void HostOverlayFixture::TearDown()
{
    RunMainQueue();
    SetHostEventSinks(DefaultHostEventSinks());
    ClearHostEvents();
    m_Window.reset();
    ResetApplicationInterface();
}

std::vector<int> HostOverlayFixture::DeliverHostEventsToScripts()
{
    std::vector<int> delivered;
    gDeliveredToScripts = &delivered;
    DeliverHostEvents();
    gDeliveredToScripts = nullptr;
    return delivered;
}

std::vector<bool>& HostOverlayFixture::PauseNotices()
{
    static std::vector<bool> notices;
    return notices;
}

std::string HostOverlayFixture::RunWithLivePauseState(const std::function<void()>& checks)
{
    const ChildResult result = RunInChild(
        [&checks]
        {
            RunStartupCallbacks();
            RegisterSettingsClasses();
            Object::BuildClassRegistry();
            GetGameManagerTable().InitializeClassIDs();
            Object::RunClassInitializers();
            SetGameManager(kBuildSettingsSlot,
                static_cast<BuildSettings*>(
                    Object::CreateByClassID(BuildSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault)));
            SetPauseStateWithoutNotification(kPlayerRunning);
            GetGlobalCallbacks().playerPauseChanged.Register(&RecordOverlayPause);
            checks();
            RunMainQueue();
            std::fflush(stdout);
            return 0;
        });
    return result.exitCode == 0 ? result.output : "child ended with " + std::to_string(result.exitCode);
}

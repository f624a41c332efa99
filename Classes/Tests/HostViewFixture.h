#pragma once

#include "Classes/RadirAppController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// The host's views without the engine: a delegate with its window and engine view on a
// 375 x 667 point screen at scale 2, the screen manager, the interface state and the information
// list reset, console lines and posted notification names recorded, frames counted instead of
// run.
class HostViewFixture : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The delegate's window and view, then its UI (root controller, splash) as at launch.
    void CreateWindowAndUI();
    // How often the name was posted since the fixture began or the last clear.
    int PostedCount(const std::string& name) const;
    void ClearPosted() { m_Posted.clear(); }

    static int FramesRun();
    static bool LastFrameSuppressed();

    std::unique_ptr<RadirAppController> m_Controller;
    std::string m_Console;

private:
    std::vector<std::string> m_Posted;
    std::vector<int> m_ObserverTokens;
};

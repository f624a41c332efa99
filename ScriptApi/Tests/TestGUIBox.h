#pragma once

#include "Runtime/Cameras/GUI/GUIElement.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"

#include <string>
#include <vector>

namespace ScriptApiTests
{
// A GUI element covering a fixed pixel rectangle; notes its name in one shared log when drawn,
// with " (sRGB)" when the device writes sRGB.
class TestGUIBox : public GUIElement
{
    RADIR_OBJECT_CLASS(TestGUIBox, GUIElement, 311)

public:
    TestGUIBox(MemoryLabel label, ObjectCreationMode mode)
        : Super(label, mode)
    {
    }

    void RenderGUIElement(const Rectf&) override
    {
        DrawLog().push_back(std::string(GetName()) + (GetGfxDevice()->GetSRGBWrite() ? " (sRGB)" : ""));
    }
    Rectf GetScreenRect(const Rectf&) override { return rect; }

    static std::vector<std::string>& DrawLog()
    {
        static std::vector<std::string> log;
        return log;
    }

    Rectf rect;
};
} // namespace ScriptApiTests

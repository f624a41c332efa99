#pragma once

#include "ScriptApi/Widgets/InputField/TextInputPlatform.h"

namespace RadirEngine
{
struct Event;
}

namespace RadirEngine::UI
{
// Text entry over the immediate-mode GUI: the key and command events no GUI behaviour used, taken
// from its event queue; the engine-wide copy buffer; the running platform. A program that
// registers both the GUI's script classes and this library installs it. Main thread only.
class GUIEventTextInput final : public TextInputPlatform
{
public:
    bool PopEvent(KeyEventRecord* record) override;
    managed::String* GetClipboard() override;
    void SetClipboard(managed::String* text) override;
    int32_t GetPlatform() override;

    static void Install();

private:
    // The event's native record is freed with the runtime's end, as the GUI's own long-lived
    // events are: no collection finalises an object a static holds.
    static void ReleaseEvent();

    Event* m_Event = nullptr; // the queue's events are copied into it, made on first use
};
} // namespace RadirEngine::UI

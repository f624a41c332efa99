/*
 * Connects the canvas module to the engine by queueing its class registration and script calls and
 * installing pixel snapping. RegisterCanvas only hands over function pointers for the first two;
 * the engine runs them later, when it registers its classes and internal calls.
 */
#include "Runtime/Canvas/CanvasRegistration.h"

#include "Runtime/Canvas/Canvas.h"
#include "Runtime/Canvas/CanvasBindingCalls.h"
#include "Runtime/Canvas/CanvasGroup.h"
#include "Runtime/Canvas/CanvasRenderer.h"
#include "Runtime/Canvas/CanvasRendererBindingCalls.h"
#include "Runtime/Canvas/PixelSnapping.h"
#include "Runtime/Mono/ScriptingStartup.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/Player/ProgramModules.h"

namespace
{
void RegisterCanvasClasses()
{
    // Each class gives its register, initialise and clean-up functions; the null between the last
    // two leaves that callback unused.
    RegisterClassCallbacks(
        UI::Canvas::kClassID, &UI::Canvas::RegisterClass, &UI::Canvas::InitializeClass, nullptr, &UI::Canvas::CleanupClass);
    RegisterClassCallbacks(UI::CanvasGroup::kClassID, &UI::CanvasGroup::RegisterClass, &UI::CanvasGroup::InitializeClass,
        nullptr, &UI::CanvasGroup::CleanupClass);
    RegisterClassCallbacks(UI::CanvasRenderer::kClassID, &UI::CanvasRenderer::RegisterClass,
        &UI::CanvasRenderer::InitializeClass, nullptr, &UI::CanvasRenderer::CleanupClass);
}
} // namespace

void RegisterCanvas()
{
    AddProgramClassRegistration(&RegisterCanvasClasses);
    static bool callsAdded = false;
    // The guard covers only the two internal-call registrations, so a repeated call does not add
    // them again. The class registration and the pixel snapping lie outside it and run on each
    // call.
    if (!callsAdded)
    {
        AddEngineInternalCallRegistration(&RegisterCanvasBindingCalls);
        AddEngineInternalCallRegistration(&RegisterCanvasRendererBindingCalls);
    }
    callsAdded = true;
    UI::InstallPixelSnapping();
}

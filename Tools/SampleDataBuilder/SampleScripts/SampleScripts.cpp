/*
 * Puts the three script classes into one image definition and registers it, unless the registry
 * already finds an image of that name, so a second call adds nothing.
 */
#include "Tools/SampleDataBuilder/SampleScripts/SampleScripts.h"

#include "Platform/ScriptingRuntime/Registry.h"
#include "Tools/SampleDataBuilder/SampleScripts/CrateBehaviour.h"
#include "Tools/SampleDataBuilder/SampleScripts/SampleBehaviour.h"

void RegisterSampleScripts()
{
    static const managed::ImageDefinition image
        = managed::MakeImageDefinition<SampleBehaviour, SampleWaitRoutine, CrateBehaviour>(kSampleScriptsImageName);
    if (managed::Registry::FindImage(kSampleScriptsImageName) == nullptr)
        managed::Registry::RegisterImage(image);
}

#include "Runtime/Player/BuiltInModules.h"

#include "Runtime/Player/ProgramModules.h"

void RegisterBuiltInModules()
{
    // Animation, audio, particles, both physics engines, text, canvas and immediate-mode GUI
    // register here, in that order, as each module joins the build; those of libraries above the
    // player come from the program.
    RunProgramModuleRegistrations();
}

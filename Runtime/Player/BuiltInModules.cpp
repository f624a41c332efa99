#include "Runtime/Player/BuiltInModules.h"

void RegisterBuiltInModules()
{
    // Animation, audio, particles, both physics engines, text, canvas and immediate-mode GUI
    // register here, in that order, as each module joins the build.
}

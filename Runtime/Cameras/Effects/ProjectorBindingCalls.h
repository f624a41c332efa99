#pragma once

// The internal call of "RadirEngine.Projector" for the scripting bridge's list.
void RegisterProjectorBindingCalls();

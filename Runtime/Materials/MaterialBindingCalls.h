#pragma once

// The internal calls of "RadirEngine.Material" for the scripting bridge's list.
void RegisterMaterialBindingCalls();

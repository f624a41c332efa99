#pragma once

struct ControllerConstant;

// Checks once, after loading, every index the runtime follows without looking: layers' state
// machines, default states, transition and selector destinations, blend-tree indices and the
// child data of blend nodes, parameter slots. Logs an error naming the asset and returns false at
// the first bad one.
bool CheckControllerConstant(const ControllerConstant& constant, const char* assetName);

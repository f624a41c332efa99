#pragma once

// The internal calls of the script API's value types: the power-of-two rounding, the quaternion
// inverse and Euler conversions, the global random draws and the rectangle offset record.
// Registered with the others when the scripting runtime starts.
void RegisterValueTypeCalls();

#pragma once

// The internal calls of asynchronous operation handles, resource loading and unloading, and the
// scene manager's script queries.
void RegisterAssetBindingCalls();

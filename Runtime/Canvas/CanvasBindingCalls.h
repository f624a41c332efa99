#pragma once

// The internal calls of the script classes Canvas and CanvasGroup. Each converts its script
// object first and raises a null reference (empty message) for a null or destroyed one.
void RegisterCanvasBindingCalls();

#pragma once

// The internal calls of the script API's Transform, RectTransform and Behaviour classes: poses,
// hierarchy and sibling order, the rectangle layout values and the enabled flag.
void RegisterTransformBindingCalls();

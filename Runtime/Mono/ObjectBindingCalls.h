#pragma once

// The internal calls of the script API's object, component, behaviour and game object classes
// that exist so far: destruction, identity text, name, cloning, the transform and game object of
// a component, the component fast path and game object creation. Registered with the others when
// the scripting runtime starts.
void RegisterObjectBindingCalls();

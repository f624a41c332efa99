#pragma once

class IAnimationBinding;

// What the core asks of the animation module once it has published itself (GetIAnimation).
class IAnimation
{
public:
    virtual ~IAnimation() = default;

    // The per-frame step after the scripts' updates.
    virtual void Update() = 0;
    // Takes a custom binding for a class id and custom binding type; the caller keeps it alive
    // while the module runs.
    virtual void RegisterCustomBinding(int /*classID*/, int /*customBindingType*/, IAnimationBinding* /*binding*/) { }
};

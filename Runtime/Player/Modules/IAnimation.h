#pragma once

// What the core asks of the animation module once it has published itself (GetIAnimation).
class IAnimation
{
public:
    virtual ~IAnimation() = default;

    // The per-frame step after the scripts' updates.
    virtual void Update() = 0;
};

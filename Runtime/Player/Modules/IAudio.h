#pragma once

// What the core asks of the audio module once it has published itself (GetIAudio). The module
// derives from it and adds its own operations.
class IAudio
{
public:
    virtual ~IAudio() = default;

    virtual void SetPlayerPause(bool paused) = 0;
    virtual void FixedUpdate() = 0;
    virtual void Update() = 0;
    virtual void BeforeRender() = 0;
    virtual void StopAllAudioSources() = 0;
};

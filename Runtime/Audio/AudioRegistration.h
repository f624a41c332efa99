#pragma once

// What a program calls to have audio: once, before the engine starts, RegisterAudio (the audio
// classes join the engine's class list, the audio module its built-in modules). Optionally, also
// before start-up, SetAudioOutput to send the mix to a WAV file and pace it by the program's own
// clock instead of real time.
void RegisterAudio();

// `wavPath`: 16-bit PCM at the output rate, written as the mix goes (null or empty: the null
// sink). `clock`: seconds, safe to call from the mixer thread; the mix keeps up with it (null:
// real time).
void SetAudioOutput(const char* wavPath, double (*clock)());

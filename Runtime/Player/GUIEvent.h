#pragma once

#include "Runtime/CoreServices/Math/Vector2f.h"

#include <cstdint>

// One input event of the immediate-mode GUI. Each copy owns its own command-name text.
struct GUIEvent
{
    enum Type : int32_t
    {
        kMouseDown = 0,
        kMouseUp = 1,
        kMouseMove = 2,
        kMouseDrag = 3,
        kIgnore = 11, // the empty event, never queued
        kUsed = 12, // a handler has used it
        kLayout = 16, // never queued either
    };

    explicit GUIEvent(int32_t displayIndex = 0);
    GUIEvent(const GUIEvent& other);
    GUIEvent& operator=(const GUIEvent& other);
    ~GUIEvent();

    // Readers take a missing name as "".
    const char* GetCommandName() const { return commandName != nullptr ? commandName : ""; }
    void SetCommandName(const char* name);

    int32_t type;
    Vector2f position; // pointer position on the screen
    Vector2f delta; // pointer movement since the previous frame
    int32_t button;
    int32_t modifiers;
    float pressure;
    int32_t clickCount;
    uint16_t character;
    uint16_t keyCode;
    int32_t displayIndex;

private:
    static char* DuplicateText(const char* text);

    char* commandName; // owned, zero-terminated, or null
};

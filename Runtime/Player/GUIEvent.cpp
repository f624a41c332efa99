/*
 * Each event holds its command name in a heap block of its own, which the constructors,
 * assignment, destructor and setter keep to one owner. Text enters through DuplicateText and
 * leaves through delete[], so copies can be queued and destroyed independently.
 */
#include "Runtime/Player/GUIEvent.h"

#include <cstring>

GUIEvent::GUIEvent(int32_t inDisplayIndex)
    : type(kIgnore)
    , button(0)
    , modifiers(0)
    , pressure(0.0f)
    , clickCount(0)
    , character(0)
    , keyCode(0)
    , displayIndex(inDisplayIndex)
    , commandName(nullptr)
{
}

GUIEvent::GUIEvent(const GUIEvent& other)
    : type(other.type)
    , position(other.position)
    , delta(other.delta)
    , button(other.button)
    , modifiers(other.modifiers)
    , pressure(other.pressure)
    , clickCount(other.clickCount)
    , character(other.character)
    , keyCode(other.keyCode)
    , displayIndex(other.displayIndex)
    , commandName(DuplicateText(other.commandName))
{
}

GUIEvent& GUIEvent::operator=(const GUIEvent& other)
{
    // Self-assignment would only copy the name and every field onto themselves.
    if (this == &other)
        return *this;
    // Duplicated before the old text goes, so assigning an event its own text stays safe.
    char* name = DuplicateText(other.commandName);
    delete[] commandName;
    commandName = name;
    type = other.type;
    position = other.position;
    delta = other.delta;
    button = other.button;
    modifiers = other.modifiers;
    pressure = other.pressure;
    clickCount = other.clickCount;
    character = other.character;
    keyCode = other.keyCode;
    displayIndex = other.displayIndex;
    return *this;
}

GUIEvent::~GUIEvent()
{
    delete[] commandName;
}

void GUIEvent::SetCommandName(const char* name)
{
    // The copy is made before the delete because name may point at this event's current text, as
    // GetCommandName returns it.
    char* copy = DuplicateText(name);
    delete[] commandName;
    commandName = copy;
}

char* GUIEvent::DuplicateText(const char* text)
{
    // Null stays null, which delete[] accepts.
    if (text == nullptr)
        return nullptr;
    const size_t length = std::strlen(text);
    // One more char for the terminator: "Copy" takes 5.
    char* copy = new char[length + 1];
    std::memcpy(copy, text, length + 1);
    return copy;
}

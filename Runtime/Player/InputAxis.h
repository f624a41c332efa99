#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"
#include "Runtime/CoreServices/Hashing/StringHash.h"
#include "Runtime/Player/KeyNames.h"
#include "Runtime/Serialization/Transfer/TypeTreeReadTransfer.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

class InputManager;

// One named virtual axis ("Horizontal", "Fire1", ...), driven by keys, mouse movement or a
// joystick axis. Several axes may share a name; queries combine them.
class InputAxis
{
public:
    enum Type : int32_t
    {
        kKeyOrButton = 0,
        kMouseMovement = 1,
        kJoystickAxis = 2,
    };

    InputAxis();
    explicit InputAxis(const char* name);

    const CoreString& GetName() const { return m_Name; }
    uint32_t GetNameHash() const { return nameHash; }
    void SetName(const char* name);
    // Exact and case-sensitive; the hash is compared first.
    bool HasName(const char* name, size_t length, uint32_t hash) const
    {
        return nameHash == hash && m_Name.size() == length && std::memcmp(m_Name.data(), name, length) == 0;
    }

    // Recomputes value and rawValue from the input state, deltaTime being the frame's.
    void Update(const InputManager& input, float deltaTime);

    static const char* GetTypeString() { return "InputAxis"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer);

private:
    CoreString m_Name;
    uint32_t nameHash;

public:
    CoreString descriptiveName; // display texts, never read at run time
    CoreString descriptiveNegativeName;
    int32_t positiveButton; // key codes
    int32_t negativeButton;
    int32_t altPositiveButton;
    int32_t altNegativeButton;
    int32_t joyNum; // joystick row: 0 all joysticks merged, 1 to 11 one joystick
    int32_t type; // Type
    float value;
    float rawValue; // -1, 0 or 1 for key axes; the unprocessed input for the others
    int32_t axis; // the mouse or joystick input that drives the axis
    float gravity; // units per second back toward 0 for key axes
    float dead; // joystick dead zone
    float sensitivity; // units per second for keys, a factor for mouse and joystick
    bool snap; // a key axis jumps to 0 when the opposite direction is pressed
    bool invert;

private:
    template<class TransferFunction>
    static void TransferKeyName(TransferFunction& transfer, int32_t& code, const char* name);
};

template<class TransferFunction>
void InputAxis::TransferKeyName(TransferFunction& transfer, int32_t& code, const char* name)
{
    // Buttons are stored by key name: a name not in the table reads as 0, which no key sets.
    constexpr TransferMetaFlags kMeta = 0x800;
    CoreString text;
    if constexpr (std::is_same_v<TransferFunction, TypeTreeReadTransfer>)
    {
        // Data stored without this button leaves the code as it is.
        StoredValueConverter converter = nullptr;
        const int found = transfer.BeginTransfer(name, CommonString::kString, &converter, false);
        if (found == kNotFound)
            return;
        if (found > 0)
            transfer.TransferStringData(text);
        else if (converter != nullptr)
            converter(&text, transfer);
        transfer.EndTransfer();
        code = KeyNameToCode(text.c_str());
    }
    else if constexpr (TransferFunction::kIsReading)
    {
        transfer.Transfer(text, name, kMeta);
        code = KeyNameToCode(text.c_str());
    }
    else
    {
        text = KeyCodeToName(code);
        transfer.Transfer(text, name, kMeta);
    }
}

template<class TransferFunction> void InputAxis::Transfer(TransferFunction& transfer)
{
    // The stored order puts each negative button before its positive one.
    transfer.SetVersion(3);
    transfer.Transfer(m_Name, "m_Name");
    if constexpr (TransferFunction::kIsReading)
        nameHash = HashString32(m_Name.c_str());
    transfer.Transfer(descriptiveName, "descriptiveName");
    transfer.Transfer(descriptiveNegativeName, "descriptiveNegativeName");
    TransferKeyName(transfer, negativeButton, "negativeButton");
    TransferKeyName(transfer, positiveButton, "positiveButton");
    TransferKeyName(transfer, altNegativeButton, "altNegativeButton");
    TransferKeyName(transfer, altPositiveButton, "altPositiveButton");
    transfer.Transfer(gravity, "gravity");
    transfer.Transfer(dead, "dead");
    transfer.Transfer(sensitivity, "sensitivity", 0x800);
    transfer.Transfer(snap, "snap");
    transfer.Transfer(invert, "invert");
    transfer.Align();
    transfer.Transfer(type, "type", 0x800);
    transfer.Transfer(axis, "axis");
    transfer.Transfer(joyNum, "joyNum");
}

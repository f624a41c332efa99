#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Containers/dynamic_bitset.h"
#include "Runtime/CoreServices/Math/Vector2f.h"
#include "Runtime/ObjectModel/GlobalGameManager.h"
#include "Runtime/Player/InputAxis.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

// The state of keys, mouse buttons, mouse movement and joysticks, and the project's named virtual
// axes that scripts query. The platform layer feeds it at the start of a frame; the player loop
// updates the axes before the fixed-step loop and clears the per-frame state at the end.
//
// Main thread only; no locks.
class InputManager : public GlobalGameManager
{
    RADIR_OBJECT_CLASS(InputManager, GlobalGameManager, 13)

public:
    static constexpr int kJoystickRowCount = 12; // row 0 merges joysticks 1 to 11
    static constexpr int kJoystickAxisCount = 28;

    InputManager(MemoryLabel label, ObjectCreationMode mode);
    ~InputManager() override;

    // Class initialisation and clean-up: the key-name index the defaults and stored data need.
    static void InitializeClass();
    static void CleanupClass();

    void CheckConsistency() override;
    void Reset() override;
    RADIR_DECLARE_RUN_TRANSFER

    template<class TransferFunction> void Transfer(TransferFunction& transfer);

    // Key queries. GetKey counts a key that went down this frame even when it is up again.
    bool GetKey(int code) const
    {
        return IsValidKey(code) && (keysHeld.test(size_t(code)) || keysDown.test(size_t(code)));
    }
    bool GetKeyDown(int code) const { return IsValidKey(code) && keysDown.test(size_t(code)); }
    bool GetKeyUp(int code) const { return IsValidKey(code) && keysUp.test(size_t(code)); }
    bool GetMouseButton(int button) const { return IsMouseButton(button) && GetKey(kFirstMouseButtonKeyCode + button); }
    bool GetMouseButtonDown(int button) const
    {
        return IsMouseButton(button) && GetKeyDown(kFirstMouseButtonKeyCode + button);
    }
    bool GetMouseButtonUp(int button) const
    {
        return IsMouseButton(button) && GetKeyUp(kFirstMouseButtonKeyCode + button);
    }
    bool GetAnyKey() const { return keysHeld.any() || keysDown.any(); }

    // Axis queries by exact name; names no axis has answer 0 or false.
    float GetAxis(const char* name) const;
    float GetAxisRaw(const char* name) const;
    bool GetButton(const char* name) const;
    bool GetButtonDown(const char* name) const;

    // Feeding, by the platform layer at the start of a frame.
    void SetKeyState(int code, bool down);
    void SetJoystickAxis(int row, int axis, float value);
    float GetJoystickAxis(int row, int axis) const;
    void SetMousePosition(const Vector2f& position) { mousePosition = position; }
    void SetMouseDelta(const Vector2f& delta) { mouseDelta = delta; }
    void SetMouseScrollDelta(const Vector2f& delta) { mouseScrollDelta = delta; }
    const Vector2f& GetMousePosition() const { return mousePosition; }
    const Vector2f& GetMouseDelta() const { return mouseDelta; }
    const Vector2f& GetMouseScrollDelta() const { return mouseScrollDelta; }

    // Per frame, by the player loop: merge the joysticks and update every axis with the time
    // manager's delta time; at the end of the frame drop what belongs to the frame.
    void UpdateJoystickAxes();
    void UpdateJoystickAxes(float deltaTime);
    void ClearFrameState();
    // Everything but the mouse position back to rest.
    void ClearInputState();

    void MakeDefaultAxes();
    // Appends the two "Submit" axes and "Cancel".
    static void AddSubmitCancelAxes(dynamic_array<InputAxis>& axes);

    const dynamic_array<InputAxis>& GetAxes() const { return m_Axes; }
    dynamic_array<InputAxis>& GetAxes() { return m_Axes; }

    const CoreString& GetCompositionString() const { return compositionString; }
    // Where an input method hands in its uncommitted text (UTF-8).
    void SetCompositionString(const CoreString& text) { compositionString = text; }
    void SetCompositionCursorPos(const Vector2f& position) { compositionCursorPos = position; }
    const Vector2f& GetCompositionCursorPos() const { return compositionCursorPos; }
    void SetIMECompositionMode(int mode) { imeCompositionMode = mode; }
    int GetIMECompositionMode() const { return imeCompositionMode; }
    // Set once a quit is requested; the host shuts down after the frame. Never cleared.
    void SetQuitRequested() { quitRequested = true; }
    bool IsQuitRequested() const { return quitRequested; }
    void SetEmulateMouseWithTouches(bool emulate) { emulateMouseWithTouches = emulate; }
    bool GetEmulateMouseWithTouches() const { return emulateMouseWithTouches; }

private:
    static bool IsValidKey(int code) { return code >= 0 && code < kKeyCodeCount; }
    static bool IsMouseButton(int button) { return button >= 0 && button < kMouseButtonCount; }
    template<class TransferFunction> void TransferAxes(TransferFunction& transfer);

    dynamic_array<InputAxis> m_Axes;
    dynamic_bitset keysHeld;
    dynamic_bitset keysDown; // went down during this frame
    dynamic_bitset keysUp; // went up during this frame
    Vector2f mouseDelta;
    Vector2f mouseScrollDelta;
    Vector2f mousePosition;
    float joystickAxes[kJoystickRowCount][kJoystickAxisCount];
    CoreString compositionString; // nothing on this platform fills it
    Vector2f compositionCursorPos;
    int imeCompositionMode;
    bool quitRequested;
    bool emulateMouseWithTouches; // drive mouse buttons 0 to 2 from the first three touches
};

InputManager& GetInputManager();
InputManager* GetInputManagerPtr();

template<class TransferFunction> void InputManager::TransferAxes(TransferFunction& transfer)
{
    constexpr TransferMetaFlags kMeta = 0x800;
    if constexpr (std::is_same_v<TransferFunction, TypeTreeReadTransfer>)
    {
        // Stored axes replace the whole list; data without the field keeps the current axes.
        if (transfer.BeginTransfer("m_Axes", CommonString::kVector, nullptr, true) == kNotFound)
            return;
        dynamic_array<InputAxis> axes(kMemInput);
        int32_t count = 0;
        if (transfer.BeginArrayTransfer("Array", "Array", count))
        {
            axes.resize_initialized(size_t(count));
            for (InputAxis& axis : axes)
                transfer.Transfer(axis, "data");
            transfer.EndArrayTransfer();
        }
        transfer.EndTransfer();
        m_Axes.swap(axes);
    }
    else if constexpr (TransferFunction::kIsReading)
    {
        dynamic_array<InputAxis> axes(kMemInput);
        transfer.Transfer(axes, "m_Axes", kMeta);
        m_Axes.swap(axes);
    }
    else
        transfer.Transfer(m_Axes, "m_Axes", kMeta);
}

template<class TransferFunction> void InputManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    TransferAxes(transfer);
    // Projects stored before the submit and cancel axes existed gain them.
    if constexpr (std::is_same_v<TransferFunction, TypeTreeReadTransfer>)
    {
        if (transfer.IsStoredVersionAtMost(1))
            AddSubmitCancelAxes(m_Axes);
    }
}

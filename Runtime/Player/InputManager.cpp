/*
 * Turns raw key, mouse and joystick state into the answers scripts get when they ask for an axis
 * or button by name. The feeding calls fill the key bitsets, joystick rows and mouse deltas;
 * UpdateJoystickAxes then merges the joysticks and advances each axis in m_Axes, and the name
 * queries read the results. ClearFrameState must come after the frame's queries, because it drops
 * the down and up edges they rely on. Several axes may share one name, so queries walk the whole
 * list and combine the matches. The default axes are built from constant tables through the
 * key-name index.
 */
#include "Runtime/Player/InputManager.h"

#include "Runtime/CoreServices/Hashing/StringHash.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/Player/TimeManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

// Class initialisation builds the key-name index, which the default axes and stored axes use to
// turn key names into codes.
RADIR_IMPLEMENT_OBJECT_CLASS(InputManager)
RADIR_IMPLEMENT_RUN_TRANSFER(InputManager)

namespace
{
// One row of the default tables. Keys are kept as names so the tables can be constexpr; AppendAxes
// resolves them to codes at run time.
struct DefaultAxis
{
    const char* name;
    int type;
    const char* positiveButton;
    const char* negativeButton;
    const char* altPositiveButton;
    const char* altNegativeButton;
    float gravity;
    float dead;
    float sensitivity;
    bool snap;
    bool invert;
    int axis;
};

// clang-format off
constexpr DefaultAxis kDefaultAxes[] = {
    {"Horizontal", 0, "right", "left", "d", "a", 3, 0.001f, 3, true, false, 0},
    {"Vertical", 0, "up", "down", "w", "s", 3, 0.001f, 3, true, false, 0},
    {"Fire1", 0, "left ctrl", "", "mouse 0", "", 1000, 0.001f, 1000, false, false, 0},
    {"Fire2", 0, "left alt", "", "mouse 1", "", 1000, 0.001f, 1000, false, false, 0},
    {"Fire3", 0, "left shift", "", "mouse 2", "", 1000, 0.001f, 1000, false, false, 0},
    {"Jump", 0, "space", "", "", "", 1000, 0.001f, 1000, false, false, 0},
    {"Mouse X", 1, "", "", "", "", 0, 0, 0.1f, false, false, 0},
    {"Mouse Y", 1, "", "", "", "", 0, 0, 0.1f, false, false, 1},
    {"Mouse ScrollWheel", 1, "", "", "", "", 0, 0, 0.1f, false, false, 2},
    {"Horizontal", 2, "", "", "", "", 0, 0.19f, 1, false, false, 0},
    {"Vertical", 2, "", "", "", "", 0, 0.19f, 1, false, true, 1},
    {"Fire1", 0, "joystick button 0", "", "", "", 1000, 0.001f, 1000, false, false, 0},
    {"Fire2", 0, "joystick button 1", "", "", "", 1000, 0.001f, 1000, false, false, 0},
    {"Fire3", 0, "joystick button 2", "", "", "", 1000, 0.001f, 1000, false, false, 0},
    {"Jump", 0, "joystick button 3", "", "", "", 1000, 0.001f, 1000, false, false, 0},
};

// Kept apart from kDefaultAxes so that stored data from before these axes existed can gain just
// these rows. The two "Submit" rows act as one button with four keys, since queries combine axes
// of the same name.
constexpr DefaultAxis kSubmitCancelAxes[] = {
    {"Submit", 0, "return", "", "joystick button 0", "", 1000, 0.001f, 1000, false, false, 0},
    {"Submit", 0, "enter", "", "space", "", 1000, 0.001f, 1000, false, false, 0},
    {"Cancel", 0, "escape", "", "joystick button 1", "", 1000, 0.001f, 1000, false, false, 0},
};
// clang-format on

void AppendAxes(dynamic_array<InputAxis>& axes, const DefaultAxis* rows, size_t count)
{
    for (size_t i = 0; i < count; ++i)
    {
        const DefaultAxis& row = rows[i];
        // The reference is used only within this pass: the next emplace_back may move the array's
        // storage.
        InputAxis& axis = axes.emplace_back(row.name);
        axis.type = row.type;
        // An empty name resolves to code 0, which is never held, so an unused button slot stays
        // silent.
        axis.positiveButton = KeyNameToCode(row.positiveButton);
        axis.negativeButton = KeyNameToCode(row.negativeButton);
        axis.altPositiveButton = KeyNameToCode(row.altPositiveButton);
        axis.altNegativeButton = KeyNameToCode(row.altNegativeButton);
        axis.gravity = row.gravity;
        axis.dead = row.dead;
        axis.sensitivity = row.sensitivity;
        axis.snap = row.snap;
        axis.invert = row.invert;
        axis.axis = row.axis;
    }
}

// Walks the axes of one name: hash first, then the whole text.
template<class Function>
void ForEachAxisNamed(const dynamic_array<InputAxis>& axes, const char* name, Function function)
{
    // A null name matches nothing, so the callers keep their starting answer of 0 or false.
    if (name == nullptr)
        return;
    const size_t length = std::strlen(name);
    const uint32_t hash = HashString32(name);
    for (const InputAxis& axis : axes)
    {
        // The callback returns true to stop the walk, so a query can end at the first pressed axis
        // or visit each match.
        if (axis.HasName(name, length, hash) && function(axis))
            return;
    }
}

// The value of largest magnitude; the earlier axis wins a tie.
float StrongestAxisValue(const dynamic_array<InputAxis>& axes, const char* name, bool raw)
{
    // The sign is kept and only the magnitude compared: with matches of 0.4 and -0.9 the answer is
    // -0.9. Starting from 0 also gives the answer for a name without axes.
    float strongest = 0.0f;
    ForEachAxisNamed(axes, name,
        [&](const InputAxis& axis)
        {
            // Only key axes have a separate raw reading here; for the other types a raw query
            // gives the same value as a plain one.
            const float value = raw && axis.type == InputAxis::kKeyOrButton ? axis.rawValue : axis.value;
            if (std::fabs(value) > std::fabs(strongest))
                strongest = value;
            return false;
        });
    return strongest;
}
} // namespace

InputManager::InputManager(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode)
    , m_Axes(kMemInput)
    , keysHeld(kKeyCodeCount, kMemInput)
    , keysDown(kKeyCodeCount, kMemInput)
    , keysUp(kKeyCodeCount, kMemInput)
    , joystickAxes {}
    , imeCompositionMode(0)
    , quitRequested(false)
    , emulateMouseWithTouches(true)
{
    // m_Axes is empty at this point, which matters because MakeDefaultAxes appends.
    MakeDefaultAxes();
}

InputManager::~InputManager() = default;

void InputManager::InitializeClass()
{
    BuildKeyNameIndex();
}

void InputManager::CleanupClass()
{
    ClearKeyNameIndex();
}

void InputManager::CheckConsistency()
{
    Super::CheckConsistency();
    // Key, joystick and axis values gathered before the check are dropped, so the axes start from
    // rest.
    ClearInputState();
}

void InputManager::Reset()
{
    Super::Reset();
    // Without this clear, the defaults would be added behind the existing axes and each name would
    // match twice as many.
    m_Axes.clear();
    compositionString.clear();
    MakeDefaultAxes();
}

// Appends without clearing, so the list should be empty beforehand, as it is in the constructor
// and in Reset.
void InputManager::MakeDefaultAxes()
{
    AppendAxes(m_Axes, kDefaultAxes, std::size(kDefaultAxes));
    AddSubmitCancelAxes(m_Axes);
}

void InputManager::AddSubmitCancelAxes(dynamic_array<InputAxis>& axes)
{
    AppendAxes(axes, kSubmitCancelAxes, std::size(kSubmitCancelAxes));
}

float InputManager::GetAxis(const char* name) const
{
    return StrongestAxisValue(m_Axes, name, false);
}

float InputManager::GetAxisRaw(const char* name) const
{
    return StrongestAxisValue(m_Axes, name, true);
}

bool InputManager::GetButton(const char* name) const
{
    bool pressed = false;
    ForEachAxisNamed(m_Axes, name,
        [&](const InputAxis& axis)
        {
            // The axis type is not checked here, unlike in GetButtonDown. GetKey also counts a key
            // pressed and released within the frame, so a short tap is seen.
            pressed = GetKey(axis.positiveButton) || GetKey(axis.negativeButton) || GetKey(axis.altPositiveButton)
                || GetKey(axis.altNegativeButton);
            return pressed;
        });
    return pressed;
}

bool InputManager::GetButtonDown(const char* name) const
{
    bool pressed = false;
    ForEachAxisNamed(m_Axes, name,
        [&](const InputAxis& axis)
        {
            pressed = axis.type == InputAxis::kKeyOrButton
                && (GetKeyDown(axis.positiveButton) || GetKeyDown(axis.negativeButton)
                    || GetKeyDown(axis.altPositiveButton) || GetKeyDown(axis.altNegativeButton));
            return pressed;
        });
    return pressed;
}

void InputManager::SetKeyState(int code, bool down)
{
    // Code 0 is no key: nothing sets it, so buttons stored without a name never fire.
    if (code <= 0 || code >= kKeyCodeCount)
        return;
    // Edges are recorded only on a change, so the held bit is tested before it is written. A
    // repeated down for a held key sets no new keysDown bit. A press and release in one frame
    // leaves both edge bits set and the held bit clear.
    const size_t bit = size_t(code);
    if (down)
    {
        if (!keysHeld.test(bit))
            keysDown.set(bit);
        keysHeld.set(bit);
    }
    else
    {
        if (keysHeld.test(bit))
            keysUp.set(bit);
        keysHeld.reset(bit);
    }
}

void InputManager::SetJoystickAxis(int row, int axis, float value)
{
    // Values outside the table are ignored. A value written to row 0 lasts only until the next
    // update, which rebuilds that row from the others.
    if (row >= 0 && row < kJoystickRowCount && axis >= 0 && axis < kJoystickAxisCount)
        joystickAxes[row][axis] = value;
}

float InputManager::GetJoystickAxis(int row, int axis) const
{
    if (row >= 0 && row < kJoystickRowCount && axis >= 0 && axis < kJoystickAxisCount)
        return joystickAxes[row][axis];
    return 0.0f;
}

void InputManager::UpdateJoystickAxes()
{
    const TimeManager* time = GetTimeManagerPtr();
    // Without a time manager the axes are still updated, with zero elapsed time.
    UpdateJoystickAxes(time != nullptr ? time->GetDeltaTime() : 0.0f);
}

void InputManager::UpdateJoystickAxes(float deltaTime)
{
    // Row 0 takes, per axis, the strongest value over all joysticks; the lower row wins a tie.
    float* merged = joystickAxes[0];
    // Row 0 must start from zero, or last frame's strongest value would survive after the stick
    // returned to centre. With 0.3 in row 1 and -0.8 in row 2, the merged value is -0.8.
    std::fill(merged, merged + kJoystickAxisCount, 0.0f);
    for (int row = 1; row < kJoystickRowCount; ++row)
    {
        for (int axis = 0; axis < kJoystickAxisCount; ++axis)
        {
            if (std::fabs(joystickAxes[row][axis]) > std::fabs(merged[axis]))
                merged[axis] = joystickAxes[row][axis];
        }
    }
    // Runs after the merge, so an axis that reads row 0 through this manager sees the current
    // values.
    for (InputAxis& axis : m_Axes)
        axis.Update(*this, deltaTime);
}

void InputManager::ClearFrameState()
{
    // Held keys, joystick values and the mouse position carry over to the next frame; only edges
    // and movement deltas end here.
    keysDown.reset_all();
    keysUp.reset_all();
    mouseDelta = Vector2f();
    mouseScrollDelta = Vector2f();
}

void InputManager::ClearInputState()
{
    for (InputAxis& axis : m_Axes)
    {
        // Both values are cleared because raw and plain queries read different fields.
        axis.value = 0.0f;
        axis.rawValue = 0.0f;
    }
    keysHeld.reset_all();
    keysDown.reset_all();
    keysUp.reset_all();
    for (auto& row : joystickAxes)
        std::fill(row, row + kJoystickAxisCount, 0.0f);
    mouseDelta = Vector2f();
    mouseScrollDelta = Vector2f();
}

InputManager& GetInputManager()
{
    // Needs the manager to be registered in its slot; use GetInputManagerPtr where it may be
    // absent.
    return *GetInputManagerPtr();
}

InputManager* GetInputManagerPtr()
{
    return static_cast<InputManager*>(GetGameManagerPtr(kInputManagerSlot));
}

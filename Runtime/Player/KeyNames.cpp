/*
 * Translates between numeric key codes and their fixed text names. The code-to-name table is
 * computed at compile time, so KeyCodeToName is a bounds check and an array read. The reverse
 * direction uses a list of named codes sorted by name, which BuildKeyNameIndex fills and
 * KeyNameToCode searches, building it on first use if needed. Both directions share one table, so
 * a name and its code cannot drift apart.
 */
#include "Runtime/Player/KeyNames.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace
{
// "joystick 11 button 19" is the longest name.
constexpr int kNameCapacity = 24;

// The array starts zeroed, so a code that Put never touches has the empty string as its name.
struct KeyNameTable
{
    char names[kKeyCodeCount][kNameCapacity] {};

    // Writes text, number, middle and second in that order; a negative number or null middle is
    // left out. Put(569, "joystick ", 11, " button ", 19) gives "joystick 11 button 19". As the
    // table is a constant expression, a name too long for its slot fails to compile.
    constexpr void Put(int code, const char* text, int number = -1, const char* middle = nullptr, int second = -1)
    {
        char* out = names[code];
        int length = 0;
        const auto append = [&](const char* part)
        {
            while (*part != '\0')
                out[length++] = *part++;
        };
        const auto appendNumber = [&](int value)
        {
            char digits[4] {};
            int count = 0;
            // Digits come out lowest first, so 19 is stored as 9, 1 and then copied backwards. The
            // do-while makes 0 yield one digit, as "mouse 0" needs.
            do
            {
                digits[count++] = char('0' + value % 10);
                value /= 10;
            } while (value != 0);
            while (count > 0)
                out[length++] = digits[--count];
        };
        append(text);
        if (number >= 0)
            appendNumber(number);
        if (middle != nullptr)
            append(middle);
        if (second >= 0)
            appendNumber(second);
        out[length] = '\0';
    }
};

constexpr KeyNameTable BuildKeyNameTable()
{
    KeyNameTable table;
    table.Put(8, "backspace");
    table.Put(9, "tab");
    table.Put(12, "clear");
    table.Put(13, "return");
    table.Put(19, "pause");
    table.Put(27, "escape");
    table.Put(32, "space");
    table.Put(127, "delete");
    // Printable characters name themselves, except '%' and the upper-case letters and '{|}~'.
    for (int code = 33; code <= 122; ++code)
    {
        if (code == 37 || (code >= 65 && code <= 90))
            continue;
        const char text[2] = {char(code), '\0'};
        table.Put(code, text);
    }
    // Code 160 becomes "world 0" and 255 becomes "world 95".
    for (int code = 160; code <= 255; ++code)
        table.Put(code, "world ", code - 160);
    for (int code = 256; code <= 265; ++code)
        table.Put(code, "[", code - 256, "]");
    const char* const keypad[] = {"[.]", "[/]", "[*]", "[-]", "[+]", "enter", "equals", "up", "down", "right", "left",
        "insert", "home", "end", "page up", "page down"};
    // Fills codes 266 to 281, so "enter" is 271 and stays distinct from "return" at 13. The array
    // order is the code order.
    for (int i = 0; i < 16; ++i)
        table.Put(266 + i, keypad[i]);
    // Runs from "f1" at 282 to "f15" at 296.
    for (int code = 282; code <= 296; ++code)
        table.Put(code, "f", code - 281);
    const char* const modifiers[] = {"numlock", "caps lock", "scroll lock", "right shift", "left shift", "right ctrl",
        "left ctrl", "right alt", "left alt", "right cmd", "left cmd", "left super", "right super", "alt gr", "compose",
        "help", "print screen", "sys req", "break", "menu", "power", "euro", "undo"};
    // Fills 300 to 322, ending just below the first mouse button. Inserting an entry would shift
    // the codes of all later names.
    for (int i = 0; i < 23; ++i)
        table.Put(300 + i, modifiers[i]);
    for (int i = 0; i < kMouseButtonCount; ++i)
        table.Put(kFirstMouseButtonKeyCode + i, "mouse ", i);
    for (int button = 0; button < 20; ++button)
        table.Put(330 + button, "joystick button ", button);
    for (int joystick = 1; joystick <= 11; ++joystick)
    {
        // Each joystick owns a block of 20 codes: joystick 2 button 3 is 350 + 20 + 3 = 373, and
        // joystick 11 button 19 is 569, the last code.
        for (int button = 0; button < 20; ++button)
            table.Put(350 + 20 * (joystick - 1) + button, "joystick ", joystick, " button ", button);
    }
    return table;
}

constexpr KeyNameTable kKeyNames = BuildKeyNameTable();
static_assert(std::string_view(kKeyNames.names[569]) == "joystick 11 button 19");
static_assert(std::string_view(kKeyNames.names[97]) == "a" && kKeyNames.names[65][0] == '\0');

// Named codes in the order of their names, searched by bisection.
constinit uint16_t gCodesByName[kKeyCodeCount] = {};
// Zero also means that the index has not been built.
constinit int gNamedCodeCount = 0;
} // namespace

const char* KeyCodeToName(int32_t code)
{
    if (code < 0 || code >= kKeyCodeCount)
        return "";
    return kKeyNames.names[code];
}

void BuildKeyNameIndex()
{
    int count = 0;
    for (int code = 0; code < kKeyCodeCount; ++code)
    {
        if (kKeyNames.names[code][0] != '\0')
            gCodesByName[count++] = uint16_t(code);
    }
    // The lookup must compare with the same strcmp order, or its bisection would miss names.
    std::sort(gCodesByName, gCodesByName + count,
        [](uint16_t a, uint16_t b) { return std::strcmp(kKeyNames.names[a], kKeyNames.names[b]) < 0; });
    gNamedCodeCount = count;
}

void ClearKeyNameIndex()
{
    // Resetting the count is enough: the next lookup sees zero and rebuilds the list from the
    // constant table.
    gNamedCodeCount = 0;
}

int32_t KeyNameToCode(const char* name)
{
    if (name == nullptr || name[0] == '\0')
        return 0;
    if (gNamedCodeCount == 0)
        BuildKeyNameIndex();
    const uint16_t* end = gCodesByName + gNamedCodeCount;
    const uint16_t* found = std::lower_bound(static_cast<const uint16_t*>(gCodesByName), end, name,
        [](uint16_t code, const char* text) { return std::strcmp(kKeyNames.names[code], text) < 0; });
    // lower_bound gives the first name not less than the one sought, so equality must still be
    // checked: "mouse" lands on "mouse 0" and yields 0.
    if (found == end || std::strcmp(kKeyNames.names[*found], name) != 0)
        return 0;
    return *found;
}

#pragma once

#include <cstdint>
#include <string_view>

// UTF-16 code units with a length and no terminator. Owned buffers come from the UTF16String
// label; a borrowed buffer (a script string's characters) is never freed here.
class UTF16String
{
public:
    UTF16String() = default;
    // Owning conversion. Invalid UTF-8 gives length 0 (the buffer is still owned).
    explicit UTF16String(std::string_view utf8);
    UTF16String(const UTF16String& other);
    UTF16String& operator=(const UTF16String& other);
    ~UTF16String();

    // Frees an owned buffer, then points at characters owned elsewhere.
    void Borrow(const uint16_t* characters, int length);

    const uint16_t* GetText() const { return m_Text; }
    int GetLength() const { return m_Length; }
    bool OwnsText() const { return m_Owns; }

private:
    void CopyFrom(const UTF16String& other);
    void FreeOwned();

    uint16_t* m_Text = nullptr;
    int m_Length = 0;
    bool m_Owns = false;
};

static_assert(sizeof(UTF16String) == 16);

#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/ClassLibrary/List.h"
#include "Platform/ScriptingRuntime/Object.h"
#include "Platform/ScriptingRuntime/String.h"
#include "ScriptApi/Math/Rect.h"
#include "ScriptApi/Text/TextSettings.h"
#include "ScriptApi/Text/UIVertex.h"

#include <cstdint>

namespace RadirEngine
{
// The script handle of the engine's text layout. It remembers the last string and settings and
// lays out again only when they change; each result list is copied from native memory once per
// layout, on first read.
struct TextGenerator : managed::Object
{
    void* m_Ptr;
    managed::String* m_LastString;
    TextSettings m_LastSettings;
    bool m_HasGenerated;
    bool m_LastValid;
    managed::List<UIVertex>* m_Verts;
    managed::List<UICharInfo>* m_Characters;
    managed::List<UILineInfo>* m_Lines;
    bool m_CachedVerts;
    bool m_CachedCharacters;
    bool m_CachedLines;

    void Construct();
    void ConstructWithCapacity(int32_t initialCapacity);
    void Init();
    void Dispose_cpp();
    void Dispose();
    void Finalize();

    void Invalidate() { m_HasGenerated = false; }
    void CopyCharacters(managed::List<UICharInfo>* characters);
    void CopyLines(managed::List<UILineInfo>* lines);
    void CopyVertices(managed::List<UIVertex>* vertices);
    float PreferredWidth(managed::String* text, TextSettings settings);
    float PreferredHeight(managed::String* text, TextSettings settings);
    bool Populate(managed::String* text, TextSettings settings);
    TextSettings ValidateSettings(TextSettings settings);

    managed::List<UIVertex>* Vertices();
    managed::List<UICharInfo>* Characters();
    managed::List<UILineInfo>* Lines();
    Rect get_rectExtents();
    int32_t get_vertexCount();
    int32_t get_characterCount();
    int32_t VisibleCharacterCount();
    int32_t get_lineCount();

    // A layout whatever the cache holds.
    bool Generate(managed::String* text, TextSettings settings);
};
RADIR_MANAGED_TYPE(TextGenerator);
} // namespace RadirEngine

/*
 * Registers the asset type and supplies its default behaviour: text is stored unchanged, the flag
 * is ignored and no class is named.
 */
#include "Runtime/ObjectModel/TextAsset.h"

#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

RADIR_IMPLEMENT_OBJECT_CLASS(TextAsset)
RADIR_IMPLEMENT_RUN_TRANSFER(TextAsset)

TextAsset::TextAsset(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode)
{
}

TextAsset::~TextAsset() = default;

bool TextAsset::SetScriptText(const CoreString& text, int)
{
    m_Script = text;
    return true;
}

const CoreString& TextAsset::GetScriptClassName() const
{
    // Static, so the returned reference outlives the call.
    static const CoreString empty;
    return empty;
}

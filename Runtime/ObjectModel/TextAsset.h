#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"
#include "Runtime/ObjectModel/NamedObject.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

// A stored text (or byte) asset; the base of script assets.
class TextAsset : public NamedObject
{
    RADIR_OBJECT_CLASS(TextAsset, NamedObject, 49)

public:
    TextAsset(MemoryLabel label, ObjectCreationMode mode);
    ~TextAsset() override;

    // Stores the text; derived assets may reinterpret it. The flag is theirs.
    virtual bool SetScriptText(const CoreString& text, int flag);
    bool SetScriptText(const CoreString& text) { return SetScriptText(text, 0); }
    // The managed class a derived asset names; empty for plain text.
    virtual const CoreString& GetScriptClassName() const;

    const CoreString& GetScript() const { return m_Script; }
    void SetScriptDirect(const CoreString& text) { m_Script = text; }
    const CoreString& GetPathName() const { return m_PathName; }

    template<class TransferFunction> void Transfer(TransferFunction& transfer);
    RADIR_DECLARE_RUN_TRANSFER

protected:
    CoreString m_Script;
    CoreString m_PathName;
};

template<class TransferFunction> void TextAsset::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Script, "m_Script", 0x4000001);
    transfer.Transfer(m_PathName, "m_PathName", 0x1);
}

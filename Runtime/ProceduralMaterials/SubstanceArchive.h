#pragma once

#include "Runtime/ProceduralMaterials/SubstanceArchiveData.h"

// A package of procedural graphs as the materials see it: its shared data, where linked data of
// single-material links is kept by prototype name so that materials of one prototype link once.
class SubstanceArchive
{
public:
    // The stored name of references to packages.
    static constexpr const char* kClassName = "SubstanceArchive";

    // Takes a reference to `data` (null: none).
    explicit SubstanceArchive(SubstanceArchiveData* data);
    ~SubstanceArchive();
    SubstanceArchive(const SubstanceArchive&) = delete;
    SubstanceArchive& operator=(const SubstanceArchive&) = delete;

    SubstanceArchiveData* GetData() const { return m_Data; }

    // Packages are no engine objects here: whoever holds one makes it findable by the instance
    // id that materials reference it by (null removes it).
    static void Publish(int32_t instanceID, SubstanceArchive* package);
    static SubstanceArchive* Find(int32_t instanceID);

    bool HasLinkedData(const CoreString& prototypeName) const;
    // The name must be present.
    void* GetLinkedData(const CoreString& prototypeName) const;
    size_t GetLinkedDataSize(const CoreString& prototypeName) const;
    // Stores a copy; the first save of a name wins.
    bool SaveLinkedData(const CoreString& prototypeName, const void* data, size_t size);

private:
    SubstanceArchiveData* m_Data;
};

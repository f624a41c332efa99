#pragma once

#include "Runtime/ObjectModel/TextAsset.h"

// A shader asset: ShaderDef text kept as the asset's text. Parsing into a runtime shader and the
// stored program data come later; the name registry needs the class to resolve its references.
class Shader : public TextAsset
{
    RADIR_OBJECT_CLASS(Shader, TextAsset, 48)

public:
    Shader(MemoryLabel label, ObjectCreationMode mode);
    ~Shader() override;
};

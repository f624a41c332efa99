#pragma once

#include "Runtime/ObjectModel/PPtr.h"

// How renderers name their materials (class 21) in references and stored fields. The material
// class itself comes with the materials library; until then references are resolved as plain
// objects and checked against the class id.
struct RendererMaterialClass
{
    static constexpr int kClassID = 21;
    static constexpr const char* kClassName = "Material";
};
using MaterialPPtr = PPtr<RendererMaterialClass>;

// The material object a reference names, null when it does not resolve to a material.
inline Object* ResolveRendererMaterial(const MaterialPPtr& material)
{
    Object* object = DereferencePPtr(material.GetInstanceID());
    return object != nullptr && Object::IsDerivedFromClassID(object->GetClassID(), RendererMaterialClass::kClassID)
        ? object
        : nullptr;
}

// What renderers ask of materials that the materials library answers once it exists.
struct RendererMaterialHooks
{
    // Turns a shader keyword on or off on the material itself (every user of it sees it).
    void (*setKeyword)(Object& material, const char* keyword, bool enabled) = nullptr;
};
void SetRendererMaterialHooks(const RendererMaterialHooks& hooks);
const RendererMaterialHooks& GetRendererMaterialHooks();

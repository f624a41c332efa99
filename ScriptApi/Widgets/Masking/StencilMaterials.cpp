/*
 * Hands out copies of UI materials with stencil settings written into them, sharing one copy
 * between requests with equal settings. Request searches s_List and either raises the count of a
 * matching entry or has NewEntry build one; Release finds the entry by its copy and destroys that
 * at count zero. Each successful Request therefore needs one Release. The property names are
 * created by StaticConstruct, which must run before a material is inspected or set up.
 */
#include "ScriptApi/Widgets/Masking/StencilMaterials.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "ScriptApi/Binding/ScriptText.h"
#include "ScriptApi/Logging/ScriptLog.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Widgets/Masking/DestroyHelper.h"
#include "ScriptApi/Widgets/WidgetsNames.h"

namespace RadirEngine::UI
{

namespace
{
managed::String* Name(const char* text)
{
    return managed::String::NewFromUTF8(text);
}
} // namespace

void StencilMaterials::StaticConstruct()
{
    // s_List doubles as the flag for finished set-up, so repeated calls cost one test and never
    // replace a list that holds entries.
    if (s_List != nullptr)
        return;
    s_List = managed::List<StencilEntry*>::New();
    s_StencilRefName = Name("_StencilRef");
    s_StencilOpName = Name("_StencilOp");
    s_StencilCompareName = Name("_StencilCompare");
    s_StencilReadMaskName = Name("_StencilReadMask");
    s_StencilWriteMaskName = Name("_StencilWriteMask");
    s_ColourMaskName = Name("_ColourMask");
    s_AlphaClipName = Name("_AlphaClip");
    s_AlphaClipKeyword = Name("RADIR_UI_ALPHACLIP");
}

bool StencilMaterials::HasStencilProperties(Material* baseMat)
{
    // The alpha-clip property is not in this list: a shader may lack it, and NewEntry tests for it
    // separately.
    managed::String* const required[] = {s_StencilRefName, s_StencilOpName, s_StencilCompareName, s_StencilReadMaskName,
        s_StencilWriteMaskName, s_ColourMaskName};
    for (managed::String* property : required)
    {
        if (baseMat->HasPropertyByName(property))
            continue;
        ScriptLog::Warning(ScriptText::Format("Material {0} has no {1} property: it cannot be used for UI masking.",
                               BoxArguments(baseMat->get_name(), property)),
            baseMat);
        // Stops at the first missing property, so one call gives at most one warning.
        return false;
    }
    return true;
}

Material* StencilMaterials::Request(Material* baseMat, int32_t stencilId, int32_t operation, int32_t compareFunction,
    int32_t colorWriteMask, int32_t readMask, int32_t writeMask)
{
    // Both conditions must hold to skip the stencil: id 0 with colour mask 15 returns the base,
    // but id 0 with colour mask 0 still needs a copy, as it changes what is drawn.
    if ((stencilId <= 0 && colorWriteMask == kAllColourChannels) || !RadirEngine::Object::op_Implicit(baseMat))
        return baseMat;
    StaticConstruct();
    // Must follow StaticConstruct, since the names it looks up are null until then.
    if (!HasStencilProperties(baseMat))
        return baseMat;
    for (int32_t i = 0; i < s_List->get_Count(); ++i)
    {
        StencilEntry* entry = s_List->get_Item(i);
        // The key leaves out useAlphaClip because it follows from operation and writeMask, which
        // are both compared.
        if (RadirEngine::Object::SameEngineObject(entry->baseMat, baseMat) && entry->stencilId == stencilId
            && entry->operation == operation && entry->compareFunction == compareFunction && entry->readMask == readMask
            && entry->writeMask == writeMask && entry->colorMask == colorWriteMask)
        {
            // Two equal requests give count 2; the first Release lowers it to 1 and the second
            // destroys the copy.
            ++entry->count;
            return entry->customMat;
        }
    }
    StencilEntry* entry = NewEntry(baseMat, stencilId, operation, compareFunction, colorWriteMask, readMask, writeMask);
    s_List->Add(entry);
    return entry->customMat;
}

// Takes the settings as adjacent integers, with the colour mask before the read and write masks,
// so a swapped pair would compile without complaint.
StencilEntry* StencilMaterials::NewEntry(Material* baseMat, int32_t stencilId, int32_t operation,
    int32_t compareFunction, int32_t colorWriteMask, int32_t readMask, int32_t writeMask)
{
    auto* entry = managed::New<StencilEntry>();
    // Counts the request that caused the entry; Request does not raise it again.
    entry->count = 1;
    entry->baseMat = baseMat;
    auto* custom = managed::New<Material>();
    // Starts from a copy, so properties not set below keep the base material's values and the base
    // itself stays untouched.
    custom->ConstructCopy(baseMat);
    custom->set_hideFlags(static_cast<HideFlags>(kInstanceHideFlags));
    entry->customMat = custom;
    entry->stencilId = stencilId;
    entry->operation = operation;
    entry->compareFunction = compareFunction;
    entry->readMask = readMask;
    entry->writeMask = writeMask;
    entry->colorMask = colorWriteMask;
    // Only a writing pass cuts away the transparent pixels of its graphic from the stencil.
    entry->useAlphaClip = operation != 0 && writeMask > 0;
    // The name shows the write mask before the read mask, the reverse of the parameter order.
    custom->set_name(ScriptText::Format("Stencil Id:{0}, Op:{1}, Comp:{2}, WriteMask:{3}, ReadMask:{4}, "
                                        "ColorMask:{5} AlphaClip:{6} ({7})",
        BoxArguments(stencilId, operation, compareFunction, writeMask, readMask, colorWriteMask, entry->useAlphaClip,
            baseMat->get_name())));
    custom->SetIntByName(s_StencilRefName, stencilId);
    custom->SetIntByName(s_StencilOpName, operation);
    custom->SetIntByName(s_StencilCompareName, compareFunction);
    custom->SetIntByName(s_StencilReadMaskName, readMask);
    custom->SetIntByName(s_StencilWriteMaskName, writeMask);
    custom->SetIntByName(s_ColourMaskName, colorWriteMask);
    if (custom->HasPropertyByName(s_AlphaClipName))
        custom->SetIntByName(s_AlphaClipName, entry->useAlphaClip ? 1 : 0);
    // The keyword is also switched off explicitly, since the copied material may have had it on.
    if (entry->useAlphaClip)
        custom->EnableKeyword(s_AlphaClipKeyword);
    else
        custom->DisableKeyword(s_AlphaClipKeyword);
    return entry;
}

Material* StencilMaterials::Request(
    Material* baseMat, int32_t stencilId, int32_t operation, int32_t compareFunction, int32_t colorWriteMask)
{
    // 255 sets all eight low bits, so neither mask restricts reading or writing.
    return Request(baseMat, stencilId, operation, compareFunction, colorWriteMask, 255, 255);
}

Material* StencilMaterials::RequestRetired(Material*, int32_t)
{
    return nullptr;
}

// Accepts whatever Request returned: null is ignored, and a material that is no copy from this
// cache matches no entry and is left alone.
void StencilMaterials::Release(Material* customMat)
{
    if (customMat == nullptr)
        return;
    StaticConstruct();
    for (int32_t i = 0; i < s_List->get_Count(); ++i)
    {
        StencilEntry* entry = s_List->get_Item(i);
        if (!RadirEngine::Object::SameEngineObject(entry->customMat, customMat))
            continue;
        if (--entry->count == 0)
        {
            DestroyHelper::DestroyImmediate(entry->customMat);
            // Drops the reference to the base material, so the dead entry does not keep it alive.
            entry->baseMat = nullptr;
            s_List->RemoveAt(i);
        }
        // Leaves right after the removal, so the shifted indices do no harm. A copy belongs to one
        // entry only.
        return;
    }
}

// Destroys each copy whatever its count, so no user may go on drawing with one. A Release that
// comes later finds no entry and does nothing.
void StencilMaterials::ReleaseAll()
{
    StaticConstruct();
    for (int32_t i = 0; i < s_List->get_Count(); ++i)
    {
        StencilEntry* entry = s_List->get_Item(i);
        DestroyHelper::DestroyImmediate(entry->customMat);
        entry->baseMat = nullptr;
    }
    s_List->Clear();
}

RADIR_MANAGED_CLASS(StencilEntry, managed::Object, kWidgetsNamespace, "StencilEntry")
{
    builder.Sealed();
    RADIR_FIELD(baseMat);
    RADIR_FIELD(customMat);
    RADIR_FIELD(count);
    RADIR_FIELD(stencilId);
    RADIR_FIELD(operation);
    RADIR_FIELD(compareFunction);
    RADIR_FIELD(readMask);
    RADIR_FIELD(writeMask);
    RADIR_FIELD(useAlphaClip);
    RADIR_FIELD(colorMask);
    RADIR_CONSTRUCTOR(Construct);
}

RADIR_MANAGED_CLASS(StencilMaterials, managed::Object, kWidgetsNamespace, "StencilMaterials")
{
    builder.Abstract().Sealed();
    RADIR_STATIC_FIELD(s_List).Private();
    RADIR_STATIC_FIELD(s_StencilRefName).Private();
    RADIR_STATIC_FIELD(s_StencilOpName).Private();
    RADIR_STATIC_FIELD(s_StencilCompareName).Private();
    RADIR_STATIC_FIELD(s_StencilReadMaskName).Private();
    RADIR_STATIC_FIELD(s_StencilWriteMaskName).Private();
    RADIR_STATIC_FIELD(s_ColourMaskName).Private();
    RADIR_STATIC_FIELD(s_AlphaClipName).Private();
    RADIR_STATIC_FIELD(s_AlphaClipKeyword).Private();
    RADIR_STATIC_CONSTRUCTOR(StaticConstruct);
    // Request is overloaded, so the cast selects which function to bind. Three forms share the
    // script name and differ in their parameters.
    RADIR_METHOD_AS("Request",
        static_cast<Material* (*)(Material*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t)>(
            &StencilMaterials::Request));
    RADIR_METHOD_AS("Request",
        static_cast<Material* (*)(Material*, int32_t, int32_t, int32_t, int32_t)>(&StencilMaterials::Request));
    RADIR_METHOD_AS("Request", &StencilMaterials::RequestRetired);
    RADIR_METHOD(Release);
    RADIR_METHOD(ReleaseAll);
}
} // namespace RadirEngine::UI

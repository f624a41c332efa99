/*
 * Decides whether two sets of text settings count as equal and describes the struct to the script
 * runtime. TextGenerator relies on the comparison to reuse a finished layout, so a difference it
 * reports costs a new layout.
 */
#include "ScriptApi/Text/TextSettings.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "ScriptApi/Math/Mathf.h"

namespace RadirEngine
{
namespace
{
// Both components must be close on their own; a small difference in one does not make up for a
// large one in the other.
bool NearlyEqual(Vector2 a, Vector2 b)
{
    return Mathf::NearlyEqual(a.x, b.x) && Mathf::NearlyEqual(a.y, b.y);
}
} // namespace

// Floats are compared with a tolerance, so rounding noise in a colour or an extent does not force
// a new layout, while whole numbers and flags must match exactly. The fonts are compared with the
// engine's object equality and come last: the chain stops at the first difference, so that call is
// made only when everything before it matches.
bool TextSettings::SameAs(TextSettings other)
{
    return Mathf::NearlyEqual(color.r, other.color.r) && Mathf::NearlyEqual(color.g, other.color.g)
        && Mathf::NearlyEqual(color.b, other.color.b) && Mathf::NearlyEqual(color.a, other.color.a)
        && fontSize == other.fontSize && Mathf::NearlyEqual(scaleFactor, other.scaleFactor)
        && resizeTextMinSize == other.resizeTextMinSize && resizeTextMaxSize == other.resizeTextMaxSize
        && Mathf::NearlyEqual(lineSpacing, other.lineSpacing) && fontStyle == other.fontStyle
        && textAnchor == other.textAnchor && richText == other.richText && alignByGeometry == other.alignByGeometry
        && resizeTextForBestFit == other.resizeTextForBestFit && updateBounds == other.updateBounds
        && horizontalOverflow == other.horizontalOverflow && verticalOverflow == other.verticalOverflow
        && NearlyEqual(generationExtents, other.generationExtents) && NearlyEqual(pivot, other.pivot)
        && Object::op_Equality(font, other.font);
}

RADIR_MANAGED_STRUCT(TextSettings, "RadirEngine", "TextSettings")
{
    RADIR_FIELD(font);
    RADIR_FIELD(color);
    RADIR_FIELD(fontSize);
    RADIR_FIELD(lineSpacing);
    RADIR_FIELD(richText);
    RADIR_FIELD(scaleFactor);
    RADIR_FIELD(fontStyle);
    RADIR_FIELD(textAnchor);
    RADIR_FIELD(alignByGeometry);
    RADIR_FIELD(resizeTextForBestFit);
    RADIR_FIELD(resizeTextMinSize);
    RADIR_FIELD(resizeTextMaxSize);
    RADIR_FIELD(updateBounds);
    RADIR_FIELD(verticalOverflow);
    RADIR_FIELD(horizontalOverflow);
    RADIR_FIELD(generationExtents);
    RADIR_FIELD(pivot);
    RADIR_FIELD(generateOutOfBounds);
    RADIR_METHOD(SameAs);
}
} // namespace RadirEngine

/*
 * Builds the GUI skin that goes into the built-in resource file: a set of small grey images, a
 * script object and a behaviour asset whose managed instance holds the styles. Two constant tables
 * drive it, one listing the images and one giving each built-in style its look, with styles naming
 * images by index. The entry function creates the images first, since the styles refer to their
 * managed wrappers, then binds the asset to its script and configures the style slots. Every
 * object made is appended to the caller's entry list under a fixed path id. All of this needs a
 * started scripting runtime.
 */
#include "Tools/SampleDataBuilder/SampleGUISkin.h"

#include "Platform/ScriptingRuntime/Array.h"
#include "Platform/ScriptingRuntime/Runtime.h"
#include "Runtime/Mono/EngineScriptImage.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Texturing/SharedTextureData.h"
#include "Runtime/Texturing/Texture2D.h"
#include "ScriptApi/ImmediateGUI/GUISkin.h"
#include "ScriptApi/ImmediateGUI/GUIStyle.h"
#include "ScriptApi/ImmediateGUI/GUIStyleState.h"
#include "ScriptApi/Math/RectOffset.h"
#include "Tools/SampleDataBuilder/SampleDataSession.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace
{
// The images in path-id order (the resource names are "GameSkin/" + name + ".png"), each a flat
// grey of that level framed one texel darker, so a 2-texel border slices it cleanly.
struct SkinImage
{
    const char* name;
    // Grey value of the inner texels; the frame gets half of it, so 96 is framed with 48.
    uint8_t level;
};
// Position matters twice: it is the offset from the first texture path id, and it is the value of
// the matching Image enumerator. Inserting a row in the middle shifts both for all rows after it.
constexpr SkinImage kImages[]
    = {{"box", 96}, {"button active", 64}, {"button hover", 136}, {"button on hover", 120}, {"button on", 88},
        {"button", 112}, {"horizontal scrollbar thumb", 144}, {"horizontal scrollbar", 56}, {"horizontalslider", 72},
        {"slider thumb active", 176}, {"slider thumb", 200}, {"slidert humb hover", 224}, {"toggle active", 64},
        {"toggle hover", 136}, {"toggle on hover", 168}, {"toggle on", 152}, {"toggle on active", 104}, {"toggle", 112},
        {"vertical scrollbar thumb", 144}, {"vertical scrollbar", 56}, {"verticalslider", 72}, {"window on", 80},
        {"window", 72}, {"textfield", 40}, {"textfield on", 48}, {"textfield hover", 52}};
// Catches a row added or removed without the header's count, but not a row order that differs from
// the enum below.
static_assert(std::size(kImages) == kSampleGUISkinTextureCount);
constexpr int kImageSize = 8;

// Indices into kImages, so the enumerators must stay in the same order as its rows. kBox is 0 and
// therefore a real image, which is why "no image" needs the separate value -1.
enum Image
{
    kBox,
    kButtonActive,
    kButtonHover,
    kButtonOnHover,
    kButtonOn,
    kButton,
    kHScrollThumb,
    kHScroll,
    kHSlider,
    kSliderThumbActive,
    kSliderThumb,
    kSliderThumbHover,
    kToggleActive,
    kToggleHover,
    kToggleOnHover,
    kToggleOn,
    kToggleOnActive,
    kToggle,
    kVScrollThumb,
    kVScroll,
    kVSlider,
    kWindowOn,
    kWindow,
    kTextField,
    kTextFieldOn,
    kTextFieldHover,
    kNone = -1
};

// A style's look: the image of each state (normal, hover, active, focused, then the four "on"
// states), its border, padding and margin (left, right, top, bottom), fixed size and alignment.
struct SkinStyle
{
    // Indexed by style state, so it must have at least GUIStyle::kStateCount elements. Elements
    // left out of an initialiser become 0, which selects kBox; states without an image have to say
    // so explicitly.
    int images[8];
    int border[4];
    int padding[4];
    int margin[4];
    float fixedWidth;
    float fixedHeight;
    int alignment; // 0 upper left, 1 upper centre, 3 middle left, 4 middle centre
    bool wordWrap;
};
// Short alias that keeps the table rows below narrow.
constexpr int N = kNone;
// In the skin's table order.
constexpr SkinStyle kStyles[RadirEngine::GUISkin::kBuiltInStyleCount] = {
    {{kBox, N, N, N, N, N, N, N}, {6, 6, 6, 6}, {4, 4, 4, 4}, {4, 4, 4, 4}, 0, 0, 1, false},
    {{kButton, kButtonHover, kButtonActive, N, kButtonOn, kButtonOnHover, kButtonActive, N}, {6, 6, 6, 4}, {6, 6, 3, 3},
        {4, 4, 4, 4}, 0, 0, 4, false},
    {{kToggle, kToggleHover, kToggleActive, N, kToggleOn, kToggleOnHover, kToggleOnActive, N}, {14, 0, 14, 0},
        {15, 0, 3, 0}, {4, 4, 4, 4}, 0, 0, 0, false},
    {{N, N, N, N, N, N, N, N}, {0, 0, 0, 0}, {2, 2, 3, 3}, {4, 4, 4, 4}, 0, 0, 0, true},
    {{kWindow, N, N, N, kWindowOn, N, N, N}, {8, 8, 18, 8}, {8, 8, 20, 8}, {0, 0, 0, 0}, 0, 0, 1, false},
    {{kTextField, kTextFieldHover, N, kTextFieldOn, N, N, N, N}, {3, 3, 3, 3}, {3, 3, 3, 3}, {4, 4, 4, 4}, 0, 0, 0,
        false},
    {{kTextField, kTextFieldHover, N, kTextFieldOn, N, N, N, N}, {3, 3, 3, 3}, {3, 3, 3, 3}, {4, 4, 4, 4}, 0, 0, 0,
        true},
    {{kHSlider, N, N, N, N, N, N, N}, {3, 3, 0, 0}, {-1, -1, 0, 0}, {4, 4, 4, 4}, 0, 12, 0, false},
    {{kSliderThumb, kSliderThumbHover, kSliderThumbActive, N, N, N, N, N}, {4, 4, 0, 0}, {7, 7, 0, 0}, {0, 0, 0, 0}, 0,
        12, 0, false},
    {{kVSlider, N, N, N, N, N, N, N}, {0, 0, 3, 3}, {0, 0, -1, -1}, {4, 4, 4, 4}, 12, 0, 0, false},
    {{kSliderThumb, kSliderThumbHover, kSliderThumbActive, N, N, N, N, N}, {0, 0, 4, 4}, {0, 0, 7, 7}, {0, 0, 0, 0}, 12,
        0, 0, false},
    {{kHScroll, N, N, N, N, N, N, N}, {9, 9, 0, 0}, {0, 0, 0, 0}, {4, 4, 1, 4}, 0, 15, 0, false},
    {{kHScrollThumb, N, N, N, N, N, N, N}, {6, 6, 6, 4}, {8, 8, 0, 0}, {0, 0, 2, 0}, 0, 13, 0, false},
    {{N, N, N, N, N, N, N, N}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, 0, 0, 0, false},
    {{N, N, N, N, N, N, N, N}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, 0, 0, 0, false},
    {{kVScroll, N, N, N, N, N, N, N}, {0, 0, 9, 9}, {0, 0, 1, 1}, {1, 4, 4, 4}, 15, 0, 0, false},
    {{kVScrollThumb, N, N, N, N, N, N, N}, {6, 6, 6, 6}, {0, 0, 6, 6}, {2, 0, 0, 0}, 13, 0, 0, false},
    {{N, N, N, N, N, N, N, N}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, 0, 0, 0, false},
    {{N, N, N, N, N, N, N, N}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, 0, 0, 0, false},
    {{N, N, N, N, N, N, N, N}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, 0, 0, 0, false},
};

// Returns null when the texture can't be created or initialised.
Texture2D* CreateImage(SampleDataSession& session, const SkinImage& image)
{
    Texture2D* texture = session.Create<Texture2D>();
    if (texture == nullptr || !texture->InitTexture(kImageSize, kImageSize, kTexFormatRGBA32, 0, 1, -1, nullptr))
        return nullptr;
    texture->SetName(image.name);
    // Four bytes per texel, matching the RGBA32 format requested above. The pointer runs straight
    // through all rows, 8 * 8 * 4 = 256 bytes.
    uint8_t* pixel = texture->GetTextureData()->GetPixels();
    for (int y = 0; y < kImageSize; ++y)
        for (int x = 0; x < kImageSize; ++x, pixel += 4)
        {
            // The outermost ring: 28 of the 64 texels, leaving a 6 by 6 centre at full level.
            const bool frame = x == 0 || y == 0 || x == kImageSize - 1 || y == kImageSize - 1;
            pixel[0] = pixel[1] = pixel[2] = frame ? uint8_t(image.level / 2) : image.level;
            // Opaque everywhere, frame included.
            pixel[3] = 255;
        }
    return texture;
}

// Takes the values as left, right, top, bottom, the order used in the style table. The array
// reference makes a wrong element count a compile error.
void SetOffset(RadirEngine::RectOffset* offset, const int (&values)[4])
{
    offset->set_left(values[0]);
    offset->set_right(values[1]);
    offset->set_top(values[2]);
    offset->set_bottom(values[3]);
}

// Copies one table row into a live style. The images array is parallel to kImages: the button's
// active state holds kButtonActive, which is 1, so it receives images[1], the wrapper of "button
// active".
void Configure(
    RadirEngine::GUIStyle& style, const SkinStyle& look, RadirEngine::Texture2D* const (&images)[std::size(kImages)])
{
    // Light text on the dark images; the "on" states a little brighter.
    for (int32_t state = 0; state < RadirEngine::GUIStyle::kStateCount; ++state)
    {
        RadirEngine::GUIStyleState* view = style.GetState(state);
        // States without an image keep the background they already have, though their text colour
        // is still set below. The test also keeps -1 from being used as an index.
        if (look.images[state] != kNone)
            view->SetBackground(images[look.images[state]]);
        // States 0 to 3 are the plain ones, 4 to 7 their "on" counterparts.
        const float level = state < 4 ? 0.9f : 1.0f;
        view->SetTextColor({level, level, level, 1.0f});
    }
    SetOffset(style.get_border(), look.border);
    SetOffset(style.get_padding(), look.padding);
    SetOffset(style.get_margin(), look.margin);
    style.set_fixedWidth(look.fixedWidth);
    style.set_fixedHeight(look.fixedHeight);
    style.set_alignment(look.alignment);
    style.set_wordWrap(look.wordWrap);
}
} // namespace

// Returns false when an object can't be created; entries may then already contain some of the
// images, so the list is incomplete.
bool AddSampleGUISkin(SampleDataSession& session, std::vector<WriteObjectEntry>& entries)
{
    // Without the scripting runtime there can be no managed skin instance. That counts as success:
    // entries stays unchanged and the caller carries on without a skin.
    if (GetMonoManagerPtr() == nullptr || !managed::Runtime::IsStarted())
        return true;
    RadirEngine::Texture2D* images[std::size(kImages)] = {};
    for (size_t i = 0; i < std::size(kImages); ++i)
    {
        Texture2D* texture = CreateImage(session, kImages[i]);
        if (texture == nullptr)
            return false;
        // Ids are consecutive from the first one, so "button hover" at index 2 gets the first id
        // plus 2.
        entries.push_back({texture, kSampleGUISkinTextureFirstPathID + int64_t(i)});
        // Styles take the managed texture, not the native one. The cast through void* is unchecked
        // and relies on the wrapper being of the managed Texture2D type.
        images[i] = static_cast<RadirEngine::Texture2D*>(static_cast<void*>(GetManagedWrapper(texture)));
    }
    MonoScript* script = session.Create<MonoScript>();
    MonoBehaviour* asset = session.Create<MonoBehaviour>();
    if (script == nullptr || asset == nullptr)
        return false;
    script->SetName("GUISkin");
    // The class and namespace names given here identify the managed type that the asset's instance
    // is cast to further down.
    script->Init(CoreString(), "GUISkin", "RadirEngine", kEngineScriptImageName, false);
    script->RebuildScriptCache();
    // The script is initialised and its cache rebuilt before the asset is bound to it, and the
    // instance is requested only after binding.
    asset->SetScript(PPtr<MonoScript>(script));
    asset->SetName("GameSkin");
    auto* skin = static_cast<RadirEngine::GUISkin*>(static_cast<void*>(asset->GetInstance()));
    // No instance means there is nothing to hold the styles, so the skin fails as a whole.
    if (skin == nullptr)
        return false;
    // No custom styles; setting them builds the slots, named by their keys.
    skin->set_customStyles(managed::ArrayOf<RadirEngine::GUIStyle*>::New(0));
    // Slot i takes row i of kStyles, so the row order decides which style gets which look.
    for (int32_t i = 0; i < RadirEngine::GUISkin::kBuiltInStyleCount; ++i)
        Configure(*skin->BuiltInSlot(i), kStyles[i], images);
    entries.push_back({asset, kSampleGUISkinPathID});
    entries.push_back({script, kSampleGUISkinScriptPathID});
    return true;
}

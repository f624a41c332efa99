#pragma once

#include "Platform/ScriptingRuntime/Array.h"
#include "Platform/ScriptingRuntime/ClassLibrary/Collections.h"
#include "Platform/ScriptingRuntime/ClassLibrary/Delegate.h"
#include "ScriptApi/Events/EventAction.h"
#include "ScriptApi/Events/SerializableEvent.h"
#include "ScriptApi/Math/Color.h"
#include "ScriptApi/Math/Vector2.h"
#include "ScriptApi/Text/UIVertex.h"
#include "ScriptApi/Widgets/Controls/Selectable.h"
#include "ScriptApi/Widgets/Rebuild/CanvasElement.h"

#include <cstdint>

namespace RadirEngine
{
struct CanvasRenderer;
struct Coroutine;
struct Mesh;
struct RectTransform;
struct TextGenerator;
struct TouchScreenKeyboard;
} // namespace RadirEngine

namespace RadirEngine::UI
{
struct KeyEventRecord;
struct Text;
struct VertexHelper;

enum class InputContentKind : int32_t
{
    Standard = 0,
    AutoCorrected = 1,
    WholeNumber = 2,
    DecimalNumber = 3,
    LettersAndDigits = 4,
    PersonName = 5,
    EmailAddress = 6,
    Password = 7,
    Pin = 8,
    Custom = 9,
};
RADIR_MANAGED_TYPE(InputContentKind);

enum class InputKind : int32_t
{
    Standard = 0,
    AutoCorrect = 1,
    Password = 2,
};
RADIR_MANAGED_TYPE(InputKind);

enum class InputLineKind : int32_t
{
    SingleLine = 0,
    MultiLineSubmit = 1, // a line break ends editing
    MultiLineNewline = 2, // a line break is typed
};
RADIR_MANAGED_TYPE(InputLineKind);

enum class InputCharacterRule : int32_t
{
    None = 0,
    WholeNumber = 1,
    DecimalNumber = 2,
    LettersAndDigits = 3,
    PersonName = 4,
    EmailAddress = 5,
};
RADIR_MANAGED_TYPE(InputCharacterRule);

enum class InputEditResult : int32_t
{
    Continue = 0,
    Finish = 1,
};
RADIR_MANAGED_TYPE(InputEditResult);

// Fired with the text whenever it changes.
struct InputValueChangedEvent : Events::SerializableEvent<managed::String*>
{
    void Construct() { SerializableEvent<managed::String*>::Construct(); }
    static InputValueChangedEvent* New();
};
RADIR_MANAGED_TYPE(InputValueChangedEvent);

// Fired with the final text when editing ends.
struct InputEndEditEvent : Events::SerializableEvent<managed::String*>
{
    void Construct() { SerializableEvent<managed::String*>::Construct(); }
    static InputEndEditEvent* New();
};
RADIR_MANAGED_TYPE(InputEndEditEvent);

// (text, insertion index, added character) -> the character to insert, 0 to refuse it. Of several
// combined handlers the last one's answer counts.
struct InputCharacterValidator : managed::MulticastDelegate
{
    char16_t Invoke(managed::String* text, int32_t index, char16_t added);
};
RADIR_MANAGED_TYPE(InputCharacterValidator);

// A text entry control: validated, length-limited text shown through a separate label, edited by
// the system keyboard, hardware keys, the copy buffer and the pointer, with a caret and selection
// drawn by a hidden child object of its own. Positions are anchor (fixed end) and focus (moving
// end); while the input method composes, positions seen from outside are shifted by the
// composition's length.
struct InputField : Selectable
{
    TouchScreenKeyboard* m_TouchKeyboard;
    Text* m_TextGraphic;
    Graphic* m_Placeholder;
    InputContentKind m_ContentKind;
    InputKind m_InputKind;
    char16_t m_MaskCharacter;
    int32_t m_KeyboardKind;
    InputLineKind m_LineKind;
    bool m_HideNativeInput;
    InputCharacterRule m_CharacterRule;
    int32_t m_CharacterLimit;
    InputEndEditEvent* m_EndEditEvent;
    InputValueChangedEvent* m_ValueChangedEvent;
    InputCharacterValidator* m_Validator;
    Color m_CaretColor;
    bool m_UseCaretColor;
    Color m_SelectionColor;
    managed::String* m_Value;
    float m_BlinkRate;
    int32_t m_CaretThickness;
    bool m_ReadOnly;
    int32_t m_Anchor;
    int32_t m_Focus;
    RectTransform* m_CaretTransform;
    managed::ArrayOf<UIVertex>* m_CaretVertices;
    TextGenerator* m_LabelGenerator;
    CanvasRenderer* m_CaretRenderer;
    bool m_RefreshingLabel;
    Mesh* m_CaretMesh;
    bool m_Editing;
    bool m_ActivatePending;
    bool m_DragActive;
    bool m_DragOutside;
    bool m_CaretVisible;
    Coroutine* m_BlinkRoutine;
    float m_BlinkStart;
    int32_t m_VisibleStart;
    int32_t m_VisibleEnd;
    Coroutine* m_DragRoutine;
    managed::String* m_TextBeforeEdit;
    bool m_Canceled;
    bool m_FocusTransitionDone;
    KeyEventRecord* m_EventScratch;
    Events::EventAction<>* m_CaretDirtyCallback;
    Events::EventAction<>* m_LabelRefreshCallback;

    // Main thread only: the word separators (class data) and the command table's one entry.
    static constexpr char16_t kSeparators[6] = {u' ', u'.', u',', u'\t', u'\r', u'\n'};
    static constexpr const char16_t* kSelectAllCommand = u"SelectAll";
    static constexpr const char* kCaretSuffix = " Input Caret";
    // The messages of the two obsolete members.
    static constexpr const char* kOnValueChangeObsolete = "onValueChange has been renamed to onValueChanged";
    static constexpr const char* kScreenToLocalObsolete = "This function is no longer used. Please use "
                                                          "RectTransformUtility.ScreenPointToLocalPointInRectangle() "
                                                          "instead.";

    void Construct();
    static InputField* New();

    // Configuration and the text model (InputField.cpp).
    managed::String* GetText() { return m_Value; }
    void SetText(managed::String* value);
    bool IsFocused() { return m_Editing; }
    float GetCaretBlinkRate() { return m_BlinkRate; }
    void SetCaretBlinkRate(float value);
    int32_t GetCaretThickness() { return m_CaretThickness; }
    void SetCaretThickness(int32_t value);
    Text* GetTextComponent() { return m_TextGraphic; }
    void SetTextComponent(Text* value);
    Graphic* GetPlaceholder() { return m_Placeholder; }
    void SetPlaceholder(Graphic* value);
    Color GetCaretColor();
    void SetCaretColor(Color value);
    bool GetUseCaretColor() { return m_UseCaretColor; }
    void SetUseCaretColor(bool value);
    Color GetSelectionColor() { return m_SelectionColor; }
    void SetSelectionColor(Color value);
    InputEndEditEvent* GetEndEditEvent() { return m_EndEditEvent; }
    void SetEndEditEvent(InputEndEditEvent* value);
    InputValueChangedEvent* GetValueChangedEvent() { return m_ValueChangedEvent; }
    void SetValueChangedEvent(InputValueChangedEvent* value);
    InputCharacterValidator* GetValidator() { return m_Validator; }
    void SetValidator(InputCharacterValidator* value);
    int32_t GetCharacterLimit() { return m_CharacterLimit; }
    void SetCharacterLimit(int32_t value);
    InputContentKind GetContentKind() { return m_ContentKind; }
    void SetContentKind(InputContentKind value);
    InputLineKind GetLineKind() { return m_LineKind; }
    void SetLineKind(InputLineKind value);
    InputKind GetInputKind() { return m_InputKind; }
    void SetInputKind(InputKind value);
    int32_t GetKeyboardKind() { return m_KeyboardKind; }
    void SetKeyboardKind(int32_t value);
    InputCharacterRule GetCharacterRule() { return m_CharacterRule; }
    void SetCharacterRule(InputCharacterRule value);
    bool GetHideNativeInput() { return m_HideNativeInput; }
    void SetHideNativeInput(bool value);
    bool GetReadOnly() { return m_ReadOnly; }
    void SetReadOnly(bool value) { m_ReadOnly = value; }
    char16_t GetMaskCharacter() { return m_MaskCharacter; }
    void SetMaskCharacter(char16_t value);
    bool IsMultiLine() { return m_LineKind != InputLineKind::SingleLine; }
    bool WasCanceled() { return m_Canceled; }
    Mesh* GetCaretMesh();
    TextGenerator* GetInputTextGenerator();

    void ApplyContentKind();
    void MakeCustom();
    void RequireContentKinds(InputContentKind first, InputContentKind second);
    char16_t Validate(managed::String* text, int32_t index, char16_t c);
    // The validator when set, else the character rule when it is not None, else the character.
    char16_t Filter(managed::String* text, int32_t index, char16_t c);
    void AppendText(managed::String* input);
    void AppendCharacter(char16_t c);
    // One pasted surrogate pair through the virtual entry point, only where both halves fit.
    void AppendPair(char16_t high, char16_t low);
    void InsertCharacter(char16_t c);
    void DeleteSelection();
    void DeleteBackward();
    void DeleteForward();
    managed::String* GetSelectedText();
    void ClampPosition(int32_t& position);
    void NotifyValueChanged();
    void NotifyEndEdit();
    void NotifyValueChangedAndRefresh();

    // Focus, keyboards and keys (InputFieldKeys.cpp).
    void Activate();
    void BeginEditing();
    void EndEditing();
    void LateRefresh();
    void HandleUpdateSelected(EventData* eventData);
    InputEditResult HandleKey(KeyEventRecord* event);
    void ProcessEvent(KeyEventRecord* event) { HandleKey(event); }
    bool IsDisplayable(char16_t c);
    static managed::String* GetClipboard();
    static void SetClipboard(managed::String* text);
    static int32_t Platform();
    static bool HasScreenKeyboard();
    bool ShouldHideNativeInput();
    static bool ActivatesOnSelect();
    static bool EditsInPlace() { return !HasScreenKeyboard(); }
    void OnFocusGained() { SelectAll(); }
    void HandleSelect(EventData* eventData);
    void HandleDeselect(EventData* eventData);
    void HandlePointerClick(PointerEventRecord* eventData);
    void HandleSubmit(EventData* eventData);
    void ApplyVisualState(SelectableState state, bool instant);
    void OnEnable();
    void OnDisable();

    // Positions, movement and the pointer (InputFieldCaret.cpp).
    static int32_t CompositionLength();
    int32_t GetCaretIndex() { return m_Anchor + CompositionLength(); }
    int32_t GetFocusIndex() { return m_Focus + CompositionLength(); }
    bool HasSelection() { return GetCaretIndex() != GetFocusIndex(); }
    int32_t GetCaretPosition() { return GetFocusIndex(); }
    void SetCaretPosition(int32_t value);
    int32_t GetSelectionAnchorPosition() { return GetCaretIndex(); }
    void SetSelectionAnchorPosition(int32_t value);
    int32_t GetSelectionFocusPosition() { return GetFocusIndex(); }
    void SetSelectionFocusPosition(int32_t value);
    void SetAnchor(int32_t value);
    void SetFocus(int32_t value);
    void SelectAll();
    void MoveToStart(bool extend);
    void MoveToEnd(bool extend);
    void MoveLeft(bool extend, bool word);
    void MoveRight(bool extend, bool word);
    void MoveUp(bool extend, bool toFirst);
    void MoveDown(bool extend, bool toLast);
    void MoveUp(bool extend) { MoveUp(extend, true); }
    void MoveDown(bool extend) { MoveDown(extend, true); }
    int32_t NextWordStart();
    int32_t PreviousWordStart();
    static int32_t LineOfCharacter(int32_t index, TextGenerator* generator);
    static int32_t LineStartIndex(TextGenerator* generator, int32_t line);
    static int32_t LineEndIndex(TextGenerator* generator, int32_t line);
    int32_t CharacterAbove(int32_t index, bool toFirst);
    int32_t CharacterBelow(int32_t index, bool toLast);
    // The label's pixels per unit; a label of no density counts as one, so nothing divides by 0.
    float LabelPixelsPerUnit();
    int32_t LineAtHeight(Vector2 point, TextGenerator* generator);
    int32_t CharacterAtPoint(Vector2 point);
    bool CanDrag(PointerEventRecord* eventData);
    // The pointer position in the label's rectangle, (0, 0) when it misses the plane.
    Vector2 PointerInLabel(PointerEventRecord* eventData);
    void HandlePointerDown(PointerEventRecord* eventData);
    void HandleBeginDrag(PointerEventRecord* eventData);
    void HandleDrag(PointerEventRecord* eventData);
    void HandleEndDrag(PointerEventRecord* eventData);
    managed::IEnumerator* DragOutsideRoutine(PointerEventRecord* eventData);
    // One step of the outside-drag scroll; false when it ends.
    bool DragOutsideStep(PointerEventRecord* eventData);
    Vector2 ScreenToLocal(Vector2 screen);

    // The label, the shown range and the caret (InputFieldLabel.cpp).
    managed::String* DisplayString();
    void RefreshLabel();
    void ForceLabelUpdate() { RefreshLabel(); }
    void FitVisibleRange(int32_t caret);
    void FitMultiLineRange(int32_t caret, float height);
    void FitSingleLineRange(int32_t caret, float width);
    bool IsSelectionVisible();
    void ShowCaret();
    void StartBlink();
    managed::IEnumerator* BlinkRoutine();
    // One later step of the blink routine; false when it ends.
    bool BlinkStep();
    void MarkCaretDirty();
    void RebuildCaret();
    void CreateCaretObject();
    void SyncCaretTransform();
    void FillCaretMesh(Mesh* mesh);
    void BuildCaretQuad(VertexHelper* builder, Vector2 offset);
    void BuildSelectionQuads(VertexHelper* builder, Vector2 offset);
    void CreateCaretVertices();

    void Rebuild(CanvasUpdateStage stage);
    void LayoutComplete() { }
    void GraphicUpdateComplete() { }
    bool IsDestroyed() { return ComponentBase::IsDestroyed(); }
    Transform* GetTransform() { return get_transform(); }

    // The virtual entry points for typed and pasted input.
    static void AppendTextOf(InputField* field, managed::String* input);
    static void AppendCharacterOf(InputField* field, char16_t c);
};
RADIR_MANAGED_TYPE(InputField);

// The caret blink: shown at once, then each frame the phase of the unscaled time since the last
// show.
struct InputFieldBlink : managed::Object
{
    InputField* owner;
    bool started;

    bool MoveNext();
    managed::Object* get_Current() { return nullptr; }
    void Reset();
    void Dispose() { owner = nullptr; }
};
RADIR_MANAGED_TYPE(InputFieldBlink);

// Extends the selection while a drag stays outside the label: a step every 0.1 s in a multi-line
// field, every 0.05 s in a single-line one.
struct InputFieldDragScroll : managed::Object
{
    InputField* owner;
    PointerEventRecord* eventData;
    managed::Object* wait;

    bool MoveNext();
    managed::Object* get_Current() { return wait; }
    void Reset();
    void Dispose() { owner = nullptr; }
};
RADIR_MANAGED_TYPE(InputFieldDragScroll);
} // namespace RadirEngine::UI

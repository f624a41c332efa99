#pragma once

#include "Platform/AppKit/NotificationCenter.h"
#include "Platform/AppKit/PlatformString.h"
#include "Platform/AppKit/UI/TextField.h"
#include "Platform/AppKit/UI/TextView.h"
#include "Platform/AppKit/UI/Toolbar.h"

#include <cstdint>
#include <memory>
#include <vector>

// One request for the keyboard, in the platform's text-input settings.
struct KeyboardParams
{
    PlatformString text;
    PlatformString placeholder;
    int64_t keyboardType = 0;
    int autocorrectionType = 0;
    int keyboardAppearance = 0;
    bool multiline = false;
    bool secure = false;
};

// The on-screen keyboard of the scripts: one per process, owning a single-line text field on a
// toolbar with Done and Cancel, and a multi-line text view whose accessory toolbar carries the
// same buttons. It follows the system keyboard's notifications to place the input above it and
// reports the area keyboard and input cover. Main thread only.
class KeyboardDelegate : public TextFieldDelegate, public TextViewDelegate
{
public:
    KeyboardDelegate();
    ~KeyboardDelegate() override;
    KeyboardDelegate(const KeyboardDelegate&) = delete;
    KeyboardDelegate& operator=(const KeyboardDelegate&) = delete;

    // Creates the instance; a host assertion when one exists.
    static void Initialize();
    // The instance, made on first use.
    static KeyboardDelegate* Instance();
    // The instance; null when none was made.
    static KeyboardDelegate* ExistingInstance();
    // Frees the instance (tests).
    static void Destroy();
    // Around an interface rotation: the input leaves the screen and comes back.
    static void StartReorientation();
    static void FinishReorientation();

    void SetKeyboardParams(const KeyboardParams& params);
    void Show() { ShowUI(); }
    void Hide();
    void ShowUI();
    void HideUI();
    void SystemHideKeyboard();
    void SetText(const PlatformString& text);
    PlatformString GetText() const;
    void ShouldHideInput(bool hide);
    void UpdateInputHidden();
    void PositionInput(const Rect& keyboard, float x, float y);
    // The area keyboard and input together cover, in the main view's points.
    Rect QueryArea() const;

    bool Active() const { return m_Active; }
    bool Done() const { return m_Done; }
    bool Canceled() const { return m_Canceled; }
    bool Multiline() const { return m_Multiline; }
    bool InputHidden() const { return m_InputHidden; }
    int64_t KeyboardType() const { return m_KeyboardType; }

    TextField& GetTextField() { return *m_TextField; }
    TextView& GetTextView() { return *m_TextView; }
    Toolbar& GetFieldToolbar() { return *m_FieldToolbar; }
    Toolbar& GetViewToolbar() { return *m_ViewToolbar; }
    View* EditView() const { return m_EditView; }
    TextInputView* InputView() const { return m_InputView; }

    // The text field refuses a change that holds an emoji.
    bool TextFieldShouldChangeCharacters(TextField& field, size_t location, size_t length, const PlatformString& replacement) override;
    bool TextFieldShouldReturn(TextField& field) override;
    bool TextViewShouldBeginEditing(TextView& view) override;
    void TextInputDone();
    void TextInputCancel();

    void KeyboardDidShow(const Notification& notification);
    void KeyboardDidChangeFrame(const Notification& notification);
    void KeyboardWillHide(const Notification& notification);

private:
    std::unique_ptr<Toolbar> CreateToolbarWithView(View* view);
    void SetTextInputTraits(TextInputView& input, const KeyboardParams& params);
    // The notification's end frame in the main view's coordinates; false without one.
    bool KeyboardEndFrame(const Notification& notification, Rect& frame) const;

    std::unique_ptr<TextView> m_TextView;
    std::unique_ptr<Toolbar> m_ViewToolbar;
    std::unique_ptr<TextField> m_TextField;
    std::unique_ptr<Toolbar> m_FieldToolbar;
    TextInputView* m_InputView = nullptr;
    View* m_EditView = nullptr;
    Rect m_Area;
    PlatformString m_InitialText;
    int64_t m_KeyboardType = 0;
    bool m_Multiline = false;
    bool m_InputHidden = false;
    bool m_Active = false;
    bool m_Done = false;
    bool m_Canceled = false;
    bool m_Rotating = false;
    std::vector<int> m_ObserverTokens;
};

// The host functions the engine's keyboard reaches. `type` outside 0-7 counts as 0.
void KeyboardSetParams(int type, bool autocorrection, bool multiline, bool secure, bool alert, const PlatformString& text,
    const PlatformString& placeholder);
void KeyboardShow();
void KeyboardHide();
void KeyboardSetText(const PlatformString& text);
PlatformString KeyboardGetText();
bool KeyboardIsActive();
bool KeyboardIsDone();
bool KeyboardWasCanceled();
void KeyboardSetInputHidden(bool hide);
// Installs the functions above as the engine's keyboard hooks.
void InstallKeyboardHostHooks();

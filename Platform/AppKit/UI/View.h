#pragma once

#include "Platform/AppKit/Touch.h"
#include "Platform/AppKit/UI/AffineTransform.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A rectangle in points.
struct Rect
{
    double x = 0.0, y = 0.0, width = 0.0, height = 0.0;
};

inline bool operator==(const Rect& left, const Rect& right)
{
    return left.x == right.x && left.y == right.y && left.width == right.width && left.height == right.height;
}

// A size in points.
struct ViewSize
{
    double width = 0.0, height = 0.0;
};

// A colour, each component 0 to 1.
struct ViewColor
{
    double red = 0.0, green = 0.0, blue = 0.0, alpha = 0.0;
};

inline bool operator==(const ViewColor& left, const ViewColor& right)
{
    return left.red == right.red && left.green == right.green && left.blue == right.blue && left.alpha == right.alpha;
}

// The smallest rectangle holding both.
Rect RectUnion(const Rect& first, const Rect& second);

class View;

// A layout rule between two views' attributes: first = second * multiplier + constant. The
// stand-in records constraints; it lays nothing out by them.
struct LayoutConstraint
{
    enum Attribute
    {
        kNotAnAttribute = 0,
        kLeft = 1,
        kRight = 2,
        kTop = 3,
        kBottom = 4,
        kWidth = 7,
        kHeight = 8,
        kCenterX = 9,
        kCenterY = 10,
    };
    View* firstItem = nullptr;
    Attribute firstAttribute = kNotAnAttribute;
    View* secondItem = nullptr; // null: the first item's superview, or a constant only
    Attribute secondAttribute = kNotAnAttribute;
    double multiplier = 1.0;
    double constant = 0.0;

    // The two rules of the edge-to-edge format "H:|[name]|" or "V:|[name]|" for the view of that
    // name; any other format gives none.
    static std::vector<LayoutConstraint> ConstraintsWithVisualFormat(
        const std::string& format, const std::string& name, View* view);
};

// Autoresizing mask bits.
inline constexpr int kAutoresizingFlexibleWidth = 2;
inline constexpr int kAutoresizingFlexibleHeight = 16;
// The accessibility trait that lets assistive technologies pass touches through.
inline constexpr uint64_t kAccessibilityTraitAllowsDirectInteraction = 1u << 13;

// A rectangle of the screen in a tree of views, as the application kit keeps it. Views do not own
// each other: a view removes itself from its superview and its subviews when destroyed. The
// keyboard's first responder is one view at a time. Main thread only.
class View
{
public:
    explicit View(const Rect& frame = Rect {});
    virtual ~View();
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    const Rect& Frame() const { return m_Frame; }
    // Moves and sizes the view; the bounds keep their origin and take the new size.
    void SetFrame(const Rect& frame);
    // The frame's midpoint; setting it moves the frame and keeps its size.
    double CenterX() const { return m_Frame.x + m_Frame.width / 2.0; }
    double CenterY() const { return m_Frame.y + m_Frame.height / 2.0; }
    void SetCenter(double x, double y);
    const Rect& Bounds() const { return m_Bounds; }
    void SetBounds(const Rect& bounds);
    const AffineTransform& Transform() const { return m_Transform; }
    void SetTransform(const AffineTransform& transform) { m_Transform = transform; }

    // Clear (all zero) unless set.
    const ViewColor& BackgroundColor() const { return m_BackgroundColor; }
    void SetBackgroundColor(const ViewColor& color) { m_BackgroundColor = color; }
    bool IsHidden() const { return m_Hidden; }
    void SetHidden(bool hidden) { m_Hidden = hidden; }
    // 1 (opaque) unless set.
    double Alpha() const { return m_Alpha; }
    void SetAlpha(double alpha) { m_Alpha = alpha; }
    int Tag() const { return m_Tag; }
    void SetTag(int tag) { m_Tag = tag; }
    // This view or the first of its subviews, depth first, with the tag; null when none.
    View* ViewWithTag(int tag);
    // The backing layer's corner radius, as far as this machine keeps a layer.
    double LayerCornerRadius() const { return m_LayerCornerRadius; }
    void SetLayerCornerRadius(double radius) { m_LayerCornerRadius = radius; }
    bool TranslatesAutoresizingMaskIntoConstraints() const { return m_TranslatesAutoresizingMask; }
    void SetTranslatesAutoresizingMaskIntoConstraints(bool on) { m_TranslatesAutoresizingMask = on; }
    // The layout constraints added to this view, in order; nothing solves them here.
    const std::vector<LayoutConstraint>& Constraints() const { return m_Constraints; }
    void AddConstraint(const LayoutConstraint& constraint) { m_Constraints.push_back(constraint); }
    void AddConstraints(const std::vector<LayoutConstraint>& constraints);
    double ContentScaleFactor() const { return m_ContentScaleFactor; }
    void SetContentScaleFactor(double scale) { m_ContentScaleFactor = scale; }
    int AutoresizingMask() const { return m_AutoresizingMask; }
    void SetAutoresizingMask(int mask) { m_AutoresizingMask = mask; }
    bool AutoresizesSubviews() const { return m_AutoresizesSubviews; }
    void SetAutoresizesSubviews(bool on) { m_AutoresizesSubviews = on; }
    bool IsMultipleTouchEnabled() const { return m_TouchSurface.multipleTouchEnabled; }
    void SetMultipleTouchEnabled(bool enabled) { m_TouchSurface.multipleTouchEnabled = enabled; }
    // The view as touches are located in and filtered by: its size and multiple-touch switch.
    PlatformView* TouchSurface() { return &m_TouchSurface; }
    bool IsExclusiveTouch() const { return m_ExclusiveTouch; }
    void SetExclusiveTouch(bool exclusive) { m_ExclusiveTouch = exclusive; }
    bool IsAccessibilityElement() const { return m_AccessibilityElement; }
    void SetIsAccessibilityElement(bool on) { m_AccessibilityElement = on; }
    uint64_t AccessibilityTraits() const { return m_AccessibilityTraits; }
    void SetAccessibilityTraits(uint64_t traits) { m_AccessibilityTraits = traits; }

    View* Superview() const { return m_Superview; }
    const std::vector<View*>& Subviews() const { return m_Subviews; }
    // Moves the view from any earlier superview to the front of this one.
    void AddSubview(View* view);
    void RemoveFromSuperview();
    void BringSubviewToFront(View* view);

    virtual void LayoutSubviews() { }

    // The rectangle of the window's coordinates in this view's: origins of the view and its
    // superviews subtracted (transforms are not applied by the stand-in).
    Rect ConvertRectFromWindow(const Rect& rect) const;

    bool IsFirstResponder() const;
    virtual bool BecomeFirstResponder();
    virtual bool ResignFirstResponder();

    // A copy of the view's frame, standing for its picture.
    std::unique_ptr<View> SnapshotViewAfterScreenUpdates(bool afterUpdates) const;

private:
    Rect m_Frame;
    Rect m_Bounds;
    AffineTransform m_Transform;
    ViewColor m_BackgroundColor;
    View* m_Superview = nullptr;
    std::vector<View*> m_Subviews;
    PlatformView m_TouchSurface;
    std::vector<LayoutConstraint> m_Constraints;
    double m_ContentScaleFactor = 1.0;
    double m_Alpha = 1.0;
    double m_LayerCornerRadius = 0.0;
    int m_Tag = 0;
    uint64_t m_AccessibilityTraits = 0;
    int m_AutoresizingMask = 0;
    bool m_Hidden = false;
    bool m_AutoresizesSubviews = false;
    bool m_ExclusiveTouch = false;
    bool m_AccessibilityElement = false;
    bool m_TranslatesAutoresizingMask = true;
};

// The view that holds the keyboard focus; null when none does.
View* GetFirstResponder();

#pragma once

#include "Platform/AppKit/UI/View.h"

#include <string>

// A view showing one picture, named by where it came from ("" for none).
class ImageView : public View
{
public:
    using View::View;

    const std::string& Image() const { return m_Image; }
    void SetImage(const std::string& image) { m_Image = image; }
    // The picture's size in pixels; 0 while unknown.
    double ImagePixelWidth() const { return m_PixelWidth; }
    double ImagePixelHeight() const { return m_PixelHeight; }
    void SetImagePixelSize(double width, double height)
    {
        m_PixelWidth = width;
        m_PixelHeight = height;
    }

private:
    std::string m_Image;
    double m_PixelWidth = 0.0;
    double m_PixelHeight = 0.0;
};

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

private:
    std::string m_Image;
};

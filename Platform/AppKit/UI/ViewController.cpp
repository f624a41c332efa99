/*
 * Destroying a controller removes it as presenter from recorded presentations.
 */
#include "Platform/AppKit/UI/ViewController.h"

#include "Platform/AppKit/UI/ViewPresentation.h"

ViewController::~ViewController()
{
    ForgetPresenter(this);
}

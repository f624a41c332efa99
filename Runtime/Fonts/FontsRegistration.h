#pragma once

// What a program calls to have text: once, before the engine starts. The Font class joins the
// engine's class list (its class initialisation creates FreeType) and the text module joins the
// built-in modules, published as ITextRendering from engine initialisation to clean-up.
void RegisterFonts();

#pragma once

// The internal calls of the script Font and TextGenerator, handed to the scripting bridge's
// registration list by RegisterFonts.
void RegisterTextBindingCalls();

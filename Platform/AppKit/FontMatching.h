#pragma once

#include <string>

// The system's font matching: the installed face that best fits a family name and style, with
// the family as the only attribute that must match.
struct MatchedFont
{
    std::string path;   // the face's file
    std::string family;
    std::string name;   // the face's full name
    std::string style;
    bool bold = false;  // the traits of the face found, which may differ from those asked for
    bool italic = false;
};

// False when no installed face has the family.
bool MatchSystemFont(const char* family, bool bold, bool italic, MatchedFont& out);

#pragma once

#include "foundation/Westring.h"

// Launchers on the desktop: a desktop entry file per launcher, named after
// its title, in the "Desktop" directory of the home directory.
//
// The Exec line quotes the file's path as desktop entries define quoting:
// an argument with a reserved character (blank, quote, backslash, "$",
// "`", "~", "&", ";", "|", "*", "?", "#", "<", ">", parentheses and the
// like) is put in double quotes with '"', "`", "$" and "\" escaped inside,
// and then the value's own escapes ("\\", "\n") and "%%" for "%" apply, so
// the launcher starts exactly that file and nothing else.
class DesktopEntry {
public:
    // The file's text. An executable file runs itself; anything else is
    // opened with xdg-open.
    static Estring text(const Westring& title, const Westring& filePath, bool executable,
                        bool terminal);
    // The path as one argument of an Exec line.
    static Westring execArgument(const Westring& path);
    // A title as a value ("\" and line ends escaped).
    static Westring escapeValue(const Westring& value);

    // Writes (or replaces) the launcher file in `desktopDirectory`, which is
    // created when missing. 0 or an errno value.
    static int write(const Westring& desktopDirectory, const Westring& title,
                     const Westring& filePath, bool terminal);
    // The launcher file's name for a title: "/" cannot be part of a name.
    static Westring fileName(const Westring& title);
    // True when the path is a file (not a directory) with an execute bit.
    static bool runsItself(const Westring& path);
};

#pragma once

#include "foundation/Westring.h"
#include "processes/MenuStore.h"

#include <cstdint>

class TextFileReader;

// Reads user menu files ("vn.mnu"): entry lines "KEY: title", command lines
// indented below them, "{" ... "}" submenus after an entry without commands,
// and "!include FILE" lines, a relative FILE taken from the including file's
// directory. Lines of any other shape are ignored. Application thread.
class UserMenuReader {
public:
    // Told the path of an include that cannot be opened.
    using IncludeFailure = void (*)(const Westring& path);

    // Reads the file into the store; 0 or the errno of opening it (an
    // unreadable menu is an empty menu). An include that cannot be opened
    // is skipped and reported to `failure` (null: the message box "Unable
    // to open included menu").
    static int read(MenuStore& store, const Westring& path, IncludeFailure failure = nullptr);

    // The key a key text names: one character, or F1-F12 with an optional
    // C, S or A in front for Ctrl, Shift or Alt; 0 for anything else.
    static uint32_t keyCode(const Westring& keyText);

    // The menu file F2 opens: "vn.mnu" in `directory` or the nearest parent
    // that has one, else `userMenu`. With `global` set, `userMenu` at once.
    static Westring locate(const Westring& directory, const Westring& userMenu, bool global);

private:
    // Includes nest at most this deep, and one menu reads at most this many
    // files, so a file that includes itself (once or many times) ends soon.
    static constexpr int kMaxIncludeDepth = 8;
    static constexpr int kMaxIncludes = 64;

    struct Reading {
        IncludeFailure failure;
        int depth;
        int* includesLeft;
    };
    static int readInto(MenuStore& store, const Westring& path, Reading reading);
    static int readLines(MenuStore& store, TextFileReader& file, const Westring& directory,
                         Reading reading);
    static void include(MenuStore& store, const Westring& line, const Westring& directory,
                        Reading reading);
};

#pragma once

#include "foundation/Westring.h"

#include <functional>

class TPanel;

// The command macros of association templates and user menu lines, written
// here with the command character "!" ("CmdChar"):
//   !!  a single !            !f, !F  full path of the current entry of the
//   !p, !P  panel directory           active / other panel
//   !s, !S  ... with a final "/"      !x  current name without extension
//   !l, !lf  tagged names / paths of the active panel (current name without
//            tags), !L, !Lf  tagged paths of the other panel
//   !@  a new list file of the tagged (or current) names
//   !i  text asked from the user      !t, !tx  the name given for this
//   !n  nothing                               expansion, without extension
//   ! + any other character: the current name, the character kept.
// Then "$NAME" in the template's own text is replaced from the environment
// tables (unknown names stay). In an archive panel the file macros (!, !f,
// !F, !t, !l, !lf, !L, !Lf, !@) name local copies of the members, taken out
// of the archive into a private temporary directory, since the members'
// own paths do not exist; !p, !s, !P and !S name the directory that holds
// the archive, where commands for the panel run.
//
// Every name and path inserted is quoted for the shell at its place in the
// template (ShellQuoteState: inside quotes, $(...), backticks, after a
// backslash and in "sh -c" scripts), so a file name is always one word and
// never runs anything; a name that starts with "-" gets "./" so that it is
// never read as an option. Application thread.
class CommandMacros {
public:
    enum Mode { kNormal = 0, kAssociation = 1, kScan = 2 };

    struct Context {
        TPanel* active = nullptr;
        TPanel* other = nullptr;
        Westring fileName; // !t: the file this expansion is for
        wchar_t commandChar = L'!';
        // !i: asks for a text with the prompt; false on Esc. Without it !i
        // cancels.
        std::function<bool(const Westring& prompt, Westring& answer)> ask;
        // Set by the scan: the answer of !i, reused by later expansions.
        bool haveAnswer = false;
        Westring answer;
    };

    // 0, or ECANCELED when the user cancelled an !i prompt, or the error of
    // creating the !@ list file. perFile (may be null) tells whether !t was
    // used. In association mode a template without the command character
    // gets " !" appended ("!" when empty). The scan mode creates no list file
    // and untags nothing.
    static int expand(const Westring& templateText, Context& context, Mode mode, Westring& out,
                      bool* perFile = nullptr);

    // "$NAME" replaced from the environment tables: the name runs to a blank,
    // "$", "/" or the end; a "$" ending it is taken with it.
    static Westring expandVariables(const Westring& text);

    static Westring withoutExtension(const Westring& name);
};

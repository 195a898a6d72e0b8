#pragma once

#include "foundation/Estring.h"
#include "foundation/Westring.h"

// Command lines built from an archiver's templates. Every name put on a
// line is one shell word that the shell takes literally (ArchiveHooks::quote),
// and a name that begins with "-" gets "./" in front, so that no program
// reads it as an option.
class ArchiverCommand {
public:
    // The template with its first word (up to the first blank) replaced by
    // the quoted full path of that program when it is found along PATH
    // (under Debian's own name for it when the usual one is missing).
    static Westring resolveProgram(const Westring& templateText);
    // "%a" becomes the quoted archive path (appended after a blank when the
    // template has none); "%f" becomes the file list, which holds words
    // already quoted (appended after a blank when the template has none and
    // the list is not empty). A "%a" or "%f" inside quotes of the template
    // closes them around the inserted words.
    static Westring build(const Westring& templateText, const Westring& archive,
                          const Westring& fileList);

    // How one panel entry is named to a command: a file as base + name; a
    // directory through the directory spec, where each "!" is base + name
    // and, in a list file, each blank starts a new line. Names for the
    // command line are quoted; names for a list file are not.
    static Westring nameEntry(const Westring& name, bool directory, const Westring& base,
                              const Estring& directorySpec, bool forListFile, bool unixPaths);
    // One word for the command line.
    static Westring word(const Westring& text);

private:
    // 0, '"' or '\'': the quote open at `position` of a template.
    static wchar_t quoteAt(const Westring& text, int position);
    static Westring insert(const Westring& line, int at, const Westring& words);
};

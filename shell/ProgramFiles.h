#pragma once

#include "foundation/Estring.h"
#include "foundation/Westring.h"

// The program file locator: builds the paths of the files the program reads
// and writes besides the user's own files.
//
// Per-user files live in U, the directory ".vnl" of the home directory, and
// are named N + extension, N being the program's name ("vn."). When an ini
// file is named on the command line, U becomes that file's directory and N
// its name without extension, so "vn ~/work/alt.ini" keeps alt.hst and
// alt.mnu beside it. Shared files (help text, manual, shared syntax rules)
// live in the data directory S and always carry the program's name: they
// come with the program, not with the chosen ini file.
//
// S is the build tree's data directory when the running program is a file
// of the build tree, so that a vn started there finds the help file without
// being installed; otherwise it is the installed prefix's share/varnel. The
// documentation directory D (the HTML manual) follows the same rule.
//
// The per-user directory may not exist yet (a new user): whoever writes a
// file there calls ensureUserDirectory() (or ensureParentDirectory()) first.
//
// One process-wide locator, current(), is set up by start-up on the
// application thread; other threads do not use it. Tests make their own.
class ProgramFiles {
public:
    enum Kind {
        kHelp = 0,     // S + N + "vnh"
        kManual = 1,   // D + "manual/index.html"
        kUserMenu = 2, // U + N + "mnu"
        kConfig = 3,   // U + N + "ini", or the ini file named at start-up
        kHistory = 4,  // U + N + "hst"
        kLog = 5,      // U + N + "log"
        kSyntax = 6,   // "syntax.ini" in S or U, see Copy
    };
    // Which copy of the syntax rules path(kSyntax, ...) names.
    enum class Copy { kShared, kUser };

    // A locator for the program "vn" in the home directory of HOME.
    ProgramFiles();

    // The process-wide locator.
    static ProgramFiles& current();

    // The program path (argv[0]): its last component without extension
    // names the files.
    void setProgramPath(const Westring& programPath);
    // The ini file named on the command line (already normalised to an
    // absolute path); empty restores the home directory's ".vnl". The named
    // file itself is the configuration file, whatever its extension.
    void setIniFile(const Westring& iniPath);
    // Overrides the home directory (HOME is read at construction) and the
    // shared data and documentation directories.
    void setHomeDirectory(const Westring& home);
    void setDataDirectory(const Westring& directory);
    void setDocDirectory(const Westring& directory);

    Westring path(Kind kind, Copy copy = Copy::kShared) const;

    // U, S and D, each with a trailing "/".
    Westring userDirectory() const;
    Westring dataDirectory() const { return m_dataDirectory; }
    Westring docDirectory() const { return m_docDirectory; }
    // The stem of the per-user file names including its dot ("vn.").
    Westring userFileStem() const;

    // Creates the per-user directory (mode 0700) when it does not exist.
    // Returns 0 when it exists as a directory afterwards, else an errno
    // value (ENOTDIR when a non-directory is in the way).
    int ensureUserDirectory() const;
    // The same for the directory that holds `filePath` (one level only: its
    // own parent must exist).
    static int ensureParentDirectory(const Westring& filePath);
    // The system name of the file that replacing `filePath` must write: a
    // settings file kept as a symbolic link (to a dotfiles repository, say)
    // stays a link, and its target is rewritten. The name itself when it is
    // no link or cannot be resolved.
    static Estring replacementTarget(const Westring& filePath);

    // The data directory this build uses: the build tree's when the running
    // executable lies in the build tree, the installed one otherwise.
    static Westring defaultDataDirectory();
    static Westring defaultDocDirectory();

private:
    static Westring homeFromEnvironment();
    static Westring stemOf(const Westring& path);

    Westring m_home;
    Westring m_programStem = L"vn";
    Westring m_iniPath;
    Westring m_iniDirectory;
    Westring m_iniStem;
    Westring m_dataDirectory;
    Westring m_docDirectory;
};

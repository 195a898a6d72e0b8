#pragma once

#include "foundation/Westring.h"

// The command line of vn: [ini_file] [-v|-e file_name] [-l|-r directory]
// [-x file], or --help or --version alone. Options start with "-" or "\" and their letter is matched in
// either case; each takes the next argument as its value, and later options
// override earlier ones. A plain argument names the ini file unless it is a
// directory or does not exist (then it is ignored).
class ProgramArguments {
public:
    enum Result {
        kOk = 0,
        kUsage,  // an unknown option letter
        kNoFile, // -v or -e with nothing after it
        kHelp,   // --help: the usage and the long options, then exit 0
        kVersion // --version
    };

    // kHelp or kVersion when any argument is "--help" or "--version" (the
    // first one wins), kOk otherwise.
    static Result request(int argc, const char* const* argv);

    static const char* usageText();
    // What --help prints: the usage text, then the long options and files.
    static const char* helpText();
    static const char* noFileText() { return "No file specified"; }

    // Parses argv[1 .. argc); relative ini paths are taken from `currentDirectory`.
    Result parse(int argc, const char* const* argv, const Westring& currentDirectory);

    Westring programPath;
    Westring iniFile;
    Westring leftDirectory;
    Westring rightDirectory;
    Westring viewFile;
    Westring editFile;
    Westring exitDirectoryFile;

private:
    static bool isOption(const char* argument);
    Result takeOption(char letter, const char* value);
    void takePlainArgument(const char* argument, const Westring& currentDirectory);
};

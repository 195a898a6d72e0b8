/*
 * Reads the command line in two passes. request only looks for --help or --version. parse walks
 * argv, handing each option letter to takeOption with the following argument as its value, and
 * each plain argument to takePlainArgument. takePlainArgument keeps an argument as the ini file
 * only if it normalises and opendir fails with an error other than ENOENT.
 */
#include "app/ProgramArguments.h"

#include "app/PathNormaliser.h"
#include "foundation/FileNameCodec.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <dirent.h>

const char* ProgramArguments::usageText() {
    return "Usage:\tvn [ini_file] [-v|-e file_name] [-l|-r directory]\n"
           "\t-v: invoke internal viewer\n"
           "\t-e: invoke internal editor\n"
           "\t-l: specify left panel's directory\n"
           "\t-r: specify right panel's directory\n"
           "\t-x: write the exit directory file";
}

const char* ProgramArguments::helpText() {
    return "\t--help: show this text and exit\n"
           "\t--version: show the version and exit";
}

ProgramArguments::Result ProgramArguments::request(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        // The earlier of the two in argv order decides.
        if (std::strcmp(argv[i], "--help") == 0) return kHelp;
        if (std::strcmp(argv[i], "--version") == 0) return kVersion;
    }
    return kOk;
}

bool ProgramArguments::isOption(const char* argument) {
    return argument[0] == '-' || argument[0] == '\\';
}

ProgramArguments::Result ProgramArguments::parse(int argc, const char* const* argv,
                                                 const Westring& currentDirectory) {
    if (argc > 0 && argv[0]) programPath = fileNameToWide(argv[0]);
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        if (!isOption(argument)) {
            takePlainArgument(argument, currentDirectory);
            continue;
        }
        // Only the second character counts and is lower-cased, so "-V", "\v" and "-view" all mean
        // -v. A lone "-" gives '\0', which takeOption rejects with kUsage.
        char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(argument[1])));
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        Result result = takeOption(letter, value);
        if (result != kOk) return result;
        // The value is consumed even when it looks like an option: "-l -r" sets leftDirectory to
        // "-r".
        if (value) ++i;
    }
    return kOk;
}

ProgramArguments::Result ProgramArguments::takeOption(char letter, const char* value) {
    Westring* target = nullptr;
    switch (letter) {
    case 'v':
        target = &viewFile;
        break;
    case 'e':
        target = &editFile;
        break;
    case 'l':
        target = &leftDirectory;
        break;
    case 'r':
        target = &rightDirectory;
        break;
    case 'x':
        target = &exitDirectoryFile;
        break;
    default:
        return kUsage;
    }
    // value is null only for the last argument.
    if (!value) {
        // A trailing -l, -r or -x counts as absent; the file modes need a file.
        return letter == 'v' || letter == 'e' ? kNoFile : kOk;
    }
    *target = fileNameToWide(value);
    return kOk;
}

void ProgramArguments::takePlainArgument(const char* argument, const Westring& currentDirectory) {
    Westring normalised;
    if (PathNormaliser::normalise(fileNameToWide(argument), currentDirectory, normalised) != 0)
        return;
    DIR* directory = opendir(fileNameToBytes(normalised).c_str());
    if (directory) {
        closedir(directory);
        return;
    }
    // A name that does not exist is ignored. Any other opendir failure, such as a name that is a
    // file, keeps it as the ini file, and a later plain argument overrides an earlier one.
    if (errno == ENOENT) return;
    iniFile = normalised;
}

#pragma once

#include "foundation/Westring.h"

class TPanel;

// What the archive operations need from the command runner, which lives in
// a higher layer; app/ fills these at start-up.
struct ArchiveHooks {
    // Runs a shell command line in the current working directory on behalf
    // of `panel`, waits for it and returns its exit code.
    int (*run)(const Westring& line, TPanel& panel) = nullptr;
    // The text as one shell word that the shell takes literally.
    Westring (*quote)(const Westring& word) = nullptr;
    // The full path of a program found along the child's PATH, or "".
    Westring (*findProgram)(const Westring& name) = nullptr;
};

ArchiveHooks& archiveHooks();

#pragma once

#include "foundation/Westring.h"

#include <functional>

// A template that writes the archive through the shell's ">" (the single-file
// compressors: "gzip -c %f > %a") empties the archive before the compressor
// has written a byte, so a failed or killed run would lose it. Such a run
// writes a temporary beside the archive instead, which replaces the archive
// only once the command has succeeded.
class ArchiveRedirect {
public:
    // True when the template's "%a" follows a ">" outside quotes.
    static bool writesArchive(const Westring& templateText);
    // Calls `execute` with the path to put on the line for the archive and
    // returns its exit code; -1 when no temporary could be made or it could
    // not take the archive's place (the archive is then as it was).
    static int run(const Westring& archive, const std::function<int(const Westring&)>& execute);
};

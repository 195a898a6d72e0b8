#pragma once

#include "find/MultiFileReplace.h"

class FFEntryStore;

// Ctrl-R in the find dialog: asks for the replacement, confirms, and
// replaces the searched text in every result file, showing each file's name
// while it works and the totals at the end. Processing stops at the first
// file that fails, whose error is shown. Application thread.
class ReplaceCommand {
public:
    // `options` holds the searched text and the search options; the
    // replacement is asked for. Returns false when nothing was replaced
    // because the user cancelled (or there was nothing to do).
    static bool run(FFEntryStore& results, MultiFileReplace::Options options);

    // Replaces in the listed files; counts into occurrences and files.
    // 0, or the error of the first file that failed (its path in failed).
    static int replaceAll(FFEntryStore& results, const MultiFileReplace::Options& options,
                          int& occurrences, int& files, Westring& failed);

private:
    static bool askReplacement(Westring& replacement);
    static int confirm(const MultiFileReplace::Options& options, int files);
    static int countFiles(FFEntryStore& results);
};

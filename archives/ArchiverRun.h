#pragma once

#include "foundation/Westring.h"
#include "shell/Settings.h"

#include <vector>

class TPanel;

// Runs one archiver template on the entries of a panel: the tagged ones (in
// a list file when the definition has a list-file switch, else on as many
// command lines of at most kMaxLine characters as they need), or the one
// under the cursor. Tagged entries are untagged as they are named. Runs in
// the current working directory, which the caller has set.
class ArchiverRun {
public:
    enum Mode { kExtract, kCompress }; // delete names entries as compress does
    static constexpr int kMaxLine = 1019;

    // The highest exit code of the runs; -1 when nothing could run (no
    // entry, a list file that could not be written).
    static int run(const Estring& templateText, const Westring& archive, const Westring& base,
                   TPanel& source, const TArchiverDefinition& definition, Mode mode);
    // One run of a template for one named file list (member extraction and
    // update).
    static int runOne(const Estring& templateText, const Westring& archive,
                      const Westring& fileList, TPanel& panel);
    // Runs of a template for named words (quoted already), as many as the
    // line limit needs; the highest exit code, -1 when there is none.
    static int runWords(const Estring& templateText, const Westring& archive,
                        const std::vector<Westring>& words, TPanel& panel);

private:
    static int runWithListFile(const Westring& command, const Westring& archive,
                               const Westring& base, TPanel& source,
                               const TArchiverDefinition& definition, Mode mode);
    static int runOnLines(const Westring& command, const Westring& archive, const Westring& base,
                          TPanel& source, const TArchiverDefinition& definition, Mode mode);
    // The words on as many command lines of at most kMaxLine as they need.
    static int runSplit(const Westring& command, const Westring& archive,
                        const std::vector<Westring>& words, TPanel& panel);
};

/*
 * Turns an archiver template and a panel's entries into one or more command runs. run() resolves
 * the program, then names either the entry under the cursor or every tagged entry, untagging each
 * as it goes. Tagged entries go into a temporary list file when the definition has a switch for
 * one. Otherwise runSplit spreads them over command lines. buildAndRun routes each line through
 * ArchiveRedirect when the template redirects into the archive. execute runs each line through the
 * run hook.
 */
#include "archives/ArchiverRun.h"

#include "archives/ArchiveHooks.h"
#include "archives/ArchiveRedirect.h"
#include "archives/ArchiveTemp.h"
#include "archives/ArchiverCommand.h"
#include "foundation/FileDescriptor.h"
#include "foundation/FileNameCodec.h"
#include "panels/TPanel.h"

#include <algorithm>
#include <unistd.h>

namespace {

Westring wide(const Estring& text) {
    return Westring::fromUtf8(text);
}

const Estring& switchOf(const TArchiverDefinition& d, ArchiverRun::Mode mode) {
    return mode == ArchiverRun::kExtract ? d.ExtractListfileSwitch : d.CompressListfileSwitch;
}

const Estring& specOf(const TArchiverDefinition& d, ArchiverRun::Mode mode) {
    return mode == ArchiverRun::kExtract ? d.ExtractDirSpec : d.CompressDirSpec;
}

Westring named(const entry& e, const Westring& base, const TArchiverDefinition& d,
               ArchiverRun::Mode mode, bool forListFile) {
    return ArchiverCommand::nameEntry(Westring(e.name()), e.isDirectory(), base, specOf(d, mode),
                                      forListFile, d.unixPaths);
}

int execute(const Westring& line, TPanel& panel) {
    // Gives -1 when no run hook is installed.
    return archiveHooks().run ? archiveHooks().run(line, panel) : -1;
}

int buildAndRun(const Westring& command, const Westring& archive, const Westring& fileList,
                TPanel& panel) {
    if (!ArchiveRedirect::writesArchive(command))
        return execute(ArchiverCommand::build(command, archive, fileList), panel);
    // The line is rebuilt with the temporary's path in place of the archive.
    return ArchiveRedirect::run(archive, [&](const Westring& target) {
        return execute(ArchiverCommand::build(command, target, fileList), panel);
    });
}

void untag(TPanel& panel, entry& e) {
    e.previousTag = e.tagged;
    e.tagged = 0;
    panel.redraw = true;
}

} // namespace

int ArchiverRun::runOne(const Estring& templateText, const Westring& archive,
                        const Westring& fileList, TPanel& panel) {
    Westring command = ArchiverCommand::resolveProgram(wide(templateText));
    return buildAndRun(command, archive, fileList, panel);
}

int ArchiverRun::runWords(const Estring& templateText, const Westring& archive,
                          const std::vector<Westring>& words, TPanel& panel) {
    return runSplit(ArchiverCommand::resolveProgram(wide(templateText)), archive, words, panel);
}

int ArchiverRun::run(const Estring& templateText, const Westring& archive, const Westring& base,
                     TPanel& source, const TArchiverDefinition& definition, Mode mode) {
    Westring command = ArchiverCommand::resolveProgram(wide(templateText));
    if (source.taggedCount == 0) {
        entry* e = source.current();
        // The parent entry is never passed to an archiver.
        if (!e || e->isParent()) return -1;
        return buildAndRun(command, archive, named(*e, base, definition, mode, false), source);
    }
    int result = switchOf(definition, mode).empty()
                     ? runOnLines(command, archive, base, source, definition, mode)
                     : runWithListFile(command, archive, base, source, definition, mode);
    // untag() clears tags without touching taggedCount, so the count is rebuilt here.
    source.recountTags();
    return result;
}

int ArchiverRun::runWithListFile(const Westring& command, const Westring& archive,
                                 const Westring& base, TPanel& source,
                                 const TArchiverDefinition& definition, Mode mode) {
    Westring listPath;
    int fd = -1;
    if (ArchiveTemp::makeFile(listPath, fd) != 0) return -1;
    Estring text;
    for (int i = 0; i < source.count; ++i) {
        entry& e = *source.entries[i];
        if (!e.tagged) continue;
        // List-file names are unquoted, one per line, in the file-name byte encoding.
        text += FileNameCodec::toBytes(named(e, base, definition, mode, true));
        text += "\n";
        // Entries are untagged even when the list file then fails to be written.
        untag(source, e);
    }
    bool written = FileDescriptor::writeAll(fd, text.c_str(), size_t(text.length())) == 0;
    close(fd);
    int result = -1;
    if (written) {
        // The switch is joined directly to the quoted path: a switch "-i@" gives -i@'/tmp/VN#1.0'.
        Westring fileList = wide(switchOf(definition, mode)) + ArchiverCommand::word(listPath);
        result = buildAndRun(command, archive, fileList, source);
    }
    // The list file is removed whatever the run returned.
    ArchiveTemp::remove(listPath);
    return result;
}

int ArchiverRun::runOnLines(const Westring& command, const Westring& archive, const Westring& base,
                            TPanel& source, const TArchiverDefinition& definition, Mode mode) {
    std::vector<Westring> names;
    for (int i = 0; i < source.count; ++i) {
        entry& e = *source.entries[i];
        if (!e.tagged) continue;
        names.push_back(named(e, base, definition, mode, false));
        untag(source, e);
    }
    return runSplit(command, archive, names, source);
}

int ArchiverRun::runSplit(const Westring& command, const Westring& archive,
                          const std::vector<Westring>& words, TPanel& panel) {
    // Stays -1 when there are no words, so a call with nothing to run reports -1.
    int highest = -1;
    Westring fileList;
    auto flush = [&]() {
        if (fileList.empty()) return;
        highest = std::max(highest, buildAndRun(command, archive, fileList, panel));
        fileList.clear();
    };
    for (const Westring& word : words) {
        Westring longer = fileList.empty() ? word : fileList + L" " + word;
        // A word starts a new line only when the current list is non-empty. A single word longer
        // than kMaxLine therefore still runs alone on an overlong line.
        if (!fileList.empty() &&
            ArchiverCommand::build(command, archive, longer).length() > kMaxLine) {
            flush();
            longer = word;
        }
        fileList = longer;
    }
    flush();
    return highest;
}

/*
 * Takes archive members out as local files by running the configured archiver's extract command
 * inside a new temporary directory, and puts a single changed copy back with the compress command.
 * localFile keeps one MemberCopy per ArchiveLevels and reuses it when the same member is asked for
 * again. Otherwise it first calls close, which compares the copy's modification time with the one
 * recorded at extraction, recompresses the copy when the two differ, and then removes the copy's
 * directory. localFiles extracts several members into one directory that is handed to the levels
 * object; those copies are never put back. An extracted path is accepted only when no link lies on
 * the way to it and it has the expected file kind.
 */
#include "archives/ArchiveMemberCopy.h"

#include "archives/ArchiveLevels.h"
#include "archives/ArchiveTemp.h"
#include "archives/ArchiverCommand.h"
#include "archives/ArchiverRun.h"
#include "archives/SafeTree.h"
#include "archives/WorkingDirectory.h"
#include "dialogs/MessageBox.h"
#include "foundation/FileNameCodec.h"
#include "panels/TPanel.h"
#include "shell/Settings.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

// Uses lstat, so a link's own time is read rather than its target's. Comparing nanoseconds as well
// as seconds catches a change made within the same second; on failure errno is left as lstat set
// it.
bool ArchiveMemberCopy::readTime(const Westring& path, int64_t& seconds, int64_t& nanoseconds) {
    struct stat status {};
    if (lstat(FileNameCodec::toBytes(path).c_str(), &status) != 0) return false;
    seconds = int64_t(status.st_mtim.tv_sec);
    nanoseconds = int64_t(status.st_mtim.tv_nsec);
    return true;
}

// Message detail such as "docs/a.txt to /tmp/x1 (2)", where the number is the archiver's exit
// code, or -1 when the archiver never ran.
Westring ArchiveMemberCopy::detail(const MemberCopy& copy, int code) {
    return copy.memberPath + L" to " + copy.directory + L" (" +
           Westring::fromUtf8(std::to_string(code).c_str()) + L")";
}

void ArchiveMemberCopy::close(TPanel& panel, CArchive& archive, MemberCopy& copy) {
    // An empty directory means no copy is held, so closing an unused MemberCopy does nothing.
    if (copy.directory.empty()) return;
    int64_t seconds = 0, nanoseconds = 0;
    if (!readTime(copy.localPath(), seconds, nanoseconds)) {
        messageBox(Westring(L"Error reading file time stamp"),
                   Westring::fromUtf8(std::strerror(errno)));
    } else if (seconds != copy.time || nanoseconds != copy.timeNanoseconds) {
        // The copy changed since extraction: the archive's type selects the archiver, whose
        // compress command, run from inside the copy's directory, writes the member back under its
        // member path.
        const TArchiverDefinition& definition = settings().Archivers[archive.type()];
        int code = -1;
        {
            WorkingDirectory inside(copy.directory);
            // If the directory cannot be entered, code stays -1 and the user is shown the error
            // below.
            if (inside.error() == 0)
                code = ArchiverRun::runOne(definition.Compress, archive.path(),
                                           ArchiverCommand::word(copy.memberPath), panel);
        }
        if (code != 0) messageBox(Westring(L"An error occurred updating"), detail(copy, code));
    }
    // The copy is removed whether or not putting it back worked, and resetting it empties its
    // directory field, marking it as closed.
    ArchiveTemp::remove(copy.directory);
    copy = MemberCopy();
}

Westring ArchiveMemberCopy::localFile(TPanel& panel, const Westring& name) {
    // Only a panel whose archive is an ArchiveLevels has members; any other panel gets an empty
    // path.
    auto* levels = dynamic_cast<ArchiveLevels*>(panel.archive.get());
    if (!levels) return Westring();
    CArchive& archive = levels->innermost();
    Westring inside = levels->insidePath(panel.path);
    const ArchiveEntry* member = archive.member(inside, name);
    Westring memberPath = inside.empty() ? name : inside + L"/" + name;
    // A member stored with a leading "./" must be named that way to the archiver, e.g. "a/b"
    // becomes "./a/b".
    if (member && member->dotPrefixed) memberPath = Westring(L"./") + memberPath;
    MemberCopy& copy = levels->memberCopy();
    // Same member as last time: its copy is reused without extracting again, so edits made to it
    // are kept.
    if (!copy.directory.empty() && copy.memberPath.sameAs(memberPath)) return copy.localPath();
    // Only one copy is held at a time; the previous one is put back if it changed and removed
    // before the new one is made.
    close(panel, archive, copy);
    MemberCopy fresh;
    fresh.memberPath = memberPath;
    if (ArchiveTemp::makeDirectory(ArchiveTemp::directory(), fresh.directory) != 0) {
        messageBox(Westring(L"Unable to create temporary directory"), ArchiveTemp::directory());
        return Westring();
    }
    const TArchiverDefinition& definition = settings().Archivers[archive.type()];
    int code = -1;
    {
        WorkingDirectory inside(fresh.directory);
        if (inside.error() == 0)
            code = ArchiverRun::runOne(definition.Extract, archive.path(),
                                       ArchiverCommand::word(memberPath), panel);
    }
    struct stat status {};
    // The member counts as extracted only when no link lies on the way to it inside the new
    // directory and it is a regular file.
    bool safe = SafeTree::noLinksOnTheWay(fresh.directory, memberPath) &&
                lstat(FileNameCodec::toBytes(fresh.localPath()).c_str(), &status) == 0 &&
                S_ISREG(status.st_mode);
    // The time read here is the baseline close compares against. On any failure the new directory
    // is removed; the previous copy was already closed above, so none is held.
    if (code != 0 || !safe || !readTime(fresh.localPath(), fresh.time, fresh.timeNanoseconds)) {
        messageBox(Westring(L"An error occurred extracting"), detail(fresh, code));
        ArchiveTemp::remove(fresh.directory);
        return Westring();
    }
    // Stored only after every check passed.
    copy = fresh;
    return copy.localPath();
}

bool ArchiveMemberCopy::localFiles(TPanel& panel, const std::vector<Member>& members,
                                   std::vector<Westring>& paths) {
    // Cleared first, so every false return leaves paths empty.
    paths.clear();
    auto* levels = dynamic_cast<ArchiveLevels*>(panel.archive.get());
    if (!levels || members.empty()) return false;
    MemberCopy batch;
    if (ArchiveTemp::makeDirectory(ArchiveTemp::directory(), batch.directory) != 0) {
        messageBox(Westring(L"Unable to create temporary directory"), ArchiveTemp::directory());
        return false;
    }
    // The directory is handed to the levels object before anything is extracted; the failure
    // returns below do not remove it themselves.
    levels->adoptCopies(batch.directory);
    CArchive& archive = levels->innermost();
    const TArchiverDefinition& definition = settings().Archivers[archive.type()];
    // Member names are relative to the panel's directory inside the archive; base is prefixed to
    // form the archiver's paths, and nameEntry builds each word using the definition's directory
    // spec and path style.
    const Westring base = levels->archiverBase(panel.path);
    std::vector<Westring> words;
    for (const Member& member : members)
        words.push_back(ArchiverCommand::nameEntry(member.name, member.directory, base,
                                                   definition.ExtractDirSpec, false,
                                                   definition.unixPaths));
    int code = -1;
    {
        WorkingDirectory inside(batch.directory);
        if (inside.error() == 0)
            code = ArchiverRun::runWords(definition.Extract, archive.path(), words, panel);
    }
    // batch.memberPath is reused for each member, so localPath follows it. A directory member must
    // come out as a directory and any other member as a regular file; a single failure fails the
    // whole batch.
    for (const Member& member : members) {
        batch.memberPath = base + member.name;
        struct stat status {};
        bool safe = SafeTree::noLinksOnTheWay(batch.directory, batch.memberPath) &&
                    lstat(FileNameCodec::toBytes(batch.localPath()).c_str(), &status) == 0 &&
                    (member.directory ? S_ISDIR(status.st_mode) : S_ISREG(status.st_mode));
        if (code != 0 || !safe) {
            messageBox(Westring(L"An error occurred extracting"), detail(batch, code));
            paths.clear();
            return false;
        }
        paths.push_back(batch.localPath());
    }
    return true;
}

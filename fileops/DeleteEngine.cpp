/*
 * Deletes files and directory trees for one command. Across calls it keeps the read-only policy,
 * the delete-trees answer, the recursion depth and whether any directory was removed. deleteFile
 * asks the read-only question before the unlink and offers a retry through an error box.
 * deleteDirectory asks "Delete tree?" at the top level only and gives the owner write permission
 * on a read-only directory. It then empties it through deleteContents, which recurses into
 * subdirectories and removes other entries with deleteChild, and finishes with rmdir. Each removal
 * drops the entry's description line; reset belongs at the start of a command, or earlier All/None
 * and tree answers carry over.
 */
#include "fileops/DeleteEngine.h"

#include "dialogs/MessageBox.h"
#include "fileops/DeleteTreeQuestion.h"
#include "fileops/DescriptionFiles.h"
#include "fileops/DirectoryNames.h"
#include "fileops/FileErrorBox.h"
#include "fileops/OperationState.h"
#include "foundation/FileNameCodec.h"
#include "foundation/PathName.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

Estring bytesOf(const Westring& path) {
    return fileNameToBytes(path);
}

bool directoryWritable(const Westring& path) {
    Westring directory = PathName::directoryPart(path);
    // A bare name has an empty directory part and lives in the current directory.
    if (directory.empty()) directory = Westring(L".");
    return access(bytesOf(directory).c_str(), W_OK) == 0;
}

} // namespace

DeleteEngine::DeleteEngine(DescriptionFiles& descriptions) : m_descriptions(descriptions) {}

void DeleteEngine::reset() {
    m_policy = kAsk;
    m_deleteTrees = false;
    m_depth = 0;
    m_directoriesDeleted = false;
}

// Picks the permission class in order: owner bits when the real uid matches, group bits when the
// real primary gid matches, otherwise the other bits. Mode 0644 owned by another user in another
// group has no S_IWOTH, so it is read-only.
bool DeleteEngine::isReadOnly(unsigned mode, unsigned owner, unsigned group) {
    const unsigned uid = getuid();
    if (uid == owner) return !(mode & S_IWUSR);
    if (getgid() == group) return !(mode & S_IWGRP);
    return !(mode & S_IWOTH);
}

int DeleteEngine::askReadOnlyFile(const Westring& path) {
    return askReadOnly(L"File is Read Only, Delete anyway?", path);
}

// The read-only question for files and directories alike: 0 to delete,
// kSkipped or kCancel; All and None set the policy for the rest of the
// command.
int DeleteEngine::askReadOnly(const wchar_t* question, const Westring& path) {
    // 'y' deletes this one. 'a' deletes it and every later one, 'e' skips it and every later one,
    // 27 cancels the command, and any other answer skips only this entry.
    switch (messageBox(question, path.c_str(), mbOkCancelSkipAllNone)) {
    case 'y':
        return 0;
    case 'a':
        m_policy = kAll;
        return 0;
    case 'e':
        m_policy = kNone;
        return kSkipped;
    case 27:
        return kCancel;
    default:
        return kSkipped;
    }
}

// On this system removing a file needs only a writable directory, so the
// read-only question is asked before the removal rather than after a
// refusal: a file counts as read-only when the user may not write it while
// its directory is writable.
int DeleteEngine::checkReadOnlyFile(const Westring& path, int mode) {
    // Silent deletion and the All policy never ask.
    if (mode == kSilent || m_policy == kAll) return 0;
    struct stat status;
    // When the entry cannot be examined, the unlink decides and reports. A link's own mode does
    // not matter, since only the link is removed.
    if (lstat(bytesOf(path).c_str(), &status) != 0 || S_ISLNK(status.st_mode)) return 0;
    if (!isReadOnly(status.st_mode, status.st_uid, status.st_gid)) return 0;
    if (!directoryWritable(path)) return 0; // the removal fails and says why
    if (m_policy == kNone) return kSkipped;
    return askReadOnlyFile(path);
}

int DeleteEngine::removeFile(const Westring& path, int mode) {
    const Estring bytes = bytesOf(path);
    for (;;) {
        // Loops for as long as the user answers 'r' in the error box.
        if (::unlink(bytes.c_str()) == 0) {
            m_descriptions.remove(path);
            return 0;
        }
        const int error = errno;
        // Silent mode returns the errno without showing anything.
        if (mode == kSilent) return error;
        const int answer = FileErrorBox::show(error, path, path);
        if (answer == 27) return kCancel;
        if (answer != 'r') return error;
    }
}

int DeleteEngine::deleteFile(const Westring& path, int mode) {
    // kCloseOnly only closes the box and reports success.
    if (mode == kCloseOnly) {
        m_progress.close();
        return 0;
    }
    // kPartOf and kSilent show no box of their own.
    if (mode == kSingle || mode == kSeries) m_progress.show(path);
    int result = checkReadOnlyFile(path, mode);
    if (result == 0) result = removeFile(path, mode);
    // kSeries leaves the box open for the next file until closeWindow.
    if (mode == kSingle) m_progress.close();
    return result;
}

int DeleteEngine::askTree(const Westring& path) {
    // The setting bit chooses which buttons the question has. All makes later top-level trees go
    // without asking. Every answer other than Cancel lets this deletion go on.
    const int answer = DeleteTreeQuestion::ask(path, (m_confirmations & kTreeQuestionButtons) != 0);
    if (answer == DeleteTreeQuestion::kAll) m_deleteTrees = true;
    return answer == DeleteTreeQuestion::kCancel ? kCancel : 0;
}

// Directories count as read-only by their mode as files do; deleting one
// means giving the owner write permission back first, so that its entries
// can go too.
int DeleteEngine::checkReadOnlyDirectory(const Westring& path, int deleteMode) {
    struct stat status;
    const Estring bytes = bytesOf(path);
    // An entry that cannot be examined goes on unchanged; the later steps report the problem.
    if (lstat(bytes.c_str(), &status) != 0) return 0;
    if (!isReadOnly(status.st_mode, status.st_uid, status.st_gid)) return 0;
    if (deleteMode != kSilent && m_policy != kAll) {
        if (m_policy == kNone) return kSkipped;
        if (int answer = askReadOnly(L"Directory is Read Only, Delete anyway?", path))
            return answer;
    }
    // Keeps the other permission bits and adds owner write: 0555 becomes 0755. This happens even
    // under All or in silent mode, because a directory's entries cannot be removed without it.
    if (chmod(bytes.c_str(), (status.st_mode & 07777) | S_IWUSR) != 0) {
        if (deleteMode != kSilent)
            messageBox(L"Unable to clear Read Only flag", path.c_str(), mbOk);
        return kSkipped;
    }
    return 0;
}

int DeleteEngine::checkReadOnlyChild(const Folder& folder, const char* name, const Westring& path) {
    // Children have no silent mode; they follow only the policy.
    if (m_policy == kAll) return 0;
    struct stat status;
    if (fstatat(folder.fd, name, &status, AT_SYMLINK_NOFOLLOW) != 0 || S_ISLNK(status.st_mode))
        return 0;
    if (!isReadOnly(status.st_mode, status.st_uid, status.st_gid)) return 0;
    // As for plain files, no question when the directory is not writable; the unlink then fails
    // and reports.
    if (!directoryWritable(path)) return 0;
    if (m_policy == kNone) return kSkipped;
    return askReadOnlyFile(path);
}

int DeleteEngine::deleteChild(const Folder& folder, const char* name, const Westring& path) {
    m_progress.show(path);
    const int result = checkReadOnlyChild(folder, name, path);
    if (result != 0) return result;
    // When unlinkat fails, the path-based removeFile repeats the attempt with the error box and
    // retry, and drops the description itself on success.
    if (::unlinkat(folder.fd, name, 0) != 0) return removeFile(path, kSeries);
    // Whether descript.ion exists is checked once per folder, which spares a description lookup
    // for every file of a folder without one.
    if (folder.hasDescriptions) m_descriptions.remove(path);
    return 0;
}

int DeleteEngine::deleteContents(const Westring& path) {
    DirectoryNames names;
    const Estring bytes = bytesOf(path);
    // The names are read in full before anything is deleted, so the walk goes over a fixed list.
    int error = names.read(bytes.c_str());
    if (error) return error;
    const int fd = ::open(bytes.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return errno;
    // O_NOFOLLOW makes the open fail when the path has become a link, instead of descending into
    // what it points to.
    const Folder folder{fd, faccessat(fd, "descript.ion", F_OK, AT_SYMLINK_NOFOLLOW) == 0};
    const Westring prefix = PathName::withTrailingSeparator(path);
    int result = 0;
    // A depth above zero tells the nested deleteDirectory calls not to ask the tree question and
    // not to close the box.
    ++m_depth;
    for (const DirectoryNames::Item& item : names.items()) {
        const Westring child = prefix + fileNameToWide(item.name.c_str());
        const int r = item.isDirectory ? deleteDirectory(child)
                                       : deleteChild(folder, item.name.c_str(), child);
        // Cancel or a stop request ends the walk with kCancel. Other failures are remembered, the
        // last one winning, and the walk goes on with the remaining entries.
        if (r == kCancel || OperationState::shouldStop()) {
            result = kCancel;
            break;
        }
        if (r != 0) result = r;
    }
    // Depth and descriptor are restored on both ways out of the loop.
    --m_depth;
    ::close(fd);
    return result;
}

int DeleteEngine::removeEmptyDirectory(const Westring& path) {
    const Estring bytes = bytesOf(path);
    for (;;) {
        if (::rmdir(bytes.c_str()) == 0) {
            // The trailing separator is stripped, so the description is looked up by the bare
            // name.
            m_descriptions.remove(PathName::withoutTrailingSeparator(path));
            m_directoriesDeleted = true;
            return 0;
        }
        const int error = errno;
        // A vanished or replaced directory is reported without offering a retry.
        if (error == ENOTDIR || error == ENOENT) {
            messageBox(L"Directory does not exist, cannot delete", path.c_str(), mbOk);
            return error;
        }
        const int answer = FileErrorBox::show(error, path, path);
        if (answer == 27) return kCancel;
        if (answer != 'r') return error;
    }
}

int DeleteEngine::deleteDirectory(const Westring& path) {
    const Estring bytes = bytesOf(path);
    struct stat status;
    // lstat refuses a link to a directory here rather than following it.
    if (lstat(bytes.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
        messageBox(L"Directory does not exist, cannot delete", path.c_str(), mbOk);
        return ENOTDIR;
    }
    int error = 0;
    const bool hasEntries = DirectoryNames::hasEntries(bytes.c_str(), error);
    // The tree question is asked only at the top level, when the directory has entries, the
    // setting allows it and no All was given.
    if (hasEntries && m_depth == 0 && !(m_confirmations & kNoTreeQuestion) && !m_deleteTrees) {
        if (askTree(path) == kCancel) return kCancel;
    }
    // kSeries lets the read-only question be asked for the directory.
    int result = checkReadOnlyDirectory(path, kSeries);
    if (result != 0) return result;
    if (hasEntries) {
        result = deleteContents(path);
        // The top-level call closes the box that its children kept open.
        if (m_depth == 0) m_progress.close();
        if (result == kCancel) return kCancel;
        // A skipped entry keeps the directory; saying so once more adds nothing.
        if (result != 0) return result;
    }
    // Reached for a directory that was empty or has just been emptied.
    return removeEmptyDirectory(path);
}

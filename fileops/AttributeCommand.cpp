/*
 * Changes the mode, owner and group of a panel's current entry or of its tagged entries. run fills
 * a PermissionGrid and the owner and group names from the single file's status, or starts from
 * forSeveral with empty names. It lets the dialog edit them, turns the names into ids and applies
 * them to each file, asking whether to retry, skip or cancel when one fails. readBack then copies
 * the new status into the panel's entry.
 */
#include "fileops/AttributeCommand.h"

#include "dialogs/MessageBox.h"
#include "fileops/CFileAttributeDialog.h"
#include "fileops/PermissionGrid.h"
#include "foundation/FileNameCodec.h"
#include "foundation/PathName.h"
#include "panels/TPanel.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <grp.h>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// A name of digits only that names nobody stands for the number itself.
bool numericId(const Estring& text, unsigned long& id) {
    // The first character must be a digit because strtoul would accept leading spaces and a minus
    // sign; trailing text and overflow are refused too, so "1000" gives 1000 while "10a" and "-1"
    // fail.
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    id = std::strtoul(text.c_str(), &end, 10);
    return *end == 0 && errno == 0 && text[0] >= '0' && text[0] <= '9';
}

Westring errorText(int error) {
    return Westring::fromUtf8(std::strerror(error));
}

} // namespace

bool AttributeCommand::userId(const Westring& name, uid_t& id) {
    const Estring text = name.trimmed().toUtf8();
    // The name is looked up first, so an account whose name is all digits wins over that number.
    if (const passwd* user = getpwnam(text.c_str())) {
        id = user->pw_uid;
        return true;
    }
    unsigned long number = 0;
    if (!numericId(text, number)) return false;
    id = uid_t(number);
    return true;
}

bool AttributeCommand::groupId(const Westring& name, gid_t& id) {
    const Estring text = name.trimmed().toUtf8();
    if (const group* found = getgrnam(text.c_str())) {
        id = found->gr_gid;
        return true;
    }
    unsigned long number = 0;
    if (!numericId(text, number)) return false;
    id = gid_t(number);
    return true;
}

Westring AttributeCommand::userName(uid_t id) {
    if (const passwd* user = getpwuid(id)) return Westring::fromUtf8(user->pw_name);
    // An id with no entry is shown as its decimal number.
    return Westring::fromLatin1(std::to_string(id).c_str());
}

Westring AttributeCommand::groupName(gid_t id) {
    if (const group* found = getgrgid(id)) return Westring::fromUtf8(found->gr_name);
    return Westring::fromLatin1(std::to_string(id).c_str());
}

int AttributeCommand::apply(const Westring& path, const PermissionGrid& grid, uid_t owner,
                            gid_t group) {
    const Estring bytes = fileNameToBytes(path);
    struct stat status;
    if (stat(bytes.c_str(), &status) != 0) return errno;
    // Giving a file the owner and group it already has is no change, and
    // must not fail for a user who may change only the mode.
    const uid_t newOwner = owner == uid_t(-1) || owner == status.st_uid ? uid_t(-1) : owner;
    const gid_t newGroup = group == gid_t(-1) || group == status.st_gid ? gid_t(-1) : group;
    // uid_t(-1) and gid_t(-1) tell chown to leave that id unchanged, and chown is skipped when
    // both are.
    if ((newOwner != uid_t(-1) || newGroup != gid_t(-1)) &&
        chown(bytes.c_str(), newOwner, newGroup) != 0)
        return errno;
    // chown clears the set-id bits; the mode is computed from the mode before.
    const unsigned mode = grid.apply(status.st_mode & 07777);
    // chmod also runs after any chown, even with an unchanged mode, so the set-id bits read before
    // come back.
    if (mode != (status.st_mode & 07777) || newOwner != uid_t(-1) || newGroup != gid_t(-1))
        if (chmod(bytes.c_str(), mode) != 0) return errno;
    return 0;
}

void AttributeCommand::readBack(const Westring& path, entry& e) {
    struct stat status;
    // A failing stat leaves the entry as it was.
    if (stat(fileNameToBytes(path).c_str(), &status) != 0) return;
    // The ids are narrowed to 16 bits; of attributes only the read-only flag is recomputed, from
    // the real user and group ids, and the other flags stay.
    e.mode = uint16_t(status.st_mode);
    e.owner = uint16_t(status.st_uid);
    e.group = uint16_t(status.st_gid);
    e.attributes =
        uint16_t((e.attributes & ~kEntryReadOnly) |
                 (entryIsReadOnly(status.st_mode, status.st_uid, status.st_gid, getuid(), getgid())
                      ? kEntryReadOnly
                      : 0));
}

bool AttributeCommand::applyWithRetry(const Westring& path, entry& e, const PermissionGrid& grid,
                                      uid_t owner, gid_t group) {
    for (;;) {
        const int error = apply(path, grid, owner, group);
        if (error == 0) {
            readBack(path, e);
            return true;
        }
        const int answer = messageBox(errorText(error), path, mbRetrySkipCancel);
        // Skip lets the caller go on with the next file; Cancel or any other answer stops the
        // whole run.
        if (answer == mbRetry) continue;
        return answer == mbSkip;
    }
}

void AttributeCommand::run(TPanel& panel) {
    if (panel.inArchive() || !panel.current()) return;
    const bool several = panel.taggedCount > 0;
    entry* current = panel.current();
    // A lone parent entry is not changed.
    if (!several && current->isParent()) return;
    const Westring prefix = PathName::withTrailingSeparator(panel.path);
    PermissionGrid grid = PermissionGrid::forSeveral();
    Westring owner, group;
    if (!several) {
        struct stat status;
        const Westring path = prefix + current->name();
        if (stat(fileNameToBytes(path).c_str(), &status) != 0) {
            messageBox(errorText(errno), path);
            return;
        }
        grid = PermissionGrid::forMode(status.st_mode);
        owner = userName(status.st_uid);
        group = groupName(status.st_gid);
    }
    {
        CFileAttributeDialog dialog(several ? Westring() : Westring(current->name()), grid, owner,
                                    group);
        // Any result other than 13 leaves every file unchanged.
        if (dialog.execute() != 13) return;
    }
    uid_t ownerNumber = uid_t(-1);
    gid_t groupNumber = gid_t(-1);
    // An empty owner or group keeps -1, which leaves that id as it is.
    if (!owner.trimmed().empty() && !userId(owner, ownerNumber)) {
        messageBox(L"Invalid user", owner.c_str());
        return;
    }
    if (!group.trimmed().empty() && !groupId(group, groupNumber)) {
        messageBox(L"Invalid group", group.c_str());
        return;
    }
    for (int i = 0; i < panel.count; ++i) {
        entry& e = *panel.entries[i];
        // With tags, only the tagged entries are changed; otherwise only the entry that was
        // current.
        if (several ? !e.tagged : &e != current) continue;
        if (!applyWithRetry(prefix + e.name(), e, grid, ownerNumber, groupNumber)) break;
    }
    panel.redraw = true;
    // A second panel showing the same directory is made to reread it.
    if (panel.other && panel.other->path.sameAs(panel.path)) panel.other->reread = true;
}

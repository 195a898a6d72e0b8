#pragma once

#include "foundation/Westring.h"

#include <sys/types.h>

class PermissionGrid;
class TPanel;
struct entry;

// Ctrl-A: permissions, owner and group of the entry under the cursor or of
// every tagged entry.
class AttributeCommand {
public:
    static void run(TPanel& panel);

    // The id of a user or group name (or of a plain number); false when
    // there is none.
    static bool userId(const Westring& name, uid_t& id);
    static bool groupId(const Westring& name, gid_t& id);
    static Westring userName(uid_t id);
    static Westring groupName(gid_t id);

    // Changes owner and group (each only when it differs; -1 keeps it), then
    // the mode by the grid. Returns 0 or errno.
    static int apply(const Westring& path, const PermissionGrid& grid, uid_t owner, gid_t group);

private:
    // False when the user stopped with Esc.
    static bool applyWithRetry(const Westring& path, entry& e, const PermissionGrid& grid,
                               uid_t owner, gid_t group);
    static void readBack(const Westring& path, entry& e);
};

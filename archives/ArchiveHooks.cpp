/*
 * Holds one shared ArchiveHooks, created on the first call; its function pointers stay null until
 * something assigns them.
 */
#include "archives/ArchiveHooks.h"

ArchiveHooks& archiveHooks() {
    static ArchiveHooks hooks;
    return hooks;
}

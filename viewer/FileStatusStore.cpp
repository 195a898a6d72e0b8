/*
 * Holds the one shared file status store and returns a file's record, creating and inserting it on
 * first request.
 */
#include "viewer/FileStatusStore.h"

FileStatusStore& FileStatusStore::global() {
    static FileStatusStore store;
    return store;
}

HISTREC* FileStatusStore::obtain(const Westring& name) {
    if (HISTREC* record = find(name)) return record;
    auto* record = new HISTREC(name);
    insert(record);
    return record;
}

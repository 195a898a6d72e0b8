#pragma once

#include "archives/ArchiveRecognizer.h"
#include "archives/MemoryArchiveSource.h"

#include <cstddef>
#include <cstdint>

// One reader on one input: list it, sort the store and walk every member,
// as opening it in a panel would.
inline int fuzzArchiveReader(int type, const uint8_t* data, size_t size, const wchar_t* name) {
    MemoryArchiveSource source(data, size);
    ArchiveListing listing;
    ArchiveRecognizer::readAs(type, source, listing, name);
    ArchiveEntryStore& store = listing.entries();
    store.sort();
    for (int32_t i = 0; i < store.count(); ++i)
        store.find(store.peek(i)->directory, store.peek(i)->name);
    return 0;
}

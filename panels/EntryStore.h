#pragma once

#include "foundation/TObjectStore.h"
#include "panels/Entry.h"

// An owning collection of entries (each freed with the entry's own delete).
class EntryStore : public TObjectStore<entry> {};

/*
 * Feeds each fuzz input to fuzzArchiveReader as kArchiveBzip2, named x.tbz.
 */
#include "fuzz/ArchiveFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzzArchiveReader(kArchiveBzip2, data, size, L"x.tbz");
}

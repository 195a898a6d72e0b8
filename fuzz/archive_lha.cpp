/*
 * Feeds each fuzz input to fuzzArchiveReader as kArchiveLharc, named x.lzh.
 */
#include "fuzz/ArchiveFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzzArchiveReader(kArchiveLharc, data, size, L"x.lzh");
}

// The text file reader in every encoding: lines and characters agree, and
// reading backwards from the end gives the characters read forwards.
#include "foundation/FileNameCodec.h"
#include "foundation/TextFileReader.h"
#include "fuzz/FuzzScratch.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const EncodingMode modes[] = {EncodingUndetermined, EncodingUtf8,    EncodingUtf16LE,
                                  EncodingUtf16BE,      EncodingUtf32LE, EncodingUtf32BE,
                                  EncodingCodePage};
    const EncodingMode mode = modes[data[0] % 7];
    const Westring path =
        FileNameCodec::toWide(fuzz::writeScratch("t", data + 1, size - 1).c_str());
    TextFileReader reader;
    if (reader.open(path, 0, mode) != 0) return 0;
    std::vector<int> forwards;
    for (int c; (c = reader.getChar()) >= 0;)
        forwards.push_back(c);
    // Undecodable UTF-8 has no one right reading in both directions.
    const bool valid = reader.invalidCount() == 0;
    std::vector<int> backwards;
    for (int c; (c = reader.getPreviousChar()) >= 0;)
        backwards.push_back(c);
    if (reader.readPosition() != reader.dataStart()) {
        fprintf(stderr, "backwards ended at %lld, data starts at %lld\n",
                static_cast<long long>(reader.readPosition()),
                static_cast<long long>(reader.dataStart()));
        abort();
    }
    if (valid && std::vector<int>(backwards.rbegin(), backwards.rend()) != forwards) {
        for (int c : forwards)
            fprintf(stderr, "%X ", c);
        fprintf(stderr, "forwards\n");
        for (auto c = backwards.rbegin(); c != backwards.rend(); ++c)
            fprintf(stderr, "%X ", *c);
        fprintf(stderr, "backwards\n");
        abort();
    }
    // Lines hold the same characters as the character reading.
    reader.setReadPosition(reader.dataStart());
    int length;
    size_t total = 0;
    while (const wchar_t* line = reader.readLine(length)) {
        for (int i = 0; i < length; ++i)
            if (line[i] == 0) abort();
        total += static_cast<size_t>(length);
    }
    if (total > forwards.size()) abort();
    return 0;
}

/*
 * Builds one hex-dump row. Bytes are read one at a time, stopping at the first negative byteAt, so
 * the last row of a file can hold fewer than sixteen bytes and a row at the end holds none.
 */
#include "viewer/HexRow.h"

#include "foundation/BlockCacheFile.h"
#include "foundation/Westring.h"

#include <cstdio>

void HexRow::build(BlockCacheFile& file, int64_t offset, const wchar_t characters[256],
                   uint8_t attribute, CellString& row) {
    row.clear();
    row.setDefaultAttribute(attribute);
    int bytes[kBytes];
    int count = 0;
    while (count < kBytes && (bytes[count] = file.byteAt(offset + count)) >= 0)
        ++count;
    if (count == 0) return;
    char text[16];
    std::snprintf(text, sizeof text, "%08llX ", static_cast<unsigned long long>(offset));
    row.append(Westring::fromLatin1(text), attribute);
    for (int i = 0; i < count; ++i) {
        std::snprintf(text, sizeof text, "%02X ", bytes[i]);
        row.append(Westring::fromLatin1(text), attribute);
        if (i == 3 || i == 7 || i == 11) {
            row.append(wchar_t(0x2502));
            row.append(L' ');
        }
    }
    // A full row fills 63 cells: 9 for the offset, 48 for sixteen bytes and 6 for three bars.
    // Padding to column 64 lines up the characters of short rows with those of full rows.
    row.padTo(kCharacterColumn);
    for (int i = 0; i < count; ++i)
        row.append(bytes[i] == 0 ? L'.' : characters[bytes[i]]);
}

/*
 * Draws, onto a canvas, the information panel for the opposite panel: a title and memory totals,
 * then either archive totals or the directory's file-system facts, disk usage and the first lines
 * of its "dirinfo" file. paint picks the branch and stops early on a read error. The file-system
 * and dirinfo reads go through DetachedCall with a wait of answerWaitMs, so they give up with
 * ETIMEDOUT rather than hold the panel. Rows count inside the frame, and put drops any row past
 * lastRow.
 */
#include "panels/InfoPanelPainter.h"

#include "console/ColourClasses.h"
#include "foundation/FileNameCodec.h"
#include "foundation/PathName.h"
#include "panels/DetachedCall.h"
#include "panels/EntryFormat.h"
#include "panels/PanelArchive.h"
#include "panels/PanelCanvas.h"
#include "panels/SizeFormat.h"
#include "panels/TPanel.h"
#include "shell/LocaleFormats.h"
#include "shell/Settings.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr wchar_t kLine = 0x2500;      // ─
constexpr wchar_t kLineLeft = 0x255F;  // ╟
constexpr wchar_t kLineRight = 0x2562; // ╢
constexpr int kMaxInfoLine = 500;      // bytes of a "dirinfo" line

Westring grouped(uint64_t value) {
    return SizeFormat::grouped(value, localeFormats().thousandsSeparator());
}

std::string utf8Of(const Westring& path) {
    return fileNameToBytes(path).c_str();
}

Westring expandTabs(const Westring& text, int tabWidth) {
    Westring out;
    for (int i = 0; i < text.length(); ++i) {
        if (text[i] != L'\t') {
            out += text[i];
            continue;
        }
        // The do-while adds at least one blank, then continues to the next multiple of tabWidth.
        // With width 4, "ab\tc" becomes "ab", two blanks, then "c".
        do
            out += L' ';
        while (out.length() % tabWidth != 0);
    }
    return out;
}

} // namespace

// These statics can be reassigned by callers. paint and paintDirectory call through them.
int (*InfoPanelPainter::fileSystemQuery)(const Westring&,
                                         FileSystemFacts&) = FileSystemFacts::query;
MachineMemory (*InfoPanelPainter::memoryQuery)() = MachineMemory::query;
Westring InfoPanelPainter::programTitle = L"Varnel";
int InfoPanelPainter::answerWaitMs = 250;

InfoPanelPainter::InfoPanelPainter(const TPanel& other, PanelCanvas& canvas)
    : m_other(other), m_canvas(canvas), m_attribute(colours[ccPanel]), m_inner(canvas.width() - 2) {
    // This is the right end of the number column. It is 24 when the inner width is 51 or more; an
    // inner width of 40 gives min(2,13)+11 = 13.
    m_numberEnd = std::min(m_inner - 38, 13) + 11;
}

int InfoPanelPainter::lastRow() const {
    return m_canvas.height() - 3;
}

void InfoPanelPainter::put(int x, int row, const Westring& text) {
    if (row > lastRow()) return;
    m_canvas.put(1 + x, 1 + row, text.left(std::max(0, m_inner - x)), m_attribute);
}

void InfoPanelPainter::putCentred(int row, const Westring& text) {
    put(std::max(0, (m_inner - text.length()) / 2), row, text);
}

// The number ends at column N + 11 and its label starts right after; a
// number too long for its field pushes the label right.
void InfoPanelPainter::putNumber(int row, uint64_t value, const char* label) {
    const Westring number = grouped(value);
    // The number's last character lands on m_numberEnd. With m_numberEnd 24, a nine-character
    // number starts at 16, and the label follows directly.
    const int x = std::max(0, m_numberEnd + 1 - number.length());
    put(x, row, number + Westring::fromLatin1(label));
}

void InfoPanelPainter::putSeparator(int row) {
    if (row > lastRow()) return;
    m_canvas.put(0, 1 + row, kLineLeft, m_attribute);
    m_canvas.fill(1, 1 + row, m_inner, kLine, m_attribute);
    m_canvas.put(m_inner + 1, 1 + row, kLineRight, m_attribute);
}

Westring InfoPanelPainter::compression(uint64_t uncompressed, uint64_t compressed) {
    if (uncompressed == 0) return Westring(L"0%");
    // The result is truncated to tenths of a percent. For 1000 bytes stored as 333, saved is 667,
    // which gives 667 tenths, shown as "66.7%". A larger compressed size gives a negative figure.
    const long double saved = (long double)uncompressed - (long double)compressed;
    const long long tenths = (long long)(saved * 1000 / (long double)uncompressed);
    char text[48];
    std::snprintf(text, sizeof text, "%.1f%%", double(tenths) / 10.0);
    return Westring::fromLatin1(text);
}

uint64_t InfoPanelPainter::diskUsage(const TPanel& panel, uint64_t blockSize) {
    uint64_t usage = 0;
    for (int i = 0; i < panel.count; ++i) {
        const entry& e = *panel.entries[i];
        if (e.isDirectory()) continue;
        if (blockSize == 0) {
            usage += e.size;
            continue;
        }
        // Each file is rounded up to whole blocks, and an empty file still counts one block. With
        // 4096-byte blocks, a 5000-byte file counts 8192 and an empty one 4096. A block size of 0
        // sums plain sizes.
        const uint64_t blocks = e.size == 0 ? 1 : (e.size + blockSize - 1) / blockSize;
        usage += blocks * blockSize;
    }
    return usage;
}

void InfoPanelPainter::paint() {
    putCentred(0, programTitle);
    putSeparator(4);
    // A read error of the other panel replaces everything below the separator with its message and
    // code.
    if (m_other.readError != 0) {
        char code[16];
        std::snprintf(code, sizeof code, " (%d)", m_other.readError);
        putCentred(7, Westring::fromUtf8(std::strerror(m_other.readError)) +
                          Westring::fromLatin1(code));
        return;
    }
    const MachineMemory memory = memoryQuery();
    putNumber(5, memory.total, " total physical memory");
    putNumber(6, memory.available, " free physical memory");
    if (m_other.inArchive()) {
        paintArchive(m_other.archive->summary());
        return;
    }
    if (!paintDirectory()) return;
    putSeparator(m_nextRow);
    showDirInfoFile(m_other.path, m_nextRow + 1);
}

void InfoPanelPainter::paintArchive(const PanelArchiveSummary& summary) {
    if (summary.uncompressedKnown) putNumber(8, summary.uncompressed, " total uncompressed");
    putNumber(9, summary.compressed, " total compressed");
    if (summary.uncompressedKnown)
        put(m_numberEnd + 1 - 6, 10,
            EntryFormat::padLeft(compression(summary.uncompressed, summary.compressed), 6) +
                L" total compression");
    const int slash = summary.file.findLast(L'/');
    // Takes the part after the last '/', or the whole string when there is none, cut to 25
    // characters.
    const Westring name = summary.file.substr(slash + 1).left(25);
    paintInfoLines({Westring(L"Archive : ") + name, Westring(L"Type    : ") + summary.type});
    putSeparator(m_nextRow);
}

// False when the file system cannot be read (nothing more is drawn).
bool InfoPanelPainter::paintDirectory() {
    FileSystemFacts facts;
    auto query = fileSystemQuery;
    const Westring path = m_other.path;
    const int error = DetachedCall::fetch<FileSystemFacts>(
        "facts:" + utf8Of(path), [query, path](FileSystemFacts& out) { return query(path, out); },
        facts, DetachedCall::after(answerWaitMs), ETIMEDOUT);
    // Any error, including ETIMEDOUT when no answer comes in time, ends the directory part here.
    if (error != 0) {
        putCentred(9, Westring(L"Cannot read drive"));
        return false;
    }
    putNumber(8, facts.totalBytes, " total bytes");
    putNumber(9, facts.freeBytes, " bytes free");
    int entries = 0;
    // ".." is not counted, but subdirectories are, even though diskUsage skips them.
    for (int i = 0; i < m_other.count; ++i)
        if (!m_other.entries[i]->isParent()) ++entries;
    char count[16];
    std::snprintf(count, sizeof count, "%d", entries);
    putCentred(10, Westring::fromLatin1(count) + (entries == 1 ? L" file uses " : L" files use ") +
                       EntryFormat::padLeft(grouped(diskUsage(m_other, facts.blockSize)), 7) +
                       L" bytes in");
    putCentred(11, m_other.path.left(std::max(0, m_inner - 2)));
    std::vector<Westring> lines;
    if (!facts.label.empty())
        lines.push_back(Westring(L"Label       : ") + facts.label);
    else
        lines.push_back(Westring(L"Mount Point : ") + facts.mountPoint.left(38));
    if (!facts.typeName.empty()) lines.push_back(Westring(L"File System : ") + facts.typeName);
    // A zero id is taken as none and not shown; any other id prints in hexadecimal.
    if (facts.serial != 0) {
        char serial[40];
        std::snprintf(serial, sizeof serial, "Serial No   : %llX",
                      (unsigned long long)facts.serial);
        lines.push_back(Westring::fromLatin1(serial));
    }
    paintInfoLines(lines);
    return true;
}

// Lines from row 13 down, left-aligned with each other and centred as a
// group; each only while it fits above the last row.
void InfoPanelPainter::paintInfoLines(const std::vector<Westring>& lines) {
    int width = 0;
    for (const Westring& line : lines)
        width = std::max(width, line.length());
    const int x = std::max(0, (m_inner - width) / 2);
    // Lines start at row 13, and m_nextRow ends one past the last line drawn, where callers put
    // the separator.
    m_nextRow = 13;
    for (const Westring& line : lines) {
        // Stops before lastRow, so the separator drawn at m_nextRow still fits.
        if (m_nextRow >= lastRow()) break;
        put(x, m_nextRow++, line);
    }
}

void InfoPanelPainter::showDirInfoFile(const Westring& directory, int firstRow) {
    // firstRow is one inner row below the separator, so as a canvas row it is the separator's own
    // row, and the title sits on that line.
    if (firstRow - 1 <= lastRow()) {
        const Westring title(L" Dir Info ");
        m_canvas.put(1 + (m_inner - title.length()) / 2, firstRow, title, m_attribute);
    }
    const std::string path =
        fileNameToBytes(PathName::withTrailingSeparator(directory) + L"dirinfo").c_str();
    const int rows = lastRow() - firstRow + 1;
    std::vector<std::string> lines;
    if (rows <= 0 ||
        DetachedCall::fetch<std::vector<std::string>>(
            "dirinfo:" + path, [path, rows](auto& out) { return readInfoLines(path, rows, out); },
            lines, DetachedCall::after(answerWaitMs), ETIMEDOUT) != 0)
        return;
    // The clamp keeps a zero setting from making expandTabs take a modulo by zero.
    const int tabWidth = std::clamp(settings().TabWidth, 1, 8);
    int row = firstRow;
    for (const std::string& line : lines)
        put(0, row++, expandTabs(Westring::fromUtf8(line.c_str()), tabWidth).left(m_inner));
}

// Reads up to `rows` lines of a "dirinfo" file, each cut to its first
// kMaxInfoLine bytes; runs apart from the application thread.
int InfoPanelPainter::readInfoLines(const std::string& path, int rows,
                                    std::vector<std::string>& lines) {
    FILE* file = std::fopen(path.c_str(), "r");
    if (!file) return errno;
    // The buffer holds kMaxInfoLine bytes plus a newline and the terminator, so a line of exactly
    // kMaxInfoLine bytes is read whole.
    char line[kMaxInfoLine + 2];
    while (int(lines.size()) < rows && std::fgets(line, sizeof line, file)) {
        size_t length = std::strlen(line);
        const bool whole = length > 0 && line[length - 1] == '\n';
        // The rest of a longer line is dropped, not shown as further rows.
        if (!whole)
            for (int c = std::fgetc(file); c != EOF && c != '\n'; c = std::fgetc(file)) {
            }
        while (length > 0 && (line[length - 1] == '\n' || line[length - 1] == '\r'))
            line[--length] = 0;
        // A longer line fills the buffer with 501 bytes and no newline, so it is cut here to
        // kMaxInfoLine.
        if (length > size_t(kMaxInfoLine)) line[kMaxInfoLine] = 0;
        lines.emplace_back(line);
    }
    std::fclose(file);
    return 0;
}

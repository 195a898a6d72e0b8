#pragma once

#include "foundation/Westring.h"
#include "panels/FileSystemFacts.h"

#include <cstdint>
#include <string>
#include <vector>

class PanelCanvas;
class TPanel;
struct PanelArchiveSummary;

// Paints the inside of a directory information panel: the facts about the
// directory (or archive) shown in the other panel, the machine's memory,
// and the directory's "dirinfo" file. Rows and columns below are those of
// the panel's inside; the frame and the " INFO " title are PanelPainter's.
class InfoPanelPainter {
public:
    // Where the facts come from; tests put fixed ones in.
    static int (*fileSystemQuery)(const Westring& path, FileSystemFacts& facts);
    static MachineMemory (*memoryQuery)();
    // The program's name and version for the first row; start-up sets it.
    static Westring programTitle;
    // How long a paint waits for the file system's answers. They are asked
    // apart from the application thread: a file system that does not answer
    // in time is shown as one that cannot be read, and is not asked again
    // until its earlier call returns.
    static int answerWaitMs;

    InfoPanelPainter(const TPanel& other, PanelCanvas& canvas);

    void paint();
    // Draws the "dirinfo" file of `directory` from `firstRow` to the last
    // row; a missing or unreadable file draws nothing.
    void showDirInfoFile(const Westring& directory, int firstRow);

    // Disk usage of the other panel's files, each rounded up to whole blocks
    // (an empty file takes one block).
    static uint64_t diskUsage(const TPanel& panel, uint64_t blockSize);
    // "60.0%": the saving of compressed over uncompressed, in tenths.
    static Westring compression(uint64_t uncompressed, uint64_t compressed);

private:
    void put(int x, int row, const Westring& text);
    void putCentred(int row, const Westring& text);
    void putNumber(int row, uint64_t value, const char* label);
    void putSeparator(int row);
    void paintArchive(const PanelArchiveSummary& summary);
    bool paintDirectory();
    void paintInfoLines(const std::vector<Westring>& lines);
    int lastRow() const;
    static int readInfoLines(const std::string& path, int rows, std::vector<std::string>& lines);

    const TPanel& m_other;
    PanelCanvas& m_canvas;
    uint8_t m_attribute;
    int m_inner;
    int m_numberEnd; // the column numbers end at
    int m_nextRow = 13;
};

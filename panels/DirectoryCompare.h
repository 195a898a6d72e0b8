#pragma once

#include "panels/CompareOptions.h"

#include <cstdint>
#include <vector>

class FileContentCompare;
class TPanel;
struct entry;

// Compares the entries of two panels by name and tags in each panel the
// files that differ by the chosen rules. Works on the entries already read;
// only the content rule reads files. Application thread.
class DirectoryCompare {
public:
    // Both panels show visible, non-empty file lists (not trees).
    static bool comparable(const TPanel& active, const TPanel& other);

    // Tags by the rules; returns false when a content comparison was
    // cancelled, after which every tag of both panels is cleared. The
    // tagged counts and sizes of both panels are recounted either way.
    static bool run(TPanel& active, TPanel& other, const CompareOptions& options,
                    FileContentCompare& contents);

    // Packed date in the high half, packed time in the low half: one unit is
    // two seconds.
    static uint32_t packedTime(const entry& e);

private:
    DirectoryCompare(TPanel& active, TPanel& other, const CompareOptions& options,
                     FileContentCompare& contents);
    // A pair whose tags wait for its contents.
    struct Pending {
        entry* a;
        entry* b;
        bool tagA, tagB; // by date and size
    };

    void tagUnmatchedInOther();
    void comparePair(entry& a, entry& b);
    void tag(entry& a, entry& b, bool tagA, bool tagB) const;
    bool compareContents();
    void decideByDate(const entry& a, const entry& b, bool& tagA, bool& tagB) const;
    void decideBySize(const entry& a, const entry& b, bool& tagA, bool& tagB) const;
    bool matchesMask(const entry& e) const;
    static void clearTags(TPanel& panel);

    TPanel& m_active;
    TPanel& m_other;
    const CompareOptions& m_options;
    FileContentCompare& m_contents;
    std::vector<Pending> m_pending;
};

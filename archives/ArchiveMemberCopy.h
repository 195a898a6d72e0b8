#pragma once

#include "foundation/Westring.h"

#include <vector>

class CArchive;
class TPanel;
struct MemberCopy;

// Single members taken out of an archive as local files, for viewing,
// editing or running, and put back when they changed.
class ArchiveMemberCopy {
public:
    // The member `name` of the panel's current archive directory as a
    // local file. The copy of the member taken last is reused; taking
    // another one first closes that. Empty when the member could not be
    // extracted (the user was told).
    static Westring localFile(TPanel& archivePanel, const Westring& name);

    struct Member {
        Westring name;
        bool directory = false;
    };
    // Several members of the panel's current archive directory (files or
    // whole directories) as local files for a command, in a new directory of
    // their own: one local path each in `paths`. These copies are not put
    // back; they go when the panel leaves the archive. False when they could
    // not all be extracted (the user was told).
    static bool localFiles(TPanel& archivePanel, const std::vector<Member>& members,
                           std::vector<Westring>& paths);
    // Puts a changed copy back into its archive (the compress command in
    // the copy's directory) and removes the copy.
    static void close(TPanel& panel, CArchive& archive, MemberCopy& copy);

private:
    static bool readTime(const Westring& path, int64_t& seconds, int64_t& nanoseconds);
    static Westring detail(const MemberCopy& copy, int code);
};

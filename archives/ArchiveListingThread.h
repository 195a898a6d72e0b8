#pragma once

#include "archives/ArchiveListing.h"
#include "foundation/Westring.h"

#include <functional>
#include <memory>
#include <sys/stat.h>

// Reads the listing of an archive file (its status, then its members) on a
// thread of its own, so that a file system which stops answering holds up
// only that thread. The caller waits while `stop` says no and Break is not
// pressed; after that the members read so far are the listing, unless the
// thread is stuck: then the caller has the program back at once, and the
// thread finishes alone with the listing it shares.
class ArchiveListingThread {
public:
    struct Outcome {
        // 0; an errno value of the file's status or opening; ENOEXEC when it
        // is no regular file; EINTR when stopped.
        int error = 0;
        int type = -1;         // the archive type read, kArchiveNone for none
        struct stat status {}; // the file's, when error is 0
    };

    static Outcome read(const std::shared_ptr<ArchiveListing>& listing, const Westring& path,
                        const std::function<bool()>& stop);
};

#include "archives/ArchiveListingThread.h"

#include "archives/ArchiveRecognizer.h"
#include "archives/ArchiveType.h"
#include "archives/FileArchiveSource.h"
#include "console/CConsole.h"
#include "foundation/FileNameCodec.h"
#include "panels/DetachedCall.h"

#include <cerrno>
#include <string>

namespace {

constexpr int kGraceMs = 100;

} // namespace

ArchiveListingThread::Outcome
ArchiveListingThread::read(const std::shared_ptr<ArchiveListing>& listing, const Westring& path,
                           const std::function<bool()>& stop) {
    auto outcome = std::make_shared<Outcome>();
    auto reading = [listing, path, outcome] {
        Outcome& out = *outcome;
        if (stat(FileNameCodec::toBytes(path).c_str(), &out.status) != 0) return out.error = errno;
        if (!S_ISREG(out.status.st_mode)) return out.error = ENOEXEC;
        FileArchiveSource source;
        if ((out.error = source.open(path))) return out.error;
        const int slash = path.findLast(L'/');
        out.type =
            ArchiveRecognizer::read(source, *listing, std::wstring(path.c_str() + slash + 1));
        return 0;
    };
    // Once told to stop, the readers end at their next member and what they
    // read so far is the listing; only a thread that does not get there in
    // a moment (stuck in a read) is left behind.
    std::function<bool()> graceOver;
    auto patient = [&] {
        if (!graceOver && (stop() || breakFlag.load() == BreakRequested)) {
            listing->cancel();
            graceOver = DetachedCall::after(kGraceMs);
        }
        return graceOver && graceOver();
    };
    if (DetachedCall::run(reading, patient, -1) < 0) {
        Outcome stopped;
        stopped.error = EINTR;
        return stopped;
    }
    return *outcome;
}

/*
 * Sets the modification time of the entry under the cursor, or of every tagged entry, to a date
 * chosen in a dialog. The dialog is prefilled with the single entry's current time, or with the
 * present time for several. The chosen time is converted once and written with utimensat, and each
 * panel entry gets the packed date and time so it shows the new value before the reread. The first
 * failure ends the loop with a message.
 */
#include "fileops/DateCommand.h"

#include "dialogs/MessageBox.h"
#include "fileops/CFileDateDialog.h"
#include "foundation/FileNameCodec.h"
#include "foundation/PathName.h"
#include "panels/DosDateTime.h"
#include "panels/TPanel.h"
#include "shell/Settings.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

int DateCommand::setModificationTime(const Westring& path, time_t when) {
    // UTIME_OMIT leaves the access time untouched; the modification time is set to the whole
    // second with zero nanoseconds.
    const struct timespec times[2] = {{0, UTIME_OMIT}, {when, 0}};
    // Flags 0 follow a symbolic link, so it is the target's time that changes.
    return utimensat(AT_FDCWD, fileNameToBytes(path).c_str(), times, 0) == 0 ? 0 : errno;
}

void DateCommand::run(TPanel& panel) {
    // Archives and panels with no current entry are left alone, as is a lone ".." entry just
    // below.
    if (panel.inArchive() || !panel.current()) return;
    const bool several = panel.taggedCount > 0;
    entry* current = panel.current();
    if (!several && current->isParent()) return;
    const Westring prefix = PathName::withTrailingSeparator(panel.path);
    time_t start = std::time(nullptr);
    Westring subject;
    if (several) {
        char text[32];
        // Gives "1 file" and "3 files".
        std::snprintf(text, sizeof text, "%d file%s", panel.taggedCount,
                      panel.taggedCount == 1 ? "" : "s");
        subject = Westring::fromLatin1(text);
    } else {
        subject = current->name();
        struct stat status;
        if (stat(fileNameToBytes(prefix + subject).c_str(), &status) == 0) start = status.st_mtime;
    }
    FileDate date;
    {
        CFileDateDialog dialog(subject, FileDate::fromTime(start), settings().TimeMode != 24);
        // Only 13 goes on. The block closes the dialog before any file is touched.
        if (dialog.execute(date) != 13) return;
    }
    const time_t when = date.toTime();
    const DosDateTime packed = DosDateTime::fromTime(when);
    for (int i = 0; i < panel.count; ++i) {
        entry& e = *panel.entries[i];
        // With tags only tagged entries count; without them only the current entry, compared by
        // address.
        if (several ? !e.tagged : &e != current) continue;
        const Westring path = prefix + e.name();
        if (const int error = setModificationTime(path, when)) {
            messageBox(Westring::fromUtf8(std::strerror(error)), path);
            // Entries before the failing one keep their new time; the rest are not tried.
            break;
        }
        e.date = packed.date;
        e.time = packed.time;
    }
    panel.reread = panel.redraw = true;
    // The other panel is reread too when it shows the same directory.
    if (panel.other && panel.other->path.sameAs(panel.path)) panel.other->reread = true;
}

/*
 * Turns an errno value into the message box for a failed file step and reduces the reply to 'r',
 * 's' or 27. Errors that a retry cannot help (missing file, bad path, name too long) get an
 * OK-only box, and the last two of these name the destination instead of the source.
 */
#include "fileops/FileErrorBox.h"

#include "dialogs/MessageBox.h"

#include <cerrno>
#include <cstring>

Westring FileErrorBox::textFor(int error) {
    switch (error) {
    case ENOENT:
        return Westring(L"File not found");
    case EIO:
        return Westring(L"Error reading disk");
    case EACCES:
    case EPERM:
        return Westring(L"Access Denied");
    case ENOTDIR:
        return Westring(L"Path not found");
    case ENOSPC:
    case EDQUOT:
        return Westring(L"No room for");
    case EROFS:
        return Westring(L"Disk write protected, cannot write");
    case ENAMETOOLONG:
        return Westring(L"Name too long");
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
        return Westring(L"Drive not ready");
    default:
        // Any other errno shows the C library's own message, read as UTF-8.
        return Westring::fromUtf8(std::strerror(error));
    }
}

bool FileErrorBox::offersRetry(int error) {
    return error != ENOENT && error != ENOTDIR && error != ENAMETOOLONG;
}

bool FileErrorBox::namesDestination(int error) {
    return error == ENOTDIR || error == ENAMETOOLONG;
}

int FileErrorBox::show(int error, const Westring& source, const Westring& destination) {
    const Westring& subject = namesDestination(error) ? destination : source;
    if (!offersRetry(error)) {
        int answer = messageBox(textFor(error), subject, mbOk);
        // With only OK on offer, Esc still cancels and every other answer skips.
        return answer == 27 ? 27 : 's';
    }
    int answer = messageBox(textFor(error), subject, mbRetrySkipCancel);
    if (answer == 'r' || answer == 27) return answer;
    return 's';
}

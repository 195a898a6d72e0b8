/*
 * Drives a multi-file replace over the find results. run counts the replaceable results, then asks
 * for the replacement and a confirmation, looping until the user confirms or cancels. replaceAll
 * copies the paths out under the store's lock and feeds them one by one to a single
 * MultiFileReplace, with each shortened path shown in a progress box. The first file that fails
 * ends the run; its error is shown before the totals.
 */
#include "find/ReplaceCommand.h"

#include "console/CConsole.h"
#include "console/ColourClasses.h"
#include "console/Win.h"
#include "dialogs/Dialog.h"
#include "dialogs/MessageBox.h"
#include "dialogs/ShortenPath.h"
#include "find/FFEntryStore.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int kHistoryList = 3;

// Directories and results whose file could not be opened during the search are left out of both
// the count and the replace.
bool replaceable(const FindResult& result) {
    return !result.isDirectory() && !result.openFailed();
}

Westring quoted(const Westring& text) {
    return Westring(L"\"") + text + L"\"";
}

} // namespace

bool ReplaceCommand::askReplacement(Westring& replacement) {
    Dialog dialog(-1, -3, 60, 8, colours[ccMenu]);
    dialog.writeCentred(-1, Westring(L" Multi-file search & replace "));
    dialog.addStringField(1, 2, 1, &replacement, 56, 512, kHistoryList);
    dialog.addStaticText(1, 1, "Replace with:");
    dialog.addOkCancel(-1, -1, 1);
    dialog.setFocus(0);
    const int result = dialog.run();
    // commitAll runs only on a result of 13, and only then does this return true.
    if (result == 13) dialog.commitAll();
    return result == 13;
}

int ReplaceCommand::confirm(const MultiFileReplace::Options& options, int files) {
    Dialog dialog(-1, -3, 60, 9, colours[ccMenu]);
    dialog.writeCentred(0, Westring(L"Are you sure you want to replace"));
    dialog.writeCentred(1, quoted(options.text));
    dialog.writeCentred(2, Westring(L"with"));
    dialog.writeCentred(3, quoted(options.replacement));
    char line[64];
    // Singular for one file: 1 gives "in 1 file", 3 gives "in 3 files".
    std::snprintf(line, sizeof line, "in %d file%s", files, files == 1 ? "" : "s");
    dialog.writeCentred(4, Westring::fromLatin1(line));
    dialog.addOkCancel(-1, -1, 1);
    return dialog.run();
}

int ReplaceCommand::countFiles(FFEntryStore& results) {
    int files = 0;
    results.lock().lock();
    for (int i = 0; i < results.count(); ++i)
        if (replaceable(*results[i])) ++files;
    results.lock().unlock();
    return files;
}

bool ReplaceCommand::run(FFEntryStore& results, MultiFileReplace::Options options) {
    const int files = countFiles(results);
    // No dialog appears when there is no text or no file.
    if (options.text.empty() || files == 0) return false;
    // A refused confirmation returns to the replacement dialog; cancelling that dialog ends the
    // command.
    for (;;) {
        if (!askReplacement(options.replacement)) return false;
        if (confirm(options, files) == 13) break;
    }
    int occurrences = 0, processed = 0;
    Westring failed;
    const int error = replaceAll(results, options, occurrences, processed, failed);
    // Totals still follow, counting only the files finished before the failure.
    if (error) messageBox(Westring::fromUtf8(std::strerror(error)), failed);
    char text[96];
    std::snprintf(text, sizeof text, "Replaced %d occurances in %d files", occurrences, processed);
    messageBox(Westring::fromLatin1(text), Westring(), mbOk | mbMessage);
    return true;
}

int ReplaceCommand::replaceAll(FFEntryStore& results, const MultiFileReplace::Options& options,
                               int& occurrences, int& files, Westring& failed) {
    // Paths are copied out, so the store's lock is not held during the per-file work.
    std::vector<Westring> paths;
    results.lock().lock();
    for (int i = 0; i < results.count(); ++i)
        if (replaceable(*results[i])) paths.emplace_back(results[i]->path());
    results.lock().unlock();

    Win box(-1, -3, 62, 4, colours[ccMessages], colours[ccMessages]);
    box.writeCentred(-1, Westring(L" Search & Replace "));
    box.writeText(1, 0, Westring(L"Processing"));
    MultiFileReplace replace(options);
    occurrences = files = 0;
    for (const Westring& path : paths) {
        Westring shown = path;
        // Padded to 56 columns, so a shorter path covers every character of the longer one shown
        // before it.
        shortenPath(shown, 56);
        while (shown.length() < 56)
            shown += L' ';
        box.writeText(1, 1, shown);
        int count = 0;
        if (const int error = replace.replaceIn(path, count)) {
            failed = path;
            return error;
        }
        occurrences += count;
        // Counts files that completed, including those without an occurrence.
        ++files;
    }
    return 0;
}

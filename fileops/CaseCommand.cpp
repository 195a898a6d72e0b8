/*
 * Carries out the change-case command. run loads the last choices from settings and shows
 * CFileCaseDialog. It saves the modes whatever the answer and the three switches only on OK, then
 * builds a CaseCommand for the work. changeEntries goes over the current entry or the tagged ones.
 * changeEntry renames one entry and, for a directory with recursion on, calls changeInside, which
 * lists that directory and calls changeEntry for each item. A single progress window is made on
 * first use and shared by every step; each rename goes through renameInPlace.
 */
#include "fileops/CaseCommand.h"

#include "console/CConsole.h"
#include "console/ColourClasses.h"
#include "dialogs/Dialog.h"
#include "dialogs/ShortenPath.h"
#include "fileops/FileErrorBox.h"
#include "fileops/NameCase.h"
#include "fileops/OperationState.h"
#include "foundation/FileNameCodec.h"
#include "foundation/PathName.h"
#include "panels/TPanel.h"
#include "shell/Settings.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <vector>

namespace {

int modeIndex(char mode) {
    const char* at = std::strchr(CFileCaseDialog::kModes, mode);
    // Letters outside "lumn", and the terminating 0 that strchr would also match, give index 0.
    return at && mode ? int(at - CFileCaseDialog::kModes) : 0;
}

Westring taggedSubject(int count) {
    char text[32];
    // One gives "1 file", three give "3 files".
    std::snprintf(text, sizeof text, "%d file%s", count, count == 1 ? "" : "s");
    return Westring::fromLatin1(text);
}

std::vector<std::pair<Westring, bool>> listDirectory(const Westring& directory) {
    std::vector<std::pair<Westring, bool>> names;
    DIR* dir = opendir(fileNameToBytes(directory).c_str());
    if (!dir) return names;
    while (dirent* item = readdir(dir)) {
        // "." and ".." are skipped so recursion cannot climb back or loop.
        if (std::strcmp(item->d_name, ".") == 0 || std::strcmp(item->d_name, "..") == 0) continue;
        const Westring name = FileNameCodec::toWide(item->d_name);
        struct stat status;
        // With lstat, a symbolic link to a directory counts as a file, so recursion never follows
        // links. A failed lstat also counts as a file.
        const bool isDirectory =
            lstat(fileNameToBytes(PathName::withTrailingSeparator(directory) + name).c_str(),
                  &status) == 0 &&
            S_ISDIR(status.st_mode);
        names.emplace_back(name, isDirectory);
    }
    closedir(dir);
    return names;
}

} // namespace

CaseCommand::CaseCommand(const CFileCaseDialog::Choices& choices)
    : m_nameMode(CFileCaseDialog::kModes[choices.nameMode]),
      m_extensionMode(CFileCaseDialog::kModes[choices.extensionMode]), m_choices(choices) {}

int CaseCommand::renameInPlace(const Westring& directory, const Westring& name,
                              const Westring& newName) {
    const Westring prefix = PathName::withTrailingSeparator(directory);
    const Estring from = fileNameToBytes(prefix + name);
    const Estring to = fileNameToBytes(prefix + newName);
    struct stat source, target;
    if (lstat(from.c_str(), &source) != 0) return errno;
    if (lstat(to.c_str(), &target) == 0) {
        // Where case does not tell names apart the new name is the file
        // itself; anywhere else it is another file, which must survive.
        if (target.st_ino != source.st_ino || target.st_dev != source.st_dev) return EEXIST;
        return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
    }
    // When the new name is free, RENAME_NOREPLACE refuses rather than overwrite a file that
    // appears meanwhile.
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    // EINVAL or ENOSYS means the no-replace flag is not supported, so the code falls back to a
    // plain rename. Any other error is returned.
    if (errno != EINVAL && errno != ENOSYS) return errno;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

CaseCommand::Outcome CaseCommand::rename(const Westring& directory, const Westring& name,
                                         Westring& newName) {
    newName = NameCase::convert(name, m_nameMode, m_extensionMode);
    // An unchanged name is not renamed.
    if (newName.compare(name) == 0) return kGoOn;
    const Westring path = PathName::withTrailingSeparator(directory) + name;
    for (;;) {
        const int error = renameInPlace(directory, name, newName);
        if (error == 0) return kGoOn;
        // 'r' retries. Any other answer gives back the old name, so the caller goes on with the
        // name still on disk; Esc (27) stops the whole command.
        const int answer = FileErrorBox::show(error, path, path);
        if (answer == 'r') continue;
        newName = name;
        return answer == 27 ? kStop : kGoOn;
    }
}

CaseCommand::Outcome CaseCommand::changeEntry(const Westring& directory, const Westring& name,
                                              bool isDirectory) {
    Westring current = name;
    // When the switch for the entry's kind is off, current keeps the old name.
    if (isDirectory ? m_choices.directories : m_choices.files)
        if (rename(directory, name, current) == kStop) return kStop;
    // Recursion uses the name after the rename, so it descends into the directory under its new
    // name.
    if (isDirectory && m_choices.recurse)
        return changeInside(PathName::withTrailingSeparator(directory) + current);
    return kGoOn;
}

CaseCommand::Outcome CaseCommand::changeInside(const Westring& directory) {
    showDirectory(directory);
    for (const auto& [name, isDirectory] : listDirectory(directory)) {
        // Checked before each item, so a stop request ends the walk at once, and kStop unwinds
        // every level.
        if (OperationState::shouldStop()) return kStop;
        ++m_count;
        showCount();
        if (changeEntry(directory, name, isDirectory) == kStop) return kStop;
    }
    return kGoOn;
}

CaseCommand::~CaseCommand() = default;

// One window for the whole command: the directory or the one being worked
// through on the first row, the running count on the second, the bar over
// the tagged entries on the third.
void CaseCommand::ensureWindow() {
    if (m_window) return;
    m_window = std::make_unique<Dialog>(-1, -2, 60, 5, colours[ccMessages]);
    m_window->writeCentred(-1, Westring(L" Changing file case "));
}

void CaseCommand::showDirectory(const Westring& directory) {
    ensureWindow();
    Westring shown = directory;
    shortenPath(shown, 36);
    Westring line = Westring(L"Processing files in ") + shown;
    // The line is padded to 56 columns so a shorter directory line covers the end of a longer one.
    while (line.length() < 56)
        line += L' ';
    m_window->writeText(1, 0, line);
}

void CaseCommand::showCount() {
    char text[32];
    std::snprintf(text, sizeof text, "%ld", m_count);
    m_window->writeText(1, 1, Westring::fromLatin1(text));
}

void CaseCommand::changeEntries(TPanel& panel, bool several) {
    if (!several) {
        const entry& e = *panel.current();
        // As in listDirectory, a link to a directory is treated as a file and not descended into.
        changeEntry(panel.path, e.name(), e.isDirectory() && !e.isLink());
        return;
    }
    ensureWindow();
    Westring shown = panel.path;
    shortenPath(shown, 56);
    m_window->writeText(1, 0, shown);
    m_window->addProgressIndicator(1, 2, 56, &m_fraction);
    // The tagged names and kinds are gathered first, so the bar's fraction has a fixed total.
    std::vector<std::pair<Westring, bool>> chosen;
    for (int i = 0; i < panel.count; ++i)
        if (panel.entries[i]->tagged)
            chosen.emplace_back(panel.entries[i]->name(),
                                panel.entries[i]->isDirectory() && !panel.entries[i]->isLink());
    for (size_t i = 0; i < chosen.size(); ++i) {
        if (OperationState::shouldStop()) break;
        if (changeEntry(panel.path, chosen[i].first, chosen[i].second) == kStop) break;
        // After the third of four entries the bar shows 3/4 = 0.75.
        m_fraction = float(i + 1) / float(chosen.size());
        m_window->draw();
    }
}

void CaseCommand::run(TPanel& panel) {
    if (panel.inArchive() || !panel.current()) return;
    const bool several = panel.taggedCount > 0;
    entry* current = panel.current();
    if (!several && current->isParent()) return;
    Settings& s = settings();
    CFileCaseDialog::Choices choices;
    // CaseMod holds the name letter and then the extension letter; a missing letter defaults to
    // lower.
    choices.nameMode = modeIndex(s.CaseMod.length() > 0 ? s.CaseMod[0] : 'l');
    choices.extensionMode = modeIndex(s.CaseMod.length() > 1 ? s.CaseMod[1] : 'l');
    choices.recurse = s.CaseModRecurse;
    choices.directories = s.CaseModDirs;
    choices.files = s.CaseModFiles;
    int result;
    {
        CFileCaseDialog dialog(
            several ? taggedSubject(panel.taggedCount) : Westring(current->name()), choices);
        // The block ends the dialog's lifetime before any renaming starts.
        result = dialog.run();
    }
    const char modes[3] = {CFileCaseDialog::kModes[choices.nameMode],
                           CFileCaseDialog::kModes[choices.extensionMode], 0};
    // The modes are saved before the result is checked, so they are kept even on Cancel.
    s.CaseMod = Estring(modes);
    if (result != 13) return;
    s.CaseModRecurse = choices.recurse;
    s.CaseModDirs = choices.directories;
    s.CaseModFiles = choices.files;
    {
        // The command, with its window, lives only inside the RunningOperation scope.
        RunningOperation running;
        CaseCommand command(choices);
        command.changeEntries(panel, several);
    }
    panel.reread = panel.redraw = true;
    // The other panel is reread too when it shows the same directory.
    if (panel.other && panel.other->path.sameAs(panel.path)) panel.other->reread = true;
}

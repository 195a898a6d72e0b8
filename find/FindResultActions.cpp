/*
 * Carries out the find dialog's key commands on the shared result store with a cursor of its own,
 * which the caller reads back afterwards. The store is read or changed only under its lock, and
 * current() copies the result out so that viewers, editors, engines and message boxes run
 * unlocked. When deleting, moving or removing shrinks the list, clampCursor keeps the cursor
 * inside it.
 */
#include "find/FindResultActions.h"

#include "dialogs/Clipboard.h"
#include "dialogs/Dialog.h"
#include "dialogs/MessageBox.h"
#include "editor/EditorSession.h"
#include "fileops/CopyEngine.h"
#include "fileops/CopyProgress.h"
#include "fileops/DeleteCommand.h"
#include "fileops/DeleteEngine.h"
#include "fileops/DescriptionFiles.h"
#include "fileops/OperationState.h"
#include "find/FFEntryStore.h"
#include "find/FindResultFileList.h"
#include "foundation/FileNameCodec.h"
#include "foundation/PathName.h"
#include "panels/PanelNavigation.h"
#include "panels/TPanel.h"
#include "shell/Settings.h"
#include "viewer/SearchSettings.h"
#include "viewer/Viewer.h"

#include <string>
#include <sys/stat.h>
#include <vector>

// Copies the result under the cursor out of the pool while locked; valid stays false when the
// cursor has no result.
FindResultActions::Current FindResultActions::current() {
    Current c;
    m_store.lock().lock();
    if (const FindResult* result = m_store.peek(m_cursor)) {
        c.path = result->path();
        c.offset = result->offset;
        c.isDirectory = result->isDirectory();
        c.valid = true;
    }
    m_store.lock().unlock();
    return c;
}

bool FindResultActions::runExternal(ExternalTool external, const Westring& path, bool alternate,
                                    Dialog& dialog) {
    if (!external) return false;
    // The dialog is hidden while the external tool runs. False, from a missing or declining tool,
    // means the internal one is used.
    dialog.setHidden(true);
    const bool ran = external(path, alternate);
    dialog.setHidden(false);
    return ran;
}

void FindResultActions::view(bool alternate, const Westring& text, bool caseSensitive,
                             bool wholeWord, ExternalTool external, Dialog& dialog) {
    const Current c = current();
    if (!c.valid || c.isDirectory) return;
    if (runExternal(external, c.path, alternate, dialog)) return;
    SearchSettings& search = SearchSettings::shared();
    if (!text.empty()) {
        search.text = text;
        search.caseSensitive = caseSensitive;
        search.wholeWord = wholeWord;
        search.reverse = false;
    }
    // The list shares m_cursor by reference, so stepping in the viewer moves this cursor as well.
    FindResultFileList list(m_store, m_cursor);
    Viewer::viewList(list);
}

void FindResultActions::edit(bool alternate, const Westring& text, ExternalTool external,
                             Dialog& dialog) {
    const Current c = current();
    if (!c.valid || c.isDirectory) return;
    if (runExternal(external, c.path, alternate, dialog)) return;
    if (!text.empty()) SearchSettings::shared().text = text;
    // Only a real file offset together with a text opens at the match, since kNoText and
    // kOpenError are negative. With offset 120 and text "foo", the editor opens at 120 with 3
    // characters selected.
    const bool atMatch = c.offset >= 0 && !text.empty();
    VNEditor::EditorSession::edit(c.path, atMatch ? c.offset : -1, atMatch ? text.length() : 0);
}

void FindResultActions::copyAll(const TPanel& other, bool move) {
    std::vector<Westring> paths;
    // The paths are copied out first so the store stays unlocked for the whole copy.
    m_store.lock().lock();
    for (int i = 0; i < m_store.count(); ++i)
        paths.emplace_back(m_store[i]->path());
    m_store.lock().unlock();
    if (paths.empty()) return;
    CopyProgress progress;
    DescriptionFiles descriptions;
    DeleteEngine deleter(descriptions);
    CopyEngine engine(progress, descriptions, deleter);
    progress.start(0);
    const int count = static_cast<int>(paths.size());
    const Westring target = PathName::withTrailingSeparator(other.path);
    for (int i = 0; i < count; ++i) {
        const Westring to = target + PathName::namePart(paths[i]);
        const int result = move ? engine.moveEntry(paths[i], to, i + 1, count)
                                : engine.copyEntry(paths[i], to, i + 1, count);
        if (result == CopyEngine::kCancel || OperationState::shouldStop()) break;
    }
    progress.close();
    // Moved sources no longer exist, so they are dropped from the list.
    if (move) dropMissing();
}

void FindResultActions::dropMissing() {
    m_store.lock().lock();
    // Walking backwards keeps the indexes still to visit valid after removeAt. A removal below the
    // cursor moves the cursor down so it stays on the same result: with cursor 3, removing index 1
    // gives cursor 2.
    for (int i = m_store.count() - 1; i >= 0; --i) {
        struct stat st;
        if (lstat(FileNameCodec::toBytes(m_store[i]->path()).c_str(), &st) != 0) {
            m_store.removeAt(i);
            if (i < m_cursor) --m_cursor;
        }
    }
    m_store.lock().unlock();
    clampCursor();
}

int FindResultActions::deletePath(const Westring& path, bool isDirectory, int mode) {
    DescriptionFiles descriptions;
    DeleteEngine engine(descriptions);
    engine.setConfirmations(settings().Confirmations);
    RunningOperation running;
    const int result = isDirectory ? engine.deleteDirectory(path) : engine.deleteFile(path, mode);
    engine.closeWindow();
    return result;
}

void FindResultActions::deleteCurrent() {
    const Current c = current();
    if (!c.valid) return;
    // The question is skipped when the first confirmation is turned off. The result stays in the
    // list unless the delete returns 0.
    if (!(settings().Confirmations & DeleteCommand::kNoFirstConfirmation) &&
        messageBox(Westring(L"Do you wish to delete"), c.path, mbOkCancel | mbMessage) != mbYes)
        return;
    if (deletePath(c.path, c.isDirectory, DeleteEngine::kSingle) == 0) removeCurrent();
}

void FindResultActions::deleteAll() {
    m_store.lock().lock();
    const int count = m_store.count();
    m_store.lock().unlock();
    if (count == 0) return;
    const std::string files = std::to_string(count) + " files?";
    if (!(settings().Confirmations & DeleteCommand::kNoSecondConfirmation) &&
        messageBox(Westring(L"Are you sure you wish to delete\n") +
                       Westring::fromLatin1(files.c_str()),
                   Westring(), mbOkCancel | mbMessage) != mbYes)
        return;
    // Starts at the top. A deleted result is removed so the next one slides under the cursor, a
    // failed one is stepped over, and Cancel or a stop request ends the run.
    m_cursor = 0;
    while (true) {
        const Current c = current();
        if (!c.valid) break;
        const int result = deletePath(c.path, c.isDirectory, DeleteEngine::kSeries);
        if (result == DeleteEngine::kCancel || OperationState::shouldStop()) break;
        if (result == 0)
            removeCurrent();
        else
            ++m_cursor;
    }
    clampCursor();
}

void FindResultActions::removeCurrent() {
    m_store.lock().lock();
    m_store.removeAt(m_cursor);
    m_store.lock().unlock();
    clampCursor();
}

void FindResultActions::clampCursor() {
    m_store.lock().lock();
    const int count = m_store.count();
    m_store.lock().unlock();
    // An empty list gives count - 1 = -1, which the next line raises to 0.
    if (m_cursor >= count) m_cursor = count - 1;
    if (m_cursor < 0) m_cursor = 0;
}

void FindResultActions::sort(int order) {
    m_store.lock().lock();
    m_store.sort(order);
    m_store.lock().unlock();
    m_cursor = 0;
}

void FindResultActions::copyToClipboard(bool nameOnly) {
    const Current c = current();
    if (!c.valid) return;
    Clipboard::program().copy(nameOnly ? PathName::namePart(c.path) : c.path);
}

void FindResultActions::goTo(TPanel& panel) {
    const Current c = current();
    if (!c.valid) return;
    const Westring name = PathName::namePart(c.path);
    // A failed directory change leaves the panel as it was. A name not found there leaves the
    // panel in the new directory with nothing selected by name.
    if (PanelNavigation::changeDirectory(panel, PathName::directoryPart(c.path)) != 0) return;
    const int index = panel.indexOf(name.c_str());
    if (index >= 0) PanelNavigation::moveTo(panel, index);
}

/*
 * Runs the viewer on one file. It opens the file, reporting a failure in a message box, and covers
 * the screen. It then picks colouring and code page, applies what the file-status store remembers
 * and places the start view. On leaving the key loop it records the position if the file is still
 * open. viewList repeats this while the loop ends on Alt-Up or Alt-Down.
 */
#include "viewer/Viewer.h"

#include "console/CConsole.h"
#include "console/ColourClasses.h"
#include "console/KeyCodes.h"
#include "console/Win.h"
#include "dialogs/MessageBox.h"
#include "viewer/CodePageList.h"
#include "viewer/FileStatusStore.h"
#include "viewer/FileViewer.h"
#include "viewer/LineColouring.h"
#include "viewer/SearchSettings.h"
#include "viewer/ViewerFileList.h"
#include "viewer/ViewerLoop.h"

#include <algorithm>
#include <cstring>

Viewer::EditHook Viewer::editHook = nullptr;

namespace {

// Applies what was remembered of the file: its encoding and where the
// viewer (or else the editor) left it. Returns the remembered top, or -1.
int64_t applyRecord(FileViewer& viewer, const HISTREC& record, bool wantPosition) {
    if (record.encoding != EncodingUndetermined) {
        viewer.setEncoding(record.encoding);
        // A page is set only for code-page encoding with a nonzero remembered page; otherwise the
        // page chosen in view stays.
        if (record.encoding == EncodingCodePage && record.codePage)
            viewer.setCodePage(record.codePage);
    }
    if (!wantPosition) return -1;
    // Without a viewer offset, the editor's top line is counted forward from the data start:
    // topLine 3 steps to the next line three times, or fewer if the end comes first.
    if (record.viewerOffset >= 0) return record.viewerOffset;
    int64_t offset = viewer.dataStart();
    for (int line = 0; line < record.topLine && !viewer.lines().atEnd(offset); ++line)
        offset = viewer.lines().next(offset);
    return offset;
}

// Opens the view on the line holding offset, the current search text
// highlighted there.
void showStart(FileViewer& viewer, int64_t offset) {
    const int length = SearchSettings::shared().text.length();
    viewer.setReadPosition(offset);
    // Reading as many characters as the search text holds finds where the match ends, counted in
    // decoded characters and not in bytes.
    for (int i = 0; i < length; ++i)
        viewer.getChar();
    if (length > 0) {
        viewer.showMatch(offset, viewer.readPosition());
        viewer.setSearchPosition(offset);
    } else {
        // With no search text, the view just starts at the line holding offset.
        viewer.setTop(FileViewer::Row{viewer.lines().startOf(offset), 0});
        viewer.drawText();
    }
}

} // namespace

uint32_t Viewer::view(const Westring& path, int64_t startOffset, ViewerFileList* list,
                      int* error) {
    CConsole& console = *CConsole::current();
    FileViewer viewer(console);
    const int opened = viewer.openForViewing(path);
    if (error) *error = opened;
    if (opened) {
        messageBox(Westring::fromUtf8(std::strerror(opened)), path);
        return kbEsc;
    }
    // The whole screen is the viewer's; what was under it comes back after.
    Win screen(0, 0, console.columns() - 1, console.rows() - 1, colours[ccFileViewer]);
    viewer.setColourer(LineColourer::forFile(path));
    const int chosen = CodePageList::shared().chosen();
    // The list's choice wins when nonzero; a remembered code page applied below can still replace
    // it.
    viewer.setCodePage(chosen ? chosen : TextFileReader::defaultCodePage());

    int64_t remembered = -1;
    if (const HISTREC* record = FileStatusStore::global().lookup(path))
        remembered = applyRecord(viewer, *record, startOffset < 0);
    viewer.drawAll();
    // A start offset at or past the end of the file falls back to the remembered top.
    if (startOffset >= 0 && viewer.byteAt(startOffset) >= 0) {
        showStart(viewer, startOffset);
    } else if (remembered > viewer.dataStart()) {
        // The remembered offset is clamped to the current size. A top at or before the data start
        // is left as drawAll showed it.
        viewer.setTop(FileViewer::Row{viewer.lines().startOf(std::min(remembered, viewer.size())), 0});
        viewer.drawText();
    }
    viewer.drawTitle();

    ViewerLoop loop(viewer, list);
    const uint32_t key = loop.run();
    // The position is recorded, and the file closed, only when the file is still open after the
    // loop.
    if (viewer.isOpen()) {
        viewer.rememberPosition();
        viewer.close();
    }
    return key;
}

void Viewer::viewList(ViewerFileList& list) {
    for (;;) {
        const uint32_t key = view(list.currentPath(), list.startOffset(), &list);
        // Only Alt-Up or Alt-Down opens the list's new current file. Any other key leaves, and
        // finished then runs once.
        if (key != kbAltUp && key != kbAltDown) break;
    }
    list.finished();
}

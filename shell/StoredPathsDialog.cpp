/*
 * Runs the Stored Paths dialog and builds its list lines from the ten StoredPaths of the settings.
 * StoredPathLines owns one display string per path and hands them to the list box as its item
 * store. After Insert or Delete changes a path, the dialog rebuilds that one line and redraws the
 * list. Enter and the digit keys expand the chosen path through the session environment before
 * passing it to the caller's changeDirectory callback.
 */
#include "shell/StoredPathsDialog.h"

#include "console/ColourClasses.h"
#include "console/KeyCodes.h"
#include "dialogs/Dialog.h"
#include "dialogs/MessageBox.h"
#include "dialogs/ShortenPath.h"
#include "foundation/FileNameCodec.h"
#include "foundation/TObjectStore.h"
#include "shell/EnvironmentTable.h"

namespace {

// Subtracted from the list width so that the prefix plus the shortened path fit on one list line.
constexpr int kPrefixLength = 4; // "3 - "

// The list's lines, kept in step with the settings while the dialog runs.
class StoredPathLines {
public:
    StoredPathLines(const Settings& settings, int width) : m_settings(settings), m_width(width) {
        for (int i = 0; i < Settings::kStoredPathCount; ++i)
            m_store.append(new Westring(storedPathLine(settings, i, width)));
    }
    // Rebuilds line `index` in place inside the store. The list box holds a pointer to the store,
    // so it shows the new text on its next draw.
    void refresh(int index) { *m_store.at(index) = storedPathLine(m_settings, index, m_width); }
    const TObjectStore<Westring>* store() const { return &m_store; }

private:
    // Held by reference, so the settings must outlive this object; refresh() reads their current
    // StoredPaths.
    const Settings& m_settings;
    int m_width;
    TObjectStore<Westring> m_store;
};

Westring expandPath(const Westring& path) {
    Estring expanded = sessionEnvironment().expand(FileNameCodec::toBytes(path).c_str());
    return FileNameCodec::toWide(expanded);
}

} // namespace

Westring storedPathLine(const Settings& settings, int index, int width) {
    Westring line;
    // The index is 0..9, so it gives a single digit character.
    line += static_cast<wchar_t>(L'0' + index);
    line += L" - ";
    Westring path = settings.StoredPaths[index];
    if (path.empty()) {
        line += L"Empty";
        return line;
    }
    // Example: with the widest dialog of 76, the list is 74 wide, which leaves 70 characters for
    // the path.
    shortenPath(path, width - kPrefixLength);
    return line + path;
}

int storedPathsDialogWidth(const Settings& settings) {
    int longest = 16;
    for (const Westring& path : settings.StoredPaths)
        if (path.length() > longest) longest = path.length();
    // Example: a longest path of 21 gives (22 / 2) * 2 = 22, plus 6 = 28; with no path over 16,
    // (17 / 2) * 2 = 16, plus 6 = 22.
    int width = (longest + 1) / 2 * 2 + 6;
    return width > 76 ? 76 : width;
}

int storedPathsDialog(Settings& settings, const Westring& activeDirectory,
                      const std::function<int(const Westring& path)>& changeDirectory) {
    const int width = storedPathsDialogWidth(settings);
    const int listWidth = width - 2;
    StoredPathLines lines(settings, listWidth);
    int selected = 0;
    Dialog dialog(-1, -2, width, Settings::kStoredPathCount + 2, colours[ccMessages]);
    dialog.writeCentred(-1, Westring(L" Stored Paths "));
    int list = dialog.addListBoxWestring(0, 0, 1, listWidth, Settings::kStoredPathCount,
                                         lines.store(), &selected, -1);
    for (;;) {
        int key = dialog.run();
        // A 0 key code ends the dialog like Esc does, with the "not changed" result.
        if (key == 27 || key == 0) return 27;
        if (key >= '0' && key <= '9') {
            // A digit moves the highlight and then falls through to the Enter handling below, so
            // it also tries to go to that path.
            selected = key - '0';
        } else if (key == static_cast<int>(kbIns) || key == static_cast<int>(kbDel)) {
            // Insert stores the active directory unexpanded; expansion happens only when going to
            // the path.
            settings.StoredPaths[selected] =
                key == static_cast<int>(kbIns) ? activeDirectory : Westring();
            lines.refresh(selected);
            dialog.draw(list);
            continue;
        } else if (key != 13) {
            continue;
        }
        // An empty entry does nothing, and the dialog stays open.
        if (settings.StoredPaths[selected].empty()) continue;
        if (changeDirectory(expandPath(settings.StoredPaths[selected])) == 0) return 13;
        // Any non-zero errno from changeDirectory shows this message and keeps the dialog open, so
        // another entry can be tried.
        messageBox(L"Invalid directory");
    }
}

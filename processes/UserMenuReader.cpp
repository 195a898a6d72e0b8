/*
 * Parses a user menu file into MenuStore entries. An unindented line with a colon starts an entry,
 * indented lines become its commands, "{" opens its submenu up to "}", and "!include" reads
 * another file into the current level. All includes under one read share a budget and a depth
 * limit, and each failure goes to a callback.
 */
#include "processes/UserMenuReader.h"

#include "console/KeyCodes.h"
#include "dialogs/MessageBox.h"
#include "foundation/FileNameCodec.h"
#include "foundation/PathName.h"
#include "foundation/TextFileReader.h"

#include <cerrno>
#include <cwctype>
#include <new>
#include <sys/stat.h>

namespace {

bool isBlank(wchar_t c) {
    return c == L' ' || c == L'\t';
}

bool isFile(const Westring& path) {
    struct stat st {};
    return ::stat(FileNameCodec::toBytes(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// "F5" -> 5; 0 unless the text is a number from 1 to 12 after `prefix`.
int functionNumber(const Westring& text, int prefix) {
    int n = 0;
    for (int i = prefix; i < text.length(); ++i) {
        // Once n passes 12 the next digit returns 0: "F123" reaches 123 and is rejected below,
        // while "F05" gives 5.
        if (text[i] < L'0' || text[i] > L'9' || n > 12) return 0;
        n = n * 10 + (text[i] - L'0');
    }
    return text.length() > prefix && n >= 1 && n <= 12 ? n : 0;
}

uint32_t functionKey(int n, wchar_t modifier) {
    switch (modifier) {
    case L'C':
        return kbCtrlFn(n);
    case L'S':
        return kbShiftFn(n);
    case L'A':
        return kbAltFn(n);
    }
    return kbFn(n);
}

void reportIncludeFailure(const Westring& path) {
    messageBox(L"Unable to open included menu", path.c_str());
}

} // namespace

uint32_t UserMenuReader::keyCode(const Westring& keyText) {
    // A single character is its own code, lowered, so "X" and "x" both give 'x'.
    if (keyText.length() == 1) return static_cast<uint32_t>(towlower(keyText[0]));
    Westring upper = keyText;
    upper.toUpper();
    if (upper[0] == L'F') {
        const int n = functionNumber(upper, 1);
        return n ? functionKey(n, 0) : 0;
    }
    const bool modified = upper[0] == L'C' || upper[0] == L'S' || upper[0] == L'A';
    // "CF3", "SF3" and "AF3" in any case give Ctrl, Shift and Alt F3; any other text gives 0,
    // meaning no key.
    if (!modified || upper.length() < 3 || upper[1] != L'F') return 0;
    const int n = functionNumber(upper, 2);
    return n ? functionKey(n, upper[0]) : 0;
}

int UserMenuReader::read(MenuStore& store, const Westring& path, IncludeFailure failure) {
    // The budget lives in this frame, and every nested include reaches it through the pointer, so
    // it counts across the whole read.
    int includesLeft = kMaxIncludes;
    return readInto(store, path, {failure ? failure : reportIncludeFailure, 0, &includesLeft});
}

int UserMenuReader::readInto(MenuStore& store, const Westring& path, Reading reading) {
    TextFileReader file;
    const int error = file.open(path);
    if (error) return error;
    try {
        readLines(store, file, PathName::directoryPart(path), reading);
    } catch (const std::bad_alloc&) {
        return ENOMEM; // a line longer than memory holds: the menu is not whole
    }
    return 0;
}

// Reads lines into `store` until its closing "}" or the end of the file.
int UserMenuReader::readLines(MenuStore& store, TextFileReader& file, const Westring& directory,
                              Reading reading) {
    int length = 0;
    while (const wchar_t* text = file.readLine(length)) {
        const Westring raw(text, length);
        const Westring line = raw.trimmed();
        // A "}" ends the current level, including the top level, where the rest of the file is
        // then ignored.
        if (line == L"}") return 0;
        // Only an entry with no commands and no submenu yet can take a submenu; any other "{" is
        // handled by the rules below.
        if (line == L"{" && !store.empty() && store.last().commands.empty() &&
            !store.last().submenu) {
            store.last().submenu = std::make_unique<MenuStore>();
            readLines(*store.last().submenu, file, directory, reading);
            continue;
        }
        if (raw.length() >= 9 && raw.left(9) == L"!include ") {
            include(store, raw.substr(9).trimmed(), directory, reading);
            continue;
        }
        if (raw.empty()) continue;
        const int colon = raw.find(L':');
        if (!isBlank(raw[0]) && colon >= 1) {
            auto entry = std::make_unique<MenuEntry>();
            entry->keyText = raw.left(colon).trimmed();
            entry->title = raw.substr(colon + 1).trimmed();
            entry->keyCode = keyCode(entry->keyText);
            store.append(std::move(entry));
            continue;
        }
        // Indented lines become trimmed commands of the latest entry. They are dropped before any
        // entry exists or once that entry has a submenu, as are unindented lines without a colon
        // after their first character.
        if (isBlank(raw[0]) && !store.empty() && !line.empty() && !store.last().submenu)
            store.last().commands.push_back(line);
    }
    return 0;
}

void UserMenuReader::include(MenuStore& store, const Westring& name, const Westring& directory,
                             Reading reading) {
    Westring path = name;
    // A relative name is taken from the directory of the including file.
    if (!path.empty() && path[0] != L'/' && !directory.empty())
        path = PathName::withTrailingSeparator(directory) + path;
    // The depth check comes first, so a refused deep include uses none of the budget; any other
    // include uses one unit, whether or not it opens.
    if (reading.depth >= kMaxIncludeDepth || --*reading.includesLeft < 0 ||
        readInto(store, path, {reading.failure, reading.depth + 1, reading.includesLeft}) != 0)
        reading.failure(path);
}

Westring UserMenuReader::locate(const Westring& directory, const Westring& userMenu, bool global) {
    if (!global) {
        Westring dir = PathName::withoutTrailingSeparator(directory);
        for (;;) {
            const Westring candidate = PathName::withTrailingSeparator(dir) + L"vn.mnu";
            if (isFile(candidate)) return candidate;
            // Directories are tried from the panel's upward, and the walk ends after the root or
            // an empty path; the configured menu is the fallback.
            if (dir.empty() || dir == L"/") break;
            dir = PathName::directoryPart(dir);
        }
    }
    return userMenu;
}

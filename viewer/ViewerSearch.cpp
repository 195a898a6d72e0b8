/*
 * Runs the viewer's search and goto commands on one FileViewer. The last match is kept in the
 * viewer's search position, and the text and options in the shared SearchSettings. ask and repeat
 * both end in run, which picks a start with startOffset, calls find inside a "Searching..." box
 * with Break armed, and shows the match. find searches bytes in the viewer's code page in hex mode
 * or code-page decoding, and characters otherwise.
 */
#include "viewer/ViewerSearch.h"

#include "console/CConsole.h"
#include "console/ColourClasses.h"
#include "console/Win.h"
#include "dialogs/MessageBox.h"
#include "foundation/CodePage.h"
#include "viewer/ByteSearch.h"
#include "viewer/CharacterSearch.h"
#include "viewer/FileViewer.h"
#include "viewer/SearchSettings.h"
#include "viewer/ViewerDialogs.h"

#include <string>

void ViewerSearch::ask(Direction direction) {
    SearchSettings& search = SearchSettings::shared();
    // kAsSet keeps the stored direction, while "/" and "?" overwrite it before the dialog shows
    // it.
    if (direction != Direction::kAsSet) search.reverse = direction == Direction::kReverse;
    if (!ViewerDialogs::search(search)) return;
    run(false, false);
}

void ViewerSearch::repeat(bool opposite) {
    if (SearchSettings::shared().text.empty()) return;
    run(true, opposite);
}

bool ViewerSearch::byteMode() const {
    return m_viewer.hex() || m_viewer.encoding() == EncodingCodePage;
}

// Past the match shown now: forward by the length of the search text,
// backward by one character.
int64_t ViewerSearch::stepPastMatch(int64_t position, bool reverse) {
    // In byte mode, a forward step skips the pattern's byte length in the viewer's code page. In
    // character mode it reads one character per wide character of the text, so encodings of
    // varying width still land after the match.
    if (byteMode()) {
        if (reverse) return position - 1;
        return position + CodePage::fromWide(m_viewer.codePage(), SearchSettings::shared().text)
                              .length();
    }
    m_viewer.setReadPosition(position);
    if (reverse) {
        // With no previous character, position - 1 is returned, which is -1 at offset 0; run then
        // skips the search.
        if (m_viewer.getPreviousChar() < 0) return position - 1;
    } else {
        for (int i = 0; i < SearchSettings::shared().text.length(); ++i)
            m_viewer.getChar();
    }
    return m_viewer.readPosition();
}

int64_t ViewerSearch::startOffset(bool repeated, bool reverse) {
    // Without a match, a forward search starts at the top line, and a reverse one at the last
    // row's line or, failing that, the file size. A match is stepped past when repeating or when
    // the view has moved off it. A fresh search from a match still at the top starts on the match
    // itself.
    const int64_t position = m_viewer.searchPosition();
    if (position < 0) {
        if (!reverse) return m_viewer.top().line;
        return m_viewer.lastRowLine() >= 0 ? m_viewer.lastRowLine() : m_viewer.size();
    }
    if (repeated || position != m_viewer.top().line) return stepPastMatch(position, reverse);
    return position;
}

int64_t ViewerSearch::find(const SearchSettings& search, int64_t start, bool reverse,
                           int64_t& end) {
    if (!byteMode()) {
        CharacterSearch characters(search.text, search.caseSensitive, search.wholeWord);
        return reverse ? characters.reverse(m_viewer, start, end)
                       : characters.forward(m_viewer, start, end);
    }
    const int codePage = m_viewer.codePage();
    unsigned char fold[256];
    bool wordBytes[256];
    ByteSearch::buildFoldTable(codePage, fold);
    ByteSearch::buildWordBytes(codePage, wordBytes);
    const Estring pattern = CodePage::fromWide(codePage, search.text);
    ByteSearch bytes(pattern, search.caseSensitive ? nullptr : fold,
                     search.wholeWord ? wordBytes : nullptr);
    const int64_t found = reverse ? bytes.reverse(m_viewer, start) : bytes.forward(m_viewer, start);
    // For example, a match at 100 of a 5-byte pattern gives end 105.
    end = found + pattern.length();
    return found;
}

int64_t ViewerSearch::run(bool repeated, bool opposite) {
    const SearchSettings& search = SearchSettings::shared();
    if (search.text.empty()) return -1;
    const bool reverse = search.reverse != opposite;
    const int64_t start = startOffset(repeated, reverse);
    int64_t found = -1, end = 0;
    {
        const Westring text(L"Searching...");
        Win box(-1, -3, text.length() + 4, 3, colours[ccMessages], colours[ccMessages]);
        box.writeText(1, 0, text);
        // Break is armed only around find. An interrupted search returns ByteSearch::kInterrupted
        // with no message.
        breakFlag = BreakArmed;
        if (start >= 0) found = find(search, start, reverse, end);
        breakFlag = BreakOff;
    }
    if (found == ByteSearch::kInterrupted) return found;
    if (found < 0) {
        messageBox(L"String not found");
        return -1;
    }
    m_viewer.setSearchPosition(found);
    m_viewer.showMatch(found, end);
    return found;
}

namespace {

void tooFew(int64_t count, const wchar_t* what) {
    messageBox(Westring(L"Only ") + Westring::fromUtf8(std::to_string(count).c_str()) +
                   Westring(what),
               Westring());
}

} // namespace

// Line n is n - 1 line starts from the top; an empty file has one line and
// no line to go to.
void ViewerSearch::gotoLine() {
    int line = 0;
    if (!ViewerDialogs::gotoLine(line)) return;
    ViewerLines& lines = m_viewer.lines();
    int64_t offset = m_viewer.dataStart();
    if (lines.atEnd(offset)) return tooFew(1, L" lines in this file");
    for (int steps = 1; steps < line; ++steps) {
        offset = lines.next(offset);
        if (lines.atEnd(offset)) return tooFew(steps, L" lines in this file");
    }
    m_viewer.setSearchPosition(-1);
    m_viewer.setTop(FileViewer::Row{offset, 0});
    m_viewer.drawText();
}

void ViewerSearch::gotoOffset() {
    int64_t offset = 0;
    if (!ViewerDialogs::gotoOffset(offset)) return;
    // A negative byteAt means no byte at that offset, and the file size is reported instead.
    if (m_viewer.byteAt(offset) < 0) return tooFew(m_viewer.size(), L" bytes in this file");
    m_viewer.setSearchPosition(-1);
    if (m_viewer.hex()) {
        m_viewer.setTop(FileViewer::Row{offset, 0});
        m_viewer.drawText();
        return;
    }
    // In text mode, one character is read from offset to find its end, so showMatch marks exactly
    // one character however many bytes it takes.
    m_viewer.setReadPosition(offset);
    m_viewer.getChar();
    m_viewer.showMatch(offset, m_viewer.readPosition());
}

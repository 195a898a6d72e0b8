/*
 * Loads and saves the editor's text in a chosen encoding and changes that encoding. load() streams
 * lines from a TextFileReader into the buffer with a cancellable progress display, places the
 * cursor from a byte offset, then records the detected format. save() deals with read-only and
 * externally changed files, then hands encodedSize() and writeContents() to SafeFileSave.
 * changeFormat() either reinterprets the text in place or reloads the file in the new format,
 * restoring the old format if that fails.
 */
#include "editor/EditorFile.h"

#include "console/CConsole.h"
#include "console/ColourClasses.h"
#include "dialogs/Dialog.h"
#include "dialogs/MessageBox.h"
#include "editor/CSaveAsDlg.h"
#include "editor/Editor.h"
#include "editor/EditorProgress.h"
#include "editor/SafeFileSave.h"
#include "editor/Utf8LineWriter.h"
#include "foundation/CodePage.h"
#include "foundation/FileNameCodec.h"
#include "foundation/TextFileReader.h"
#include "foundation/Utf8.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace VNEditor {

namespace {

// Lines read or written between two updates of the progress counter and
// two looks for a key press.
constexpr int kLinesPerCheck = 4096;

Westring errorText(int error) {
    return Westring::fromUtf8(strerror(error));
}

// Code page 0 stands for the reader's default code page.
int effectiveCodePage(int codePage) {
    return codePage ? codePage : TextFileReader::defaultCodePage();
}

bool statFile(const Westring& path, struct stat& st) {
    return stat(FileNameCodec::toBytes(path).c_str(), &st) == 0;
}

// Bytes per code unit; every other mode, UTF-8 included, counts 1.
int unitSize(EncodingMode mode) {
    switch (mode) {
    case EncodingUtf32LE:
    case EncodingUtf32BE:
        return 4;
    case EncodingUtf16LE:
    case EncodingUtf16BE:
        return 2;
    default:
        return 1;
    }
}

int markSize(EncodingMode mode) {
    // Byte order mark length: 3 for UTF-8, one code unit for modes at or before EncodingUtf16BE in
    // the enum, and none for the rest.
    return mode == EncodingUtf8 ? 3 : mode <= EncodingUtf16BE ? unitSize(mode) : 0;
}

} // namespace

FileFormat EditorFile::formatOf(const Editor& editor) {
    FileFormat format;
    format.mode = editor.format.encoding;
    format.codePage = editor.format.codePage;
    format.byteOrderMark = editor.format.byteOrderMark;
    return format;
}

// Predicts the saved size without encoding anything. Example: three UTF-32 lines with LF ends and
// no mark give 2*1*4 = 8 bytes of line ends plus 4 per character.
uint64_t EditorFile::encodedSize(const Editor& editor) {
    const EncodingMode mode = editor.format.encoding;
    const int count = editor.text.lineCount();
    uint64_t size = editor.format.byteOrderMark ? static_cast<uint64_t>(markSize(mode)) : 0;
    const int lineEnd = editor.format.lineEnd == TextFileReader::LineEndLf ? 1 : 2;
    // Line ends go between lines only, so the last line gets none, matching writeContents().
    size += static_cast<uint64_t>(count - 1) * static_cast<uint64_t>(lineEnd * unitSize(mode));
    for (int i = 0; i < count; ++i) {
        const wchar_t* s = editor.text.line(i);
        if (mode == EncodingUtf8) {
            char bytes[4];
            for (; *s; ++s)
                size += *s < 0x80 ? 1 : static_cast<uint64_t>(Utf8::encodeChar(*s, bytes));
        } else if (mode == EncodingUtf16LE || mode == EncodingUtf16BE) {
            for (; *s; ++s)
                size += *s > 0xFFFF ? 4 : 2;
        } else {
            size += static_cast<uint64_t>(editor.text.lineLength(i)) *
                    static_cast<uint64_t>(unitSize(mode));
        }
    }
    return size;
}

void EditorFile::placeStart(Editor& editor, int64_t startOffset, int line, int64_t lineStart,
                            int selectionLength) {
    // The byte distance from the line start is used directly as the column, capped to int range
    // and then clamped to the line.
    int64_t column = startOffset - lineStart;
    if (column < 0) column = 0;
    const TextPosition at =
        editor.text.clamp({line, static_cast<int>(column < 0x7FFFFFFF ? column : 0x7FFFFFFF)});
    editor.cursor = at;
    if (selectionLength <= 0) return;
    // The selection may run over line ends, each counting as one character.
    TextPosition end = at;
    for (int left = selectionLength; left > 0;) {
        const int room = editor.text.lineLength(end.line) - end.column;
        if (left <= room) {
            end.column += left;
            break;
        }
        // On the last line the selection stops at the line's end.
        if (end.line + 1 >= editor.text.lineCount()) {
            end.column += room;
            break;
        }
        left -= room + 1;
        end = {end.line + 1, 0};
    }
    editor.selection.set(at, end);
}

int EditorFile::load(Editor& editor, const Westring& path, const LoadRequest& request) {
    const bool keepEncoding = request.keepEncoding;
    const int64_t startOffset = request.startOffset;
    struct stat st;
    // A directory is refused before the reader opens it.
    if (statFile(path, st) && S_ISDIR(st.st_mode)) return EISDIR;
    TextFileReader reader;
    if (int error = reader.open(path, 0, EncodingUndetermined)) return error;
    // When reloading in the editor's own format, the reader is given that format and skips the
    // mark only when one is expected.
    if (keepEncoding) {
        reader.setEncoding(editor.format.encoding);
        reader.setCodePage(effectiveCodePage(editor.format.codePage));
        reader.setByteOrderMark(editor.format.byteOrderMark);
        reader.setReadPosition(editor.format.byteOrderMark ? reader.dataStart() : 0);
    } else if (request.remembered != EncodingUndetermined) {
        reader.setEncoding(request.remembered);
        if (request.rememberedCodePage) reader.setCodePage(request.rememberedCodePage);
    }
    LineArray& lines = editor.text.lines();
    lines.clear();
    lines.reserve(static_cast<size_t>(reader.knownSize() / 32 + 16));
    editor.invalidLines = 0;
    editor.selection.clear();
    editor.cursor = {0, 0};
    EditorProgress progress(L"Reading File", path, static_cast<uint64_t>(reader.knownSize()));
    int invalidSoFar = 0, count = 0, startLine = -1;
    int64_t startLineOffset = 0;
    // A negative startOffset means no start position is wanted, so the cursor stays at (0,0).
    bool placed = startOffset < 0;
    for (;;) {
        const int64_t lineStart = reader.readPosition();
        int length = 0;
        const wchar_t* text = nullptr;
        bool fits = true;
        try {
            text = reader.readLine(length);
        } catch (const std::bad_alloc&) {
            fits = false; // a line longer than memory or an int holds
        }
        if (fits && !text) break;
        // A nonzero return from append() is a failure; ensureOneLine() leaves the buffer with at
        // least one line before giving up.
        if (!fits || lines.append(text, length)) {
            lines.ensureOneLine();
            messageBox(L"out of memory");
            return kCancelled;
        }
        // invalidLines counts the lines on which the reader's count of invalid sequences grew, not
        // the sequences themselves.
        if (reader.invalidCount() != invalidSoFar) {
            invalidSoFar = reader.invalidCount();
            ++editor.invalidLines;
        }
        // The start line is the first line whose end lies past startOffset.
        if (!placed && reader.readPosition() > startOffset) {
            startLine = count;
            startLineOffset = lineStart;
            placed = true;
        }
        if (++count % kLinesPerCheck == 0) {
            progress.setDone(static_cast<uint64_t>(reader.readPosition()));
            // Any key press cancels, and the key is consumed so it does not reach the editor.
            if (editor.console().keyAvailable()) {
                editor.console().getKey(nullptr, 0);
                lines.ensureOneLine();
                return kCancelled;
            }
        }
    }
    progress.stop();
    // A terminated last line, or an empty file, still needs a final empty line; since
    // writeContents() writes no line end after the last line, the file round-trips.
    if (lines.count() == 0 || reader.lastLineTerminated()) lines.append(L"", 0);
    if (startLine >= 0)
        placeStart(editor, startOffset, startLine, startLineOffset, request.selectionLength);
    else if (!placed)
        editor.cursor = editor.text.end();
    // A read error is reported after the loop; the lines read so far stay in the buffer and the
    // recorded format is left unchanged.
    if (reader.error() > 0) {
        messageBox(L"error", errorText(reader.error()).c_str());
        return kCancelled;
    }
    editor.format.encoding = reader.encoding();
    editor.format.codePage =
        reader.encoding() == EncodingCodePage ? reader.codePage() : editor.format.codePage;
    // A reload in the kept format also keeps the mark and line end style the user chose.
    if (!keepEncoding) {
        editor.format.byteOrderMark = reader.hasByteOrderMark();
        editor.format.lineEnd = reader.lineEndStyle();
    }
    editor.format.created = false;
    editor.format.readOnly =
        faccessat(AT_FDCWD, FileNameCodec::toBytes(path).c_str(), W_OK, AT_EACCESS) != 0;
    // This time feeds save()'s check for changes made on disk since the load.
    editor.format.modificationTime = reader.modificationTimeAtOpen();
    editor.format.timeKnown = true;
    editor.modified = false;
    editor.redrawAll = true;
    return 0;
}

int EditorFile::writeContents(Editor& editor, TextFileReader& file, const Westring& path) {
    file.setEncoding(editor.format.encoding);
    file.setCodePage(effectiveCodePage(editor.format.codePage));
    file.setByteOrderMark(editor.format.byteOrderMark);
    file.setLineEndStyle(editor.format.lineEnd == TextFileReader::LineEndLf
                             ? TextFileReader::LineEndLf
                             : TextFileReader::LineEndCrLf);
    if (int error = file.writeByteOrderMark()) return error;
    const int count = editor.text.lineCount();
    EditorProgress progress(L"Saving File", path, static_cast<uint64_t>(count));
    const bool utf8 = editor.format.encoding == EncodingUtf8;
    // UTF-8 lines go through the buffered writer and other encodings through the reader's own
    // writeLine(); flush() runs before finishWriting() either way.
    Utf8LineWriter fast(file, editor.format.lineEnd == TextFileReader::LineEndLf);
    for (int i = 0; i < count; ++i) {
        const wchar_t* text = editor.text.line(i);
        const bool lineEnd = i + 1 < count;
        if (int error = utf8 ? fast.writeLine(text, lineEnd)
                             : file.writeLine(text, editor.text.lineLength(i), lineEnd))
            return error;
        if (i % kLinesPerCheck == 0) progress.setDone(static_cast<uint64_t>(i));
    }
    if (int error = fast.flush()) return error;
    return file.finishWriting();
}

int EditorFile::save(Editor& editor, const Westring& path) {
    // Lines are committed before anything reads them for writing.
    editor.text.lines().commit();
    const Estring target = SafeFileSave::target(FileNameCodec::toBytes(path));
    struct stat st;
    const bool exists = stat(target.c_str(), &st) == 0;
    bool clearedReadOnly = false;
    // Writing a read-only file needs consent, after which the owner write bit is added; every exit
    // below puts the old mode back.
    if (exists && faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
        if (messageBox(L"File is Read Only, override?", path.c_str(), mbOkCancel) != mbYes)
            return kCancelled;
        if (chmod(target.c_str(), st.st_mode | S_IWUSR) != 0) {
            messageBox(L"Error clearing Read Only flag: " + errorText(errno), path);
            return kCancelled;
        }
        clearedReadOnly = true;
    }
    const Westring targetName = FileNameCodec::toWide(target);
    // This check applies only to the loaded file with a known load time: a newer timestamp on disk
    // means the file changed after loading.
    if (exists && editor.format.timeKnown && path.sameAs(editor.fileName) &&
        FileTime::fromTimespec(st.st_mtim) > editor.format.modificationTime &&
        messageBox(L"File has been modified since it was loaded. Overwrite anyway?", path.c_str(),
                   mbOkCancel) != mbYes) {
        if (clearedReadOnly) chmod(target.c_str(), st.st_mode);
        return kCancelled;
    }
    // SafeFileSave gets the predicted size and a callback that writes the text into the file it
    // supplies.
    const int error = SafeFileSave::save(
        path, [&editor] { return encodedSize(editor); },
        [&](TextFileReader& file) { return writeContents(editor, file, path); });
    if (clearedReadOnly) chmod(target.c_str(), st.st_mode);
    // Errors are shown and returned as their code, so 0 means success.
    if (error) {
        messageBox(L"Error writing text file: " + errorText(error), path);
        return error;
    }
    struct stat now;
    // Recording the new timestamp stops the next save from taking this write for an outside
    // change.
    if (statFile(targetName, now)) {
        editor.format.modificationTime = FileTime::fromTimespec(now.st_mtim);
        editor.format.timeKnown = true;
    }
    editor.format.created = false;
    editor.modified = false;
    return 0;
}

bool EditorFile::saveAs(Editor& editor) {
    Westring name = editor.fileName;
    FileFormat format = formatOf(editor);
    for (;;) {
        CSaveAsDlg dialog(name, format);
        if (dialog.run() != 13) return false;
        dialog.commitAll();
        format = dialog.format();
        // An empty name reopens the dialog.
        if (name.empty()) continue;
        if (!name.sameAs(editor.fileName)) {
            // The new file must be writable before the format is changed.
            int fd =
                ::open(FileNameCodec::toBytes(name).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
            // The open also creates a missing file; on failure the errno text is shown and the
            // dialog reopens.
            if (fd < 0) {
                messageBox(L"Unable to open: " + name + L" " + errorText(errno), Westring());
                continue;
            }
            ::close(fd);
        }
        // The chosen format is applied for the save and rolled back, timestamp state included, if
        // the save fails.
        const FileState kept = editor.format;
        editor.format.encoding = format.mode;
        editor.format.codePage = format.codePage;
        editor.format.byteOrderMark = format.byteOrderMark;
        // The known timestamp belongs to the old file, so it is forgotten for a new name.
        if (!name.sameAs(editor.fileName)) editor.format.timeKnown = false;
        if (save(editor, name) == 0) {
            editor.fileName = name;
            editor.redrawAll = true;
            return true;
        }
        editor.format = kept;
    }
}

bool EditorFile::confirmReload(Editor& editor) {
    if (!editor.modified) return true;
    Dialog box(-1, -3, 46, 5, colours[ccErrors]);
    box.writeCentred(-1, Westring(L" Code Page Change "));
    box.writeCentred(0, Westring(L"File must be re-loaded, discard changes?"));
    box.addOkCancel(-1, 2, 1);
    return box.run() == 13;
}

bool EditorFile::changeFormat(Editor& editor, const FileFormat& format) {
    FileState& state = editor.format;
    // The same encoding, code page and mark leave nothing to do.
    if (format.mode == state.encoding && format.codePage == state.codePage &&
        format.byteOrderMark == state.byteOrderMark)
        return true;
    const bool betweenCodePages =
        format.mode == EncodingCodePage && state.encoding == EncodingCodePage;
    // A switch from one code page to another, or any switch for a file created in this session,
    // needs no reload.
    if (betweenCodePages || state.created) {
        if (betweenCodePages && format.codePage != state.codePage) {
            // The bytes stay; only what they stand for changes.
            const int from = effectiveCodePage(state.codePage),
                      to = effectiveCodePage(format.codePage);
            editor.text.lines().commit();
            for (int i = 0; i < editor.text.lineCount(); ++i) {
                Westring converted;
                // Each line is turned back into bytes with the old code page and decoded with the
                // new one.
                CodePage::toWide(to, CodePage::fromWide(from, Westring(editor.text.line(i))),
                                 converted);
                editor.text.lines().set(i, converted.c_str(), converted.length());
            }
        }
        state.encoding = format.mode;
        state.codePage = format.codePage;
        state.byteOrderMark = format.byteOrderMark;
        editor.redrawAll = true;
        return true;
    }
    // Any other change reloads the file in the new format, and unsaved changes need consent first.
    if (!confirmReload(editor)) return false;
    const FileState kept = state;
    state.encoding = format.mode;
    state.codePage = format.codePage;
    state.byteOrderMark = format.byteOrderMark;
    const TextPosition cursor = editor.cursor;
    LoadRequest request;
    // keepEncoding makes load() read with the state just set above.
    request.keepEncoding = true;
    int error = load(editor, editor.fileName, request);
    if (error != 0) {
        // Only positive codes are shown as system errors.
        if (error > 0) messageBox(errorText(error), editor.fileName);
        // A load that failed part-way leaves part of the file: read it again
        // as it was, so a later save cannot cut the file short.
        state = kept;
        error = load(editor, editor.fileName, request);
        if (error > 0) messageBox(errorText(error), editor.fileName);
        editor.setCursor(cursor);
        return false;
    }
    // Undo and redo refer to the text from before the reload, so both are dropped.
    editor.undo.clear();
    editor.redo.clear();
    editor.setCursor(cursor);
    return true;
}

} // namespace VNEditor

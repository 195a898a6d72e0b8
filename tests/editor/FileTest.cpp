/*
 * Loads and saves real files in the test's temporary directory and checks the bytes written:
 * encodings and byte order marks, line endings, invalid UTF-8, a starting offset, creating a
 * missing file, and how saving treats a changed file on disk, symbolic and hard links, modes and
 * read-only files. Keys queued with pushKey before a call answer the dialogs that call opens.
 */
#include "tests/editor/EditorFixture.h"

#include "editor/EditorSession.h"
#include "foundation/FileNameCodec.h"
#include "tests/support/WithoutPrivileges.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using VNEditor::EditorFile;
using VNEditor::TextPosition;

// Encodes ASCII-and-Latin-1 text the way a file in that encoding holds it.
std::string encode(const std::u32string& text, EncodingMode mode) {
    std::string out;
    // For Latin-1 input one or two UTF-8 bytes suffice, and in UTF-16 and UTF-32 each unit is the
    // character's single byte padded with zeros in the mode's byte order.
    for (char32_t c : text) {
        switch (mode) {
        case EncodingUtf8:
            if (c < 0x80) {
                out += static_cast<char>(c);
            } else {
                out += static_cast<char>(0xC0 | (c >> 6));
                out += static_cast<char>(0x80 | (c & 0x3F));
            }
            break;
        case EncodingUtf16LE:
            out += static_cast<char>(c & 0xFF);
            out += '\0';
            break;
        case EncodingUtf16BE:
            out += '\0';
            out += static_cast<char>(c & 0xFF);
            break;
        case EncodingUtf32LE:
            out += static_cast<char>(c & 0xFF);
            out.append(3, '\0');
            break;
        case EncodingUtf32BE:
            out.append(3, '\0');
            out += static_cast<char>(c & 0xFF);
            break;
        default:
            out += static_cast<char>(c == U'\u00e9' ? 0x82 : c);
            break; // code page 850
        }
    }
    return out;
}

// The byte order mark a file in this mode starts with when it has one; the code page mode has
// none.
std::string mark(EncodingMode mode) {
    switch (mode) {
    case EncodingUtf8:
        return "\xEF\xBB\xBF";
    case EncodingUtf16LE:
        return "\xFF\xFE";
    case EncodingUtf16BE:
        return "\xFE\xFF";
    case EncodingUtf32LE:
        return std::string("\xFF\xFE\0\0", 4);
    case EncodingUtf32BE:
        return std::string("\0\0\xFE\xFF", 4);
    default:
        return "";
    }
}

class FileTest : public test::EditorFixture {
protected:
    Westring path(const std::string& name) { return Westring::fromUtf8((dir / name).c_str()); }
    // Points the editor at the named file before loading, so save writes back to that same path;
    // both return 0 on success.
    int load(const std::string& name) {
        editor.fileName = path(name);
        return EditorFile::load(editor, editor.fileName, EditorFile::LoadRequest());
    }
    int save() { return EditorFile::save(editor, editor.fileName); }
};

TEST_F(FileTest, RoundTripsAreByteExact) {
    struct Encoding {
        EncodingMode mode;
        bool withMark;
    };
    const Encoding encodings[] = {
        {EncodingUtf8, false},     {EncodingUtf8, true},    {EncodingUtf16LE, true},
        {EncodingUtf16BE, true},   {EncodingUtf32LE, true}, {EncodingUtf32BE, true},
        {EncodingCodePage, false},
    };
    const std::u32string texts[] = {
        U"caf\u00e9\nline two\n", U"caf\u00e9\r\nline two\r\n", U"caf\u00e9\nno end", U"one line",
        U"caf\u00e9\r\n\r\nlast",
    };
    // Seven encodings times five texts give 35 files, mixing LF and CRLF, a missing final line end
    // and an empty line; each must load with its encoding and mark detected and save back to
    // exactly the same bytes.
    for (const Encoding& e : encodings) {
        for (const std::u32string& t : texts) {
            const std::string bytes = (e.withMark ? mark(e.mode) : "") + encode(t, e.mode);
            SCOPED_TRACE(testing::Message() << "mode " << e.mode << " mark " << e.withMark
                                            << " text " << encode(t, EncodingUtf8));
            dir.write("f.txt", bytes);
            ASSERT_EQ(load("f.txt"), 0);
            // Plain ASCII is read as UTF-8 whatever it was meant to be.
            if (e.mode != EncodingCodePage || t.find(U'\u00e9') != std::u32string::npos) {
                EXPECT_EQ(editor.format.encoding, e.mode);
            }
            EXPECT_EQ(editor.format.byteOrderMark, e.withMark);
            ASSERT_EQ(save(), 0);
            EXPECT_EQ(test::readFile(dir / "f.txt"), bytes);
        }
    }
}

// The loaded file has no line end at all, so the new break is saved as CRLF; after Alt+U the same
// two lines save with LF.
TEST_F(FileTest, FileWithoutLineEndSavesCrLfBetweenLines) {
    dir.write("f.txt", "one");
    ASSERT_EQ(load("f.txt"), 0);
    key(kbEnd);
    key(kbEnter);
    type("two");
    ASSERT_EQ(save(), 0);
    EXPECT_EQ(test::readFile(dir / "f.txt"), "one\r\ntwo");
    key(kbAlt('u'));
    ASSERT_EQ(save(), 0);
    EXPECT_EQ(test::readFile(dir / "f.txt"), "one\ntwo");
}

// The trailing line end becomes an empty third line rather than being dropped, and an empty file
// still loads as one line.
TEST_F(FileTest, FinalLineEndLoadsAsEmptyLastLine) {
    dir.write("f.txt", "a\nb\n");
    ASSERT_EQ(load("f.txt"), 0);
    EXPECT_EQ(editor.text.lineCount(), 3);
    EXPECT_EQ(text(), "a\nb\n");
    dir.write("e.txt", "");
    ASSERT_EQ(load("e.txt"), 0);
    EXPECT_EQ(editor.text.lineCount(), 1);
}

TEST_F(FileTest, InvalidUtf8IsCountedByLineAndWarnedAbout) {
    // Past the bytes that decide the encoding, so the file is read as UTF-8.
    std::string valid;
    while (valid.size() < 40000)
        valid += "a valid line of text\n";
    // The count is per line: the first damaged line has two bad spots yet counts once, and with
    // the third line the total is 2.
    dir.write("f.txt", valid + "bad \xC3\x28 and \xFF\nfine\n\xE2\x82 x\n");
    std::string shown;
    // The warning is caught from the screen at the first clock refresh, and the queued Enter
    // answers its box.
    console().setClockRefresh([&] {
        if (shown.empty()) shown = screenText();
    });
    pushKey(kbEnter);
    ASSERT_TRUE(VNEditor::EditorSession::open(editor, path("f.txt"), -1, 0));
    EXPECT_EQ(editor.invalidLines, 2);
    EXPECT_NE(shown.find("Warning: Invalid encoding found on 2 lines."), std::string::npos)
        << shown;
}

TEST_F(FileTest, StartOffsetPlacesCursorAndSelection) {
    dir.write("f.txt", "first\nsecond line\nthird\n");
    editor.fileName = path("f.txt");
    EditorFile::LoadRequest request;
    // Offset 13 skips "first\n" (6) and "second " (7), so the cursor lands at (1, 7); 8 characters
    // from there are "line", the line break and "thi".
    request.startOffset = 13;
    request.selectionLength = 8;
    ASSERT_EQ(EditorFile::load(editor, editor.fileName, request), 0);
    EXPECT_EQ(editor.cursor, (TextPosition{1, 7}));
    EXPECT_EQ(editor.selectedText().toUtf8(), Estring("line\nthi"));
}

TEST_F(FileTest, MissingFileIsCreatedOnRequest) {
    pushKey(kbEnter); // "File does not exist, Create?"
    ASSERT_TRUE(VNEditor::EditorSession::open(editor, path("new.txt"), -1, 0));
    // The new file lives only in the editor, marked modified, until the first save writes it.
    EXPECT_TRUE(editor.modified);
    EXPECT_FALSE(test::fileExists(dir / "new.txt"));
    type("hello");
    key(kbEnter);
    type("world");
    ASSERT_EQ(save(), 0);
    EXPECT_EQ(test::readFile(dir / "new.txt"), "hello\nworld");
    struct stat st;
    ASSERT_EQ(stat((dir / "new.txt").c_str(), &st), 0);
    // umask can only be read by setting it, so it is set to 0 and restored; the created file must
    // have mode 0666 less that mask.
    mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);

    VNEditor::Editor other(console());
    pushKey(kbEsc);
    EXPECT_FALSE(VNEditor::EditorSession::open(other, path("refused.txt"), -1, 0));
}

TEST_F(FileTest, FileChangedOnDiskAsksBeforeOverwriting) {
    dir.write("f.txt", "old\n");
    ASSERT_EQ(load("f.txt"), 0);
    type("mine ");
    dir.write("f.txt", "theirs\n");
    // The other content gets a modification time 100 seconds ahead, so it differs from the one
    // seen at load.
    struct timespec later[2] = {{0, UTIME_OMIT}, {time(nullptr) + 100, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, (dir / "f.txt").c_str(), later, 0), 0);
    // Esc declines the overwrite: save returns kCancelled, the other content stays on disk and the
    // editor remains modified.
    pushKey(kbEsc);
    EXPECT_EQ(save(), EditorFile::kCancelled);
    EXPECT_EQ(test::readFile(dir / "f.txt"), "theirs\n");
    EXPECT_TRUE(editor.modified);
    pushKey(kbEnter);
    EXPECT_EQ(save(), 0);
    EXPECT_EQ(test::readFile(dir / "f.txt"), "mine old\n");
    EXPECT_FALSE(editor.modified);
    EXPECT_EQ(save(), 0); // our own save is no change on disk
}

// Saving through the link must leave link.txt a symbolic link and write real.txt, keeping its 0640
// mode.
TEST_F(FileTest, SaveKeepsModeOwnerAndSymbolicLink) {
    dir.write("real.txt", "abc");
    ASSERT_EQ(chmod((dir / "real.txt").c_str(), 0640), 0);
    ASSERT_EQ(symlink("real.txt", (dir / "link.txt").c_str()), 0);
    ASSERT_EQ(load("link.txt"), 0);
    type("x");
    ASSERT_EQ(save(), 0);
    struct stat st;
    ASSERT_EQ(lstat((dir / "link.txt").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(stat((dir / "real.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(test::readFile(dir / "real.txt"), "xabc");
}

// The save must write into the shared file rather than replace a.txt, so b.txt sees the new text
// and the link count stays 2.
TEST_F(FileTest, HardLinkedFileIsRewrittenInPlace) {
    dir.write("a.txt", "abc");
    ASSERT_EQ(link((dir / "a.txt").c_str(), (dir / "b.txt").c_str()), 0);
    ASSERT_EQ(load("a.txt"), 0);
    type("x");
    ASSERT_EQ(save(), 0);
    EXPECT_EQ(test::readFile(dir / "b.txt"), "xabc");
    struct stat st;
    ASSERT_EQ(stat((dir / "a.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_nlink, 2u);
}

TEST_F(FileTest, ReadOnlyFileAsksAndStaysReadOnly) {
    dir.write("f.txt", "abc");
    ASSERT_EQ(chmod((dir / "f.txt").c_str(), 0444), 0);
    ASSERT_EQ(load("f.txt"), 0);
    type("x");
    {
        // Root writes read-only files without being refused.
        ASSERT_EQ(chown((dir / "f.txt").c_str(), 65534, 65534), 0);
        WithoutPrivileges user(dir.path());
        ASSERT_TRUE(user.ok());
        // Esc declines writing to the read-only file, giving kCancelled; Enter accepts, and the
        // file still has mode 0444 afterwards.
        pushKey(kbEsc);
        EXPECT_EQ(save(), EditorFile::kCancelled);
        pushKey(kbEnter);
        EXPECT_EQ(save(), 0);
    }
    EXPECT_EQ(test::readFile(dir / "f.txt"), "xabc");
    struct stat st;
    ASSERT_EQ(stat((dir / "f.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0444u);
}

} // namespace

/*
 * Checks how ProgramArguments::parse fills its fields and result code, how
 * PathNormaliser::normalise resolves or rejects paths, and that the usage and help texts name the
 * same options as the manual page. The parse helper puts "vn" first as the program name and passes
 * a working directory that relative names are resolved against. The last test extracts option
 * words from both texts with optionWords, after manualOptionsSection has stripped the troff
 * markup.
 */
#include "app/ProgramArguments.h"
#include "app/PathNormaliser.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Parsed {
    ProgramArguments::Result result;
    ProgramArguments arguments;
};

// The argv pointers point into words, which this copy owns until return, so they stay valid for
// the whole parse call. argc counts the added "vn".
Parsed parse(std::vector<std::string> words, const std::string& cwd = "/work") {
    words.insert(words.begin(), "vn");
    std::vector<const char*> argv;
    for (const std::string& w : words)
        argv.push_back(w.c_str());
    Parsed parsed;
    parsed.result = parsed.arguments.parse(static_cast<int>(argv.size()), argv.data(),
                                           Westring::fromUtf8(cwd.c_str()));
    return parsed;
}

std::string utf8(const Westring& text) {
    return text.toUtf8().c_str();
}

TEST(ProgramArguments, OptionLettersIgnoreCaseAndTakeTheNextArgument) {
    // "-V" and the backslash form "\l" are accepted like "-v" and "-l", and argv[0] ends up in
    // programPath.
    Parsed p = parse({"-V", "notes.txt", "\\l", "/tmp", "-R", "/usr", "-x", "/tmp/exit"});
    ASSERT_EQ(p.result, ProgramArguments::kOk);
    EXPECT_EQ(utf8(p.arguments.viewFile), "notes.txt");
    EXPECT_EQ(utf8(p.arguments.leftDirectory), "/tmp");
    EXPECT_EQ(utf8(p.arguments.rightDirectory), "/usr");
    EXPECT_EQ(utf8(p.arguments.exitDirectoryFile), "/tmp/exit");
    EXPECT_EQ(utf8(p.arguments.programPath), "vn");
}

TEST(ProgramArguments, LaterOptionWins) {
    Parsed p = parse({"-l", "/first", "-l", "/second"});
    EXPECT_EQ(utf8(p.arguments.leftDirectory), "/second");
}

// A missing file name is an error for -e and -v, even after other options. A trailing -l is not an
// error and leaves the directory empty.
TEST(ProgramArguments, ErrorsAndTrailingOptions) {
    EXPECT_EQ(parse({"-q"}).result, ProgramArguments::kUsage);
    EXPECT_EQ(parse({"-e"}).result, ProgramArguments::kNoFile);
    EXPECT_EQ(parse({"-l", "/tmp", "-v"}).result, ProgramArguments::kNoFile);
    Parsed trailing = parse({"-l"});
    EXPECT_EQ(trailing.result, ProgramArguments::kOk);
    EXPECT_TRUE(trailing.arguments.leftDirectory.empty());
    EXPECT_STREQ(ProgramArguments::usageText(),
                 "Usage:\tvn [ini_file] [-v|-e file_name] [-l|-r directory]\n"
                 "\t-v: invoke internal viewer\n\t-e: invoke internal editor\n"
                 "\t-l: specify left panel's directory\n\t-r: specify right panel's directory\n"
                 "\t-x: write the exit directory file");
}

TEST(ProgramArguments, PlainArgumentNamesIniFileOnlyWhenItIsAFile) {
    test::TempDir dir;
    dir.write("alt.ini", "");
    dir.mkdir("sub");
    EXPECT_TRUE(parse({dir.path()}).arguments.iniFile.empty()) << "a directory is ignored";
    EXPECT_TRUE(parse({dir / "missing.ini"}).arguments.iniFile.empty()) << "a missing file too";
    // A relative name is resolved against cwd and normalised, so "sub/../alt.ini" in dir becomes
    // dir/alt.ini.
    EXPECT_EQ(utf8(parse({"sub/../alt.ini"}, dir.path()).arguments.iniFile), dir / "alt.ini");
}

struct NormaliseCase {
    const char* path;
    const char* base;
    int error;
    const char* expected;
};

TEST(PathNormaliser, ResolvesDotsAndRejectsClimbingAboveTheRoot) {
    // "..." climbs two levels (/a/b/c/.../d gives /a/d) and "...." climbs three (giving /d).
    // Backslashes become slashes, a relative path is joined to base, and colons are ordinary
    // characters. Climbing past / returns EINVAL.
    const NormaliseCase cases[] = {
        {"/a/./b/", "", 0, "/a/b"},       {"/a/b/../c", "", 0, "/a/c"},
        {"/a/b/c/.../d", "", 0, "/a/d"},  {"/a/b/c/..../d", "", 0, "/d"},
        {"x/y", "/base", 0, "/base/x/y"}, {"..", "/base", 0, "/"},
        {"\\a\\b", "", 0, "/a/b"},        {"/..", "", EINVAL, nullptr},
        {"/a/....", "", EINVAL, nullptr}, {"/a:b", "", 0, "/a:b"},
        {"c:", "/base", 0, "/base/c:"},   {"sftp:host=x/d", "/base", 0, "/base/sftp:host=x/d"},
    };
    for (const NormaliseCase& c : cases) {
        SCOPED_TRACE(c.path);
        // The pre-filled value shows that a failing call leaves out untouched.
        Westring out(L"unchanged");
        EXPECT_EQ(
            PathNormaliser::normalise(Westring::fromUtf8(c.path), Westring::fromUtf8(c.base), out),
            c.error);
        EXPECT_EQ(utf8(out), c.expected ? c.expected : "unchanged");
    }
}

} // namespace

namespace {

// The option words ("-v", "--help") of a text, in order of first appearance.
std::vector<std::string> optionWords(const std::string& text) {
    // A hyphen starts a word at the start of the text or after a tab, space, '[', '|' or newline,
    // and the word runs over letters and hyphens. So "[-v|-e file" yields "-v" and "-e", while
    // "--help" stays whole. A lone "-" and repeats are dropped, and the sort lets two texts
    // compare regardless of order.
    std::vector<std::string> words;
    for (size_t i = 0; i < text.size(); ++i) {
        bool starts = text[i] == '-' && (i == 0 || text[i - 1] == '\t' || text[i - 1] == ' ' ||
                                         text[i - 1] == '[' || text[i - 1] == '|' ||
                                         text[i - 1] == '\n');
        if (!starts) continue;
        size_t end = i + 1;
        while (end < text.size() && (std::isalpha(static_cast<unsigned char>(text[end])) ||
                                     text[end] == '-'))
            ++end;
        std::string word = text.substr(i, end - i);
        if (word.size() > 1 && std::find(words.begin(), words.end(), word) == words.end())
            words.push_back(word);
        i = end;
    }
    std::sort(words.begin(), words.end());
    return words;
}

// The manual page writes its options as "\fB\-v\fR"; unescaping "\-" gives
// the words the usage text shows.
std::string manualOptionsSection() {
    // A missing page reads as nothing, which gives an empty word list that the final comparison
    // rejects.
    std::ifstream in(VARNEL_MANUAL_PAGE);
    std::string line, section, text;
    while (std::getline(in, line)) {
        if (line.rfind(".SH ", 0) == 0) {
            section = line.substr(4);
            continue;
        }
        // Only lines of the OPTIONS section count, and .TP paragraph lines within it are skipped.
        if (section != "OPTIONS" || line.rfind(".TP", 0) == 0) continue;
        // Only .B and .BI lines carry option names. The word starts after the first space, drops a
        // backslash before '-', and ends at a space or quote, so ".BI \-e file" gives "-e".
        if (line.rfind(".B ", 0) == 0 || line.rfind(".BI ", 0) == 0) {
            std::string word;
            for (size_t i = line.find(' ') + 1; i < line.size(); ++i) {
                if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == '-') continue;
                if (line[i] == ' ' || line[i] == '"') break;
                word += line[i];
            }
            // The leading space lets optionWords treat each word as the start of an option.
            text += " " + word;
        }
    }
    return text;
}

} // namespace

TEST(ProgramArguments, ManualPageAndHelpNameTheSameOptions) {
    std::string help = std::string(ProgramArguments::usageText()) + "\n" +
                       ProgramArguments::helpText();
    std::vector<std::string> fromHelp = optionWords(help);
    std::vector<std::string> fromPage = optionWords(manualOptionsSection());
    // The usage and help texts together must give exactly these seven words.
    EXPECT_EQ(fromHelp, (std::vector<std::string>{"--help", "--version", "-e", "-l", "-r", "-v",
                                                   "-x"}));
    EXPECT_EQ(fromPage, fromHelp);
}

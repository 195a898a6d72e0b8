#include "shell/ConfigFile.h"

#include "console/CConsole.h"
#include "console/ColourClasses.h"
#include "dialogs/MessageBox.h"
#include "foundation/FileDescriptor.h"
#include "foundation/FileLock.h"
#include "foundation/FileNameCodec.h"
#include "foundation/StaleTemporaries.h"
#include "shell/ConfigOptions.h"
#include "shell/FilterExpression.h"
#include "shell/ProgramFiles.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* const kHeaders[ConfigFile::kSectionCount] = {
    "[Archiver:ZIP]",        "[Archiver:RAR]",   "[Archiver:LHARC]",    "[Archiver:ARJ]",
    "[Archiver:ACE]",        "[Archiver:HA]",    "[Archiver:GZIP]",     "[Archiver:TAR]",
    "[Archiver:7ZIP]",       "[Archiver:BZIP2]", "[Associations]",      "[Viewer Associations]",
    "[Editor Associations]", "[Colours]",        "[Directory Colours]", "[Environment]",
    "[General Options]",
};

// Longest piece of a line handed to the parser, as a 4096-byte line buffer
// with its terminator allows.
constexpr size_t kLineLimit = 4095;

bool isSpace(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

char* trimLeft(char* text) {
    while (isSpace(*text))
        ++text;
    return text;
}

// Trims white space in place; returns the start of the trimmed text.
char* trim(char* text) {
    while (isSpace(*text))
        ++text;
    size_t length = std::strlen(text);
    while (length > 0 && isSpace(text[length - 1]))
        text[--length] = 0;
    return text;
}

int headerIndex(const char* text) {
    for (int i = 0; i < ConfigFile::kSectionCount; ++i)
        if (std::strcmp(kHeaders[i], text) == 0) return i;
    return -1;
}

int readWholeFile(const Westring& path, std::string& out) {
    int fd = open(FileNameCodec::toBytes(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno;
    char block[16384];
    for (;;) {
        ssize_t got = read(fd, block, sizeof block);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            int error = errno;
            close(fd);
            return error;
        }
        if (got == 0) break;
        out.append(block, static_cast<size_t>(got));
    }
    close(fd);
    return 0;
}

void appendList(std::string& out, const char* header, const AssociationList& list) {
    out += header;
    out += "\r\n";
    for (const TAssociation& rule : list) {
        out += rule.pattern.toUtf8().c_str();
        out += ": ";
        out += rule.value.toUtf8().c_str();
        out += "\r\n";
    }
    out += "\r\n";
}

void appendKey(std::string& out, const char* key, const Estring& value) {
    out += key;
    out += '=';
    out += value.c_str();
    out += "\r\n";
}

void reportToUser(const Westring& message, const Westring& detail) {
    if (CConsole::current()) {
        messageBox(message, detail);
        return;
    }
    std::fprintf(stderr, "%s%s%s\n", message.toUtf8().c_str(), detail.empty() ? "" : ": ",
                 detail.toUtf8().c_str());
}

} // namespace

ConfigFile::ConfigFile(Settings& settings, EnvironmentTable& environment, uint8_t* colours)
    : m_settings(settings), m_environment(environment), m_colours(colours), m_report(reportToUser) {
}

ConfigFile::ConfigFile() : ConfigFile(settings(), configEnvironment(), colours) {}

const char* ConfigFile::sectionHeader(int section) {
    return section >= 0 && section < kSectionCount ? kHeaders[section] : "";
}

void ConfigFile::report(const Westring& message, const Westring& detail) {
    if (m_report) m_report(message, detail);
}

void ConfigFile::clearLists() {
    m_settings.Associations.clear();
    m_settings.ViewerAssociations.clear();
    m_settings.EditorAssociations.clear();
    m_settings.FileColours.clear();
    m_settings.DirectoryColours.clear();
    m_environment.clear();
    m_environmentText.clear();
}

int ConfigFile::load(const Westring& path, TScreenGeometry& screen) {
    m_settings.reset();
    m_environment.clear();
    m_environmentText.clear();
    std::memcpy(m_colours, defaultColours, ColourClassCount);
    std::string text;
    int error = readWholeFile(path, text);
    if (error == 0) parse(text.data(), text.size(), false);
    applyLimits(screen);
    m_settings.applyToToolkit();
    return error;
}

int ConfigFile::loadIntoConsole(const Westring& path, CConsole& console) {
    TScreenGeometry current;
    current.lines = console.rows();
    current.columns = console.columns();
    current.fontSize = console.fontSize();
    current.fontFamily = console.fontFamily();
    TScreenGeometry wanted = current;
    int error = load(path, wanted);
    if (!wanted.sameAs(current))
        console.resize(wanted.columns, wanted.lines, wanted.fontFamily, wanted.fontSize);
    return error;
}

int ConfigFile::loadPartial(const Westring& path) {
    std::string text;
    int error = readWholeFile(path, text);
    if (error != 0) return error;
    clearLists();
    parse(text.data(), text.size(), true);
    m_settings.applyToToolkit();
    return 0;
}

void ConfigFile::applyLimits(TScreenGeometry& screen) {
    if (m_settings.MouSpeed <= 0 || m_settings.MouSpeed > 1000) m_settings.MouSpeed = 8;
    if (m_settings.TabWidth < 1 || m_settings.TabWidth > 8) m_settings.TabWidth = 8;
    if (m_settings.Lines > 0) screen.lines = m_settings.Lines;
    if (m_settings.Columns > 0) screen.columns = m_settings.Columns;
    if (screen.lines > 250) screen.lines = 25;
    screen.fontSize = m_settings.FontSize;
    screen.fontFamily = m_settings.FontFamily;
}

void ConfigFile::parse(const char* text, size_t length, bool partial) {
    m_section = kGeneralOptions;
    std::string line;
    int lineNumber = 0;
    size_t pos = 0;
    while (pos < length) {
        size_t end = pos;
        while (end < length && end - pos < kLineLimit && text[end] != '\n')
            ++end;
        if (end < length && end - pos < kLineLimit && text[end] == '\n')
            ++end; // the LF belongs to this piece
        line.assign(text + pos, end - pos);
        pos = end;
        // A NUL byte ends the line as well; CR and LF at the end are dropped.
        line.resize(std::strlen(line.c_str()));
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.pop_back();
        parseLine(&line[0], ++lineNumber, partial);
    }
}

void ConfigFile::parseLine(char* line, int lineNumber, bool partial) {
    std::string copy(line);
    const char* trimmed = trim(&copy[0]);
    // Only the known headers start a section; an archiver this program
    // does not know is ignored as a whole, and the lines after it stay in
    // the current section. In the lists any other line in brackets is a
    // rule whose pattern starts with a set ("[Mm]akefile: make"); elsewhere
    // (a header in the wrong case, say) it is ignored.
    if (trimmed[0] == '[') {
        const int section = headerIndex(trimmed);
        if (section >= 0) m_section = section;
        const bool list = m_section >= kAssociations && m_section <= kDirectoryColours;
        if (section >= 0 || std::strncmp(trimmed, "[Archiver:", 10) == 0 || !list) return;
    }
    char* separator;
    if (m_section == kGeneralOptions)
        separator = std::strpbrk(line, "=:");
    else
        separator =
            std::strchr(line, m_section == kEnvironment || m_section < kAssociations ? '=' : ':');
    if (!separator) return;
    char kind = *separator;
    *separator = 0;
    const char* name = trim(line);
    // An archiver's switches are command fragments that a name follows
    // ("-@ < "), so their trailing blanks are kept and a save reads back.
    const char* value = m_section < kAssociations ? trimLeft(separator + 1) : trim(separator + 1);

    if (m_section < kAssociations)
        parseArchiverKey(m_section, name, value);
    else if (m_section == kAssociations || (m_section == kGeneralOptions && kind == ':'))
        addAssociation(m_settings.Associations, name, value);
    else if (m_section == kViewerAssociations)
        addAssociation(m_settings.ViewerAssociations, name, value);
    else if (m_section == kEditorAssociations)
        addAssociation(m_settings.EditorAssociations, name, value);
    else if (m_section == kFileColours)
        addAssociation(m_settings.FileColours, name, value);
    else if (m_section == kDirectoryColours)
        addAssociation(m_settings.DirectoryColours, name, value);
    else if (m_section == kEnvironment)
        setEnvironment(name, value, lineNumber);
    else if (!partial)
        parseGeneralOption(name, value, lineNumber);
}

void ConfigFile::setEnvironment(const char* name, const char* text, int lineNumber) {
    bool tooLong = false;
    Estring value = m_environment.expand(text, &tooLong);
    // A value that a save writes out in full (its text refers to this
    // section) must fit in one line of the file, or it would not read back.
    if (!tooLong && std::strlen(name) + 1 + static_cast<size_t>(value.length()) > kLineLimit) {
        const EnvironmentTable* below = m_environment.parent();
        tooLong = !below || !below->expand(text).sameAs(value);
    }
    if (tooLong) {
        report(Westring::fromUtf8(Estring::format(
                   "Environment value too long (%.200s) in vn.ini, line %d", name, lineNumber)),
               Westring());
        return;
    }
    m_environment.set(name, value.c_str());
    for (auto& known : m_environmentText) {
        if (known.first.sameAs(name)) {
            known.second = text;
            return;
        }
    }
    m_environmentText.emplace_back(Estring(name), Estring(text));
}

// What a save writes for pair `index`: the file's own text while it still
// expands, from the layers below, to the value held; otherwise (the text
// refers to names of this section, or was overwritten) the value itself.
Estring ConfigFile::environmentText(int index) const {
    const Estring& name = m_environment.name(index);
    const Estring& value = m_environment.value(index);
    const EnvironmentTable* below = m_environment.parent();
    for (const auto& known : m_environmentText) {
        if (!known.first.sameAs(name)) continue;
        if (below && below->expand(known.second.c_str()).sameAs(value)) return known.second;
        break;
    }
    return value;
}

void ConfigFile::parseArchiverKey(int type, const char* name, const char* value) {
    TArchiverDefinition& d = m_settings.Archivers[type];
    Estring* fields[] = {
        &d.Extract, &d.ExtractListfileSwitch, &d.Compress,      &d.CompressListfileSwitch,
        &d.Delete,  &d.CompressDirSpec,       &d.ExtractDirSpec};
    const char* keys[] = {
        "Extract", "ExtractListfileSwitch", "Compress",      "CompressListfileSwitch",
        "Delete",  "CompressDirSpec",       "ExtractDirSpec"};
    for (int i = 0; i < 7; ++i) {
        if (strcasecmp(keys[i], name) == 0) {
            *fields[i] = value;
            return;
        }
    }
}

void ConfigFile::addAssociation(AssociationList& list, const char* pattern, const char* value) {
    TAssociation rule{Westring::fromUtf8(pattern), Westring::fromUtf8(value)};
    if (!FilterExpression::isValid(rule.pattern)) {
        report(L"Syntax error in association", rule.pattern + L":" + rule.value);
        return;
    }
    list.push_back(std::move(rule));
}

void ConfigFile::parseGeneralOption(const char* name, const char* value, int lineNumber) {
    if (ConfigOptions::apply(m_settings, m_colours, name, value)) return;
    if ((name[0] == 'd' || name[0] == 'D') && name[1] >= '0' && name[1] <= '9' && !name[2]) {
        m_settings.StoredPaths[name[1] - '0'] = Westring::fromUtf8(value);
        return;
    }
    // The name is cut so the message stays within the formatting buffer.
    report(Westring::fromUtf8(
               Estring::format("Bad directive (%.200s) in vn.ini, line %d", name, lineNumber)),
           Westring());
}

std::string ConfigFile::compose() const {
    std::string out;
    appendList(out, kHeaders[kAssociations], m_settings.Associations);
    appendList(out, kHeaders[kViewerAssociations], m_settings.ViewerAssociations);
    appendList(out, kHeaders[kEditorAssociations], m_settings.EditorAssociations);
    appendList(out, kHeaders[kFileColours], m_settings.FileColours);
    appendList(out, kHeaders[kDirectoryColours], m_settings.DirectoryColours);

    out += kHeaders[kEnvironment];
    out += "\r\n";
    for (int i = 0; i < m_environment.count(); ++i)
        appendKey(out, m_environment.name(i).c_str(), environmentText(i));
    out += "\r\n";

    for (int type = 0; type < TArchiverDefinition::kCount; ++type) {
        const TArchiverDefinition& d = m_settings.Archivers[type];
        out += kHeaders[type];
        out += "\r\n";
        appendKey(out, "Compress", d.Compress);
        appendKey(out, "CompressListfileSwitch", d.CompressListfileSwitch);
        appendKey(out, "Extract", d.Extract);
        appendKey(out, "ExtractListfileSwitch", d.ExtractListfileSwitch);
        appendKey(out, "Delete", d.Delete);
        appendKey(out, "CompressDirSpec", d.CompressDirSpec);
        appendKey(out, "ExtractDirSpec", d.ExtractDirSpec);
        out += "\r\n";
    }

    out += kHeaders[kGeneralOptions];
    out += "\r\n";
    ConfigOptions::writeAll(m_settings, m_colours, out);
    out += "\r\n";

    for (int i = 0; i < Settings::kStoredPathCount; ++i) {
        if (m_settings.StoredPaths[i].empty()) continue;
        char key[3] = {'d', static_cast<char>('0' + i), 0};
        appendKey(out, key, m_settings.StoredPaths[i].toUtf8());
    }
    return out;
}

// Only the file name part is cut, so the new file always lies in the same
// directory (a short ini name such as "/home/u/cf" must not give
// "/home/u!!!" one level up); a name of fewer than three characters gets the
// marks appended.
Westring ConfigFile::temporaryName(const Westring& path) {
    int length = path.length();
    int nameStart = path.findLast(L'/') + 1;
    int cut = length - nameStart >= 3 ? length - 3 : length;
    return path.left(cut) + L"!!!";
}

int ConfigFile::save(const Westring& path, int screenLines) {
    // Another instance saving at the same moment waits, so each save reads
    // the sections edited by hand from a whole file.
    FileLock held(ProgramFiles::replacementTarget(path).c_str());
    loadPartial(path);
    if (m_settings.Lines != 0 && m_settings.Lines != screenLines) m_settings.Lines = screenLines;
    int error = writeFile(path, compose());
    if (error != 0) report(Westring::fromUtf8(std::strerror(error)), path);
    return error;
}

namespace {

int writeAndSync(int fd, const std::string& text) {
    if (int error = FileDescriptor::writeAll(fd, text.data(), text.size())) return error;
    return fsync(fd) == 0 ? 0 : errno;
}

} // namespace

// The new contents go to a file beside the old one, which is renamed over it
// only when completely written, so a crash or a full disk never loses the
// settings that were there.
int ConfigFile::writeFile(const Westring& path, const std::string& text) {
    // A new user has no settings directory yet.
    int error = ProgramFiles::ensureParentDirectory(path);
    if (error != 0) return error;
    Estring target = ProgramFiles::replacementTarget(path);
    // A name of its own (created with O_EXCL), so that two saves never
    // write into one file.
    Estring temporary =
        FileNameCodec::toBytes(temporaryName(FileNameCodec::toWide(target.c_str()))) + ".";
    // A save killed part-way left its temporary; this one clears it.
    const int slash = temporary.findLast('/');
    StaleTemporaries::remove(slash < 0 ? Estring(".") : temporary.left(slash),
                             Estring(temporary.c_str() + slash + 1));
    temporary += "XXXXXX";
    int fd = mkostemp(temporary.buffer(temporary.length()), O_CLOEXEC);
    if (fd < 0) return errno;
    StaleTemporaries::claim(fd);
    struct stat old;
    if (stat(target.c_str(), &old) == 0) fchmod(fd, old.st_mode & 07777);
    error = writeAndSync(fd, text);
    if (close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && rename(temporary.c_str(), target.c_str()) != 0) error = errno;
    if (error != 0) unlink(temporary.c_str());
    return error;
}

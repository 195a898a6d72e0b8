/*
 * Locates the rules file and builds a new CSyntaxDefinition from it for one file name. The
 * one-argument load uses the user's copy when it exists, else the shared copy, and shows include
 * errors in a message box. Both loads replace any earlier definition before reading. When no
 * section matches, the new definition is left empty and not in use.
 */
#include "syntax/CSyntaxHighlighter.h"

#include "dialogs/MessageBox.h"
#include "foundation/FileNameCodec.h"
#include "shell/ProgramFiles.h"

#include <cstring>
#include <sys/stat.h>

namespace {

bool exists(const Westring& path) {
    struct stat info;
    return ::stat(FileNameCodec::toBytes(path).c_str(), &info) == 0;
}

void showIncludeError(int error, const Westring& path) {
    messageBox(Westring::fromUtf8(std::strerror(error)), path);
}

} // namespace

Westring CSyntaxHighlighter::rulesPath() {
    const ProgramFiles& files = ProgramFiles::current();
    const Westring user = files.path(ProgramFiles::kSyntax, ProgramFiles::Copy::kUser);
    return exists(user) ? user : files.path(ProgramFiles::kSyntax, ProgramFiles::Copy::kShared);
}

bool CSyntaxHighlighter::load(const Westring& fileName, uint8_t defaultColour) {
    return load(rulesPath(), fileName, defaultColour, showIncludeError);
}

bool CSyntaxHighlighter::load(const Westring& rulesPath, const Westring& fileName,
                              uint8_t defaultColour, SyntaxFileReader::ErrorReporter reportError) {
    m_definition = std::make_unique<CSyntaxDefinition>(defaultColour);
    SyntaxFileReader reader(*m_definition, fileName, std::move(reportError));
    return reader.read(rulesPath);
}

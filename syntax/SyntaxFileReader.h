#pragma once

#include "foundation/Estring.h"
#include "foundation/Westring.h"
#include "syntax/CIniStack.h"

#include <cstdint>
#include <functional>

class CSyntaxDefinition;
class CSyntaxElement;
struct RuleLine;

// Reads a rules file ("syntax.ini") into a definition for one file name:
// the colour classes, and the rules of every section whose pattern matches
// the name, in file order, included files in place.
class SyntaxFileReader {
public:
    // Told about an included file that cannot be opened (errno value, path);
    // reading goes on without it.
    using ErrorReporter = std::function<void(int error, const Westring& path)>;

    SyntaxFileReader(CSyntaxDefinition& definition, const Westring& fileName,
                     ErrorReporter reportError);

    // Reads the rules file at path. A missing file reads as an empty one.
    // Returns whether a section matched.
    bool read(const Westring& path);
    // Rule lines (lines with a ":") of matching sections that were ignored:
    // unknown keywords and missing fields.
    int ignoredLines() const { return m_ignoredLines; }

private:
    enum class Section { None, ColourClasses, Active, Inactive };

    bool nextLine(Estring& line);
    void include(const Estring& name);
    void startSection(const Estring& line);
    void addColourClass(const Estring& line);
    void addRule(const Estring& line);
    CSyntaxElement* buildRule(const RuleLine& rule);
    CSyntaxElement* buildString(const RuleLine& rule, uint8_t colour);
    CSyntaxElement* buildBlock(const RuleLine& rule, uint8_t colour, bool named);
    CSyntaxElement* buildStateChange(const RuleLine& rule, uint8_t colour);

    CSyntaxDefinition& m_definition;
    Westring m_nameToMatch;
    ErrorReporter m_reportError;
    CIniStack m_files;
    Westring m_baseDirectory;
    Section m_section = Section::None;
    int m_ignoredLines = 0;
};

#pragma once

#include "foundation/Westring.h"
#include "syntax/CContextStack.h"
#include "syntax/CSyntaxDefinition.h"
#include "syntax/SyntaxFileReader.h"

#include <cstdint>
#include <memory>

// The colouring rules of one viewed or edited file: built from the rules
// file for the file's name, dropped when highlighting is switched off. The
// states it hands out point into its definition and must not outlive it.
class CSyntaxHighlighter {
public:
    // The rules for fileName from the rules file the program file locator
    // names: the user's copy when there is one, else the shared one. An
    // included file that cannot be opened is shown in a message box.
    // Returns whether any section matched.
    bool load(const Westring& fileName, uint8_t defaultColour);
    // The same from a given rules file, telling errors to reportError.
    bool load(const Westring& rulesPath, const Westring& fileName, uint8_t defaultColour,
              SyntaxFileReader::ErrorReporter reportError);
    bool inUse() const { return m_definition && m_definition->inUse(); }
    const CSyntaxDefinition* definition() const { return m_definition.get(); }
    // The state at the start of a file.
    CContextStack startState() const { return CContextStack(m_definition.get()); }

    // The rules file the program uses.
    static Westring rulesPath();

private:
    std::unique_ptr<CSyntaxDefinition> m_definition;
};

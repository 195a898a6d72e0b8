#pragma once

#include "foundation/Westring.h"
#include "syntax/CSyntaxHighlighter.h"
#include "viewer/LineColouring.h"

#include <memory>

// The viewer's and the editor's line colouring by the syntax rules: one
// colourer per shown file, holding the rules for its name. Its states are
// context stacks that point into those rules, so they live no longer than
// the colourer (the viewer and the editor drop states before the colourer).
class SyntaxColourer : public LineColourer {
public:
    // Makes the viewer and the editor colour files by the syntax rules.
    static void install();
    // The colourer for a file name, or null when no section of the rules
    // matches it.
    static std::unique_ptr<LineColourer> create(const Westring& fileName);

    std::unique_ptr<ColourState> startState() const override;
    void colourLine(const wchar_t* text, int length, ColourState& state,
                    uint8_t* attributes) const override;

private:
    CSyntaxHighlighter m_rules;
};

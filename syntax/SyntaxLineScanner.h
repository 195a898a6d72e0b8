#pragma once

#include "syntax/CContextStack.h"

#include <cstdint>

class CSyntaxDefinition;
class CSyntaxElement;

// Colours one line by the rules of a context stack's definition and moves
// the stack on to the state at the start of the next line. At each place,
// in this order: the end of the open region; the start of a region; a state
// change; a word (numbers and keywords); a single character (symbols, and an
// escape pair inside a string). At the line end, regions that end with their
// line are closed.
class SyntaxLineScanner {
public:
    // Fills attributes[0 .. length) for text[0 .. length). With no rules in
    // use every character gets `plain`.
    static void colourLine(CContextStack& stack, const wchar_t* text, int length,
                           uint8_t* attributes, uint8_t plain);

private:
    SyntaxLineScanner(CContextStack& stack, const wchar_t* text, int length, uint8_t* attributes);

    void run();
    bool closeRegion();
    bool openRegion();
    bool changeState();
    void colourWord();
    void colourSymbol();
    void closeAtLineEnd();

    uint8_t numberColour(uint8_t current) const;
    uint8_t wordColour(int end, uint8_t current) const;
    void fill(int count, uint8_t colour);

    CContextStack& m_stack;
    const CSyntaxDefinition& m_rules;
    const wchar_t* m_text;
    int m_length;
    uint8_t* m_attributes;
    int m_pos = 0;
};

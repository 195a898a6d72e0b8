#pragma once

#include "syntax/CSyntaxElement.h"

// The colour of words that start with a digit ("number"): since letters are
// word characters, 0x1F and 10UL are one number each.
class SyntaxNumber : public CSyntaxElement {
public:
    using CSyntaxElement::CSyntaxElement;
};

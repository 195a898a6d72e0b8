#pragma once

#include "foundation/Westring.h"

// Letter case of file names: l lower, u upper, m mixed, n none, applied
// separately to the name part and the extension (from the last "." on).
class NameCase {
public:
    static Westring convert(const Westring& name, char nameMode, char extensionMode);
    static Westring apply(const Westring& text, char mode);
    // Upper case at the start of each word, lower case elsewhere. A word
    // starts after anything but a letter, a digit or an apostrophe; after an
    // apostrophe that follows a capital, the letters after it start a word
    // only when there are more than one of them and they are not "ll", so
    // o'abc gives O'Abc and we'll stays We'll.
    static Westring mixed(const Westring& text);
};

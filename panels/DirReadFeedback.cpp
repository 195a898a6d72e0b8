/*
 * Builds a read's error text from strerror followed by the code in brackets; for example, code 13
 * gives the system text and then " (13)".
 */
#include "panels/DirReadFeedback.h"

#include <cstdio>
#include <cstring>

Westring readErrorText(int code) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, " (%d)", code);
    return Westring::fromUtf8(std::strerror(code)) + Westring::fromLatin1(suffix);
}

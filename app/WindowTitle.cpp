/*
 * Builds the window title texts from fixed prefixes and the build's version macro, and hands them
 * to the console's setTitle.
 */
#include "app/WindowTitle.h"

#include "console/CConsole.h"

#ifndef VARNEL_VERSION
// Without the macro from the build, the title reads "Varnel V0".
#define VARNEL_VERSION "0"
#endif

const char* WindowTitle::version() {
    return VARNEL_VERSION;
}

Westring WindowTitle::programTitle() {
    return Westring(L"Varnel V") + Westring::fromLatin1(version());
}

void WindowTitle::setProgram(CConsole& console) {
    console.setTitle(programTitle());
}

void WindowTitle::setText(CConsole& console, const Westring& text) {
    console.setTitle(Westring(L"Varnel: ") + text);
}

void WindowTitle::setEmpty(CConsole& console) {
    console.setTitle(Westring());
}

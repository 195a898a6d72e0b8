/*
 * Keeps one help text for the whole process in a function-local static, loads it from the located
 * help file and opens a help window on a topic.
 */
#include "shell/Help.h"

#include "dialogs/MessageBox.h"
#include "shell/HelpFile.h"
#include "shell/HelpWindow.h"
#include "shell/ProgramFiles.h"

HelpFile& Help::file() {
    static HelpFile help;
    return help;
}

int Help::loadHelp() {
    return loadHelp(ProgramFiles::current().path(ProgramFiles::kHelp));
}

int Help::loadHelp(const Westring& path) {
    return file().load(path);
}

void Help::showHelp(unsigned topic) {
    if (!file().loaded()) {
        messageBox(L"Help not loaded");
        return;
    }
    HelpWindow(file(), topic).run();
}

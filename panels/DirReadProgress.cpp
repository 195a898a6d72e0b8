/*
 * Draws a directory read's progress window on the indicator thread. The constructor starts the
 * base thread and the destructor stops it. Each update creates the window on its first call and
 * then redraws the spinner and the entry count.
 */
#include "panels/DirReadProgress.h"

#include "console/CConsole.h"
#include "console/ColourClasses.h"
#include "console/Win.h"
#include "panels/EntryFormat.h"
#include "panels/SizeFormat.h"
#include "shell/LocaleFormats.h"
#include "shell/Settings.h"

DirReadProgress::DirReadProgress(const volatile int* count, Timing timing)
    : ProgressIndicatorThread(timing), m_count(count) {
    start();
}

DirReadProgress::~DirReadProgress() {
    stop();
}

void DirReadProgress::update() {
    static const wchar_t spinner[] = L"-\\|/";
    uint8_t attribute = colours[ccMessages];
    if (!window()) {
        auto win = std::make_unique<Win>(-1, -2, 35, 6, attribute, attribute);
        win->writeText(4, 1, Westring(L"Reading directory:"), attribute);
        setWindow(std::move(win));
    }
    // The count is read once into a local, so the sign check and the formatting use the same
    // value; a negative count shows as 0.
    int count = *m_count;
    wchar_t separator = settings().ThousandSep ? localeFormats().thousandsSeparator() : 0;
    Westring number = SizeFormat::format(uint64_t(count < 0 ? 0 : count), 12, separator);
    CConsole& console = window()->console();
    // beginUpdate and endUpdate bracket both writes of this refresh.
    console.beginUpdate();
    // m_turn counts updates, and the modulo cycles it through the four spinner characters.
    window()->writeText(23, 1, Westring(Westring(L"") + spinner[m_turn++ % 4]), attribute);
    window()->writeText(4, 2, Westring(L"Files: ") + EntryFormat::padRight(number, 12), attribute);
    console.endUpdate();
}

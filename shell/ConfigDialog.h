#pragma once

#include "dialogs/Dialog.h"
#include "shell/Settings.h"

#include <cstdint>

// The Configuration dialog: viewer and editor commands, start-up
// directories and the other settings of the options menu, edited in place.
// Help (or F1) shows help topic 4 and leaves the dialog open.
//
// Returns 13 when accepted: the locale formats have then been read again,
// and the caller re-reads both panels when CodePage changed and redraws the
// screen. Returns 27 on Esc or Cancel, with every setting as it was before.
// Application thread; needs the current console.
int configurationDialog(Settings& settings = ::settings());

// The dialog itself: built (and drawn) by the constructor, run by execute().
// Pre: `settings` outlives the dialog.
class CConfigDialog : public Dialog {
public:
    explicit CConfigDialog(Settings& settings);
    // Runs until OK or Cancel; returns 13 or 27 as configurationDialog().
    int execute();

private:
    static constexpr int kSwitchCount = 5;
    void build();
    void commit();

    Settings& m_settings;
    Settings m_saved; // put back on Esc
    uint8_t m_switches[kSwitchCount];
    int m_timeMode;
};

// The Colours dialog over the console's colour classes: 0 when accepted, -1
// when cancelled (colours restored). The caller redraws the screen.
int coloursDialog();

// The help topic of the Configuration dialog.
constexpr unsigned kConfigurationHelpTopic = 4;

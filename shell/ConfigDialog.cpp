/*
 * Builds the Configuration dialog from three tables of rows that name Settings members through
 * member pointers, so a new row is one more table entry. String and integer fields edit the
 * Settings in place. Check boxes and radio buttons edit copies, m_switches and m_timeMode, which
 * commit writes back. A full copy of the Settings taken at construction puts everything back on
 * cancel. execute reruns the dialog after each Help, so edits survive showing help.
 */
#include "shell/ConfigDialog.h"

#include "console/CConsole.h"
#include "console/ColourClasses.h"
#include "console/KeyCodes.h"
#include "dialogs/ColourSetupDialog.h"
#include "dialogs/Dialog.h"
#include "shell/Help.h"
#include "shell/LocaleFormats.h"

namespace {

constexpr int kWidth = 76;
constexpr int kHeight = 19;
constexpr int kFieldX = 28;
constexpr int kFieldWidth = 20;
constexpr int kNumberX = 65;
constexpr int kNumberWidth = 3;
constexpr int kNoHistory = 13;
// The Help button ends the dialog with the F1 code, so both open the help.
constexpr uint32_t kHelpCode = kbF1;

struct TextRow {
    const char* label;
    int x;
    int y;
    // A member pointer: build binds the field to m_settings.*field, the string being edited
    // directly.
    Westring Settings::*field;
};

const TextRow kTextRows[] = {
    {"Viewer:", 20, 1, &Settings::Viewer},
    {"Alternate Viewer:", 10, 2, &Settings::Viewer2},
    {"Editor:", 20, 3, &Settings::Editor},
    {"Alternate Editor:", 10, 4, &Settings::Editor2},
    {"Left Startup Directory:", 4, 6, &Settings::Left},
    {"Right Startup Directory:", 3, 7, &Settings::Right},
    {"Separate Session Prefix:", 3, 9, &Settings::Background},
    {"Tree Data Directory:", 7, 10, &Settings::TreeDir},
    {"Case Filter File Systems:", 2, 11, &Settings::CaseFilter},
    {"Path Extension:", 12, 12, &Settings::PathAppend},
};

struct SwitchRow {
    const char* label;
    int y;
    bool Settings::*field;
};

const SwitchRow kSwitchRows[] = {
    {"Auto Save", 1, &Settings::AutoSave},
    {"Use X clipboard", 2, &Settings::PMClip},
    {"ESC Panel Switch", 3, &Settings::EscPanelSwitch},
    {"Size Count Pause", 4, &Settings::SizeCountPause},
    {"Auto refresh", 5, &Settings::AutoRefresh},
};

struct NumberRow {
    const char* label;
    int x;
    int y;
    int Settings::*field;
};

const NumberRow kNumberRows[] = {
    {"Lines", 59, 6, &Settings::Lines},
    {"Columns", 57, 7, &Settings::Columns},
    {"Scroll Delay", 52, 8, &Settings::ScrollDelay},
};

// Centred, three rows above the middle of the screen.
int dialogTop() {
    CConsole* console = CConsole::current();
    // Without a console the layout assumes 25 rows.
    int rows = console ? console->rows() : 25;
    // With 25 rows: (25-19)/2-3 = 0; with 50 rows: 31/2-3 = 12.
    int top = (rows - kHeight) / 2 - 3;
    return top < 0 ? 0 : top;
}

} // namespace

CConfigDialog::CConfigDialog(Settings& settings)
    : Dialog(-1, dialogTop(), kWidth, dialogTop() + kHeight - 1, colours[ccMessages]),
      m_settings(settings), m_saved(settings), m_timeMode(settings.TimeMode == 24 ? 24 : 12) {
    // Ties the byte array's size to the switch table, so a row added to one without the other
    // fails to compile.
    static_assert(kSwitchCount == sizeof kSwitchRows / sizeof kSwitchRows[0],
                  "one byte per check box");
    // The check boxes edit bytes; these hold the switches while the dialog runs.
    for (int i = 0; i < kSwitchCount; ++i)
        m_switches[i] = settings.*kSwitchRows[i].field ? 1 : 0;
    build();
}

void CConfigDialog::build() {
    writeCentred(-1, Westring(L" Configuration "));
    int group = 1;
    for (const TextRow& row : kTextRows) {
        addStaticText(row.x, row.y, row.label);
        addStringField(kFieldX, row.y, group, &(m_settings.*row.field), kFieldWidth, -1,
                       kNoHistory);
    }
    for (int i = 0; i < kSwitchCount; ++i)
        addCheckBox(51, kSwitchRows[i].y, group, &m_switches[i], kSwitchRows[i].label, true);
    for (const NumberRow& row : kNumberRows) {
        addStaticText(row.x, row.y, row.label);
        addIntegerField(kNumberX, row.y, group, &(m_settings.*row.field), kNumberWidth, false,
                        kNoHistory);
    }
    addStaticText(50, 10, "Time Mode");
    // The two buttons write 12 or 24 into m_timeMode; commit stores that value as TimeMode.
    addRadioButton(61, 10, group, &m_timeMode, 12, "12 HR");
    addRadioButton(61, 11, 0, &m_timeMode, 24, "24 HR");
    addPushButton(23, 16, group, 13, "_OK");
    addPushButton(31, 16, 0, 27, "Cancel");
    addPushButton(43, 16, 0, kHelpCode, "Help");
    // F1 anywhere ends run with the same code as the Help button.
    addExitKey(kHelpCode);
}

int CConfigDialog::execute() {
    int result;
    // The dialog is not rebuilt between runs, so the values being edited stay as the user left
    // them.
    while ((result = run()) == static_cast<int>(kHelpCode))
        Help::showHelp(kConfigurationHelpTopic);
    if (result != 13) {
        // Switches and time mode never reached the Settings, so restoring the copy undoes the
        // edits made in place.
        m_settings = m_saved;
        return 27;
    }
    commit();
    return 13;
}

// The switch bytes become bools again before the toolkit is updated, and the locale formats are
// read afterwards, so they see the new TimeMode.
void CConfigDialog::commit() {
    for (int i = 0; i < kSwitchCount; ++i)
        m_settings.*kSwitchRows[i].field = m_switches[i] != 0;
    m_settings.TimeMode = static_cast<int16_t>(m_timeMode);
    m_settings.applyToToolkit();
    localeFormats().refresh();
}

int configurationDialog(Settings& s) {
    return CConfigDialog(s).execute();
}

int coloursDialog() {
    return colourSetupDialog();
}

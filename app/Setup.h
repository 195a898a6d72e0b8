#pragma once

class MainLoop;
class TPanel;

// Saving the configuration from the running program (Shift-F9, "Save Setup",
// and at exit with "AutoSave"): the live panel state is copied into the
// settings first, since the configuration file knows only the settings.
class Setup {
public:
    // Copies sort, style, kind, filter and visibility of both panels into
    // the settings.
    static void storePanels(const TPanel* panels);
    // Writes the configuration file (creating the per-user directory when
    // needed). Returns 0 or an errno value (already shown to the user).
    static int save(const TPanel* panels, int screenLines);
};

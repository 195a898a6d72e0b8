#pragma once

#include "fileops/CFileCaseDialog.h"
#include "foundation/Westring.h"

#include <memory>

class TPanel;
class Dialog;
struct entry;

// Ctrl-C: changes the letter case of the names of the entry under the
// cursor or of the tagged entries, optionally through whole directories.
class CaseCommand {
public:
    static void run(TPanel& panel);

    // Renames `name` to `newName` inside `directory` unless the new name is
    // taken by another file. Returns 0 or errno (EEXIST for a taken name).
    static int renameInPlace(const Westring& directory, const Westring& name,
                             const Westring& newName);

private:
    enum Outcome { kGoOn, kStop };

    explicit CaseCommand(const CFileCaseDialog::Choices& choices);
    ~CaseCommand();
    void changeEntries(TPanel& panel, bool several);
    void ensureWindow();
    Outcome changeEntry(const Westring& directory, const Westring& name, bool isDirectory);
    Outcome changeInside(const Westring& directory);
    Outcome rename(const Westring& directory, const Westring& name, Westring& newName);
    void showDirectory(const Westring& directory);
    void showCount();

    char m_nameMode;
    char m_extensionMode;
    CFileCaseDialog::Choices m_choices;
    std::unique_ptr<Dialog> m_window;
    float m_fraction = 0;
    long m_count = 0;
};

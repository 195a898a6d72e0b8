#pragma once

#include "foundation/Westring.h"

#include <vector>

class TPanel;
struct entry;

// The copy and move commands (F5, Shift-F5, F6, Shift-F6): the dialog,
// the checks of the destination, the size count, the loop over the tagged
// entries (or the one under the cursor) and the panels afterwards.
class CopyCommand {
public:
    enum Flags : int {
        kMove = 1,
        // Propose the entry's own name as the destination (a copy or a new
        // name beside it).
        kRenameInPlace = 2,
    };

    // Runs the command on the source panel's entries towards the
    // destination panel. A non-null preset is taken as the typed destination
    // and the dialog is skipped. Returns 0 when it ran, 27 when it was
    // cancelled before anything was done.
    static int run(TPanel& source, TPanel& destination, int flags,
                   const Westring* preset = nullptr);

    // The destination proposed in the dialog.
    static Westring defaultDestination(const TPanel& source, const TPanel& destination, int flags);
    // True when the panel's file system is named in the "CaseFilter" setting.
    static bool caseFiltered(const TPanel& panel);

private:
    struct Plan;
    static bool askDestination(TPanel& source, const TPanel& destination, int flags, Plan& plan);
    static bool checkDestination(const TPanel& source, Plan& plan);
    static bool countSizes(const TPanel& source, Plan& plan);
    static void process(TPanel& source, Plan& plan);
    static void finish(TPanel& source, TPanel& destination, const Plan& plan);
};

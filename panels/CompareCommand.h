#pragma once

class TPanel;

// Ctrl-K: runs the compare dialog and, unless cancelled, tags the
// differences in both panels, then asks for both to be redrawn.
class CompareCommand {
public:
    static void compareDirectories(TPanel& active, TPanel& other);
};

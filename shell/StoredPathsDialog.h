#pragma once

#include "foundation/Westring.h"
#include "shell/Settings.h"

#include <functional>

// The Stored Paths dialog over the ten stored paths (d0 .. d9) of the
// settings: a digit goes to that path, Enter to the highlighted one, Insert
// stores `activeDirectory` in the highlighted entry, Delete empties it, Esc
// closes. Going expands "~/" and "$NAME" as the session environment sees
// them and calls `changeDirectory` (which returns 0 or an errno value);
// a failure says "Invalid directory" and the dialog stays open.
//
// Returns 13 when the directory was changed, 27 otherwise. Application
// thread; needs the current console.
int storedPathsDialog(Settings& settings, const Westring& activeDirectory,
                      const std::function<int(const Westring& path)>& changeDirectory);

// The list line of stored path `index` for a list `width` characters wide:
// "3 - /path" (shortened to fit) or "3 - Empty".
Westring storedPathLine(const Settings& settings, int index, int width);
// The dialog width for the current paths: the longest path, at least 16,
// rounded up to even, plus 6, at most 76.
int storedPathsDialogWidth(const Settings& settings);

#pragma once

#include <vector>

#include "foundation/Westring.h"

// The program's own clipboard, shared by the input fields of dialogs and the
// editor. It holds lines: copying a text splits it at line ends, and the text
// form joins the lines with '\n'.
//
// When the "use the desktop clipboard" switch is on, every copy is also
// offered to the desktop clipboard through the console, and every paste first
// refreshes the lines from it (a desktop clipboard without text leaves the
// program's own lines in place).
//
// Thread: the application thread only.
class Clipboard {
public:
    // The one clipboard of the program.
    static Clipboard& program();

    void setUseDesktop(bool on) { m_useDesktop = on; }
    bool useDesktop() const { return m_useDesktop; }

    // Replaces the contents with text, split at "\n" (a "\r" before it is
    // dropped).
    void copy(const Westring& text);
    // Adds text after the contents; its first line continues the last line.
    void append(const Westring& text);
    void setLines(std::vector<Westring> lines);
    void clear();

    // The contents after a refresh from the desktop when that is in use.
    const std::vector<Westring>& lines();
    Westring text();
    bool empty() const;

private:
    Westring joined() const;
    void offerToDesktop();
    void refreshFromDesktop();

    std::vector<Westring> m_lines;
    bool m_useDesktop = false;
};

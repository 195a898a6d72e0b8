#pragma once

class TPanel;

// The file commands as the main loop's key table calls them, each with the
// active panel and the other one. File-list panels outside archives only;
// the archive variants of copy, move and delete are handled elsewhere.
class FileCommands {
public:
    static void copy(TPanel& active, TPanel& other);          // F5
    static void copyBeside(TPanel& active, TPanel& other);    // Shift-F5
    static void move(TPanel& active, TPanel& other);          // F6
    static void rename(TPanel& active, TPanel& other);        // Shift-F6
    static void makeDirectory(TPanel& active, TPanel& other); // F7
    static void remove(TPanel& active, TPanel& other);        // F8
    static void removeNamed(TPanel& active, TPanel& other);   // Shift-F8
};

#pragma once

#include "app/ProgramArguments.h"
#include "panels/ConsoleDirReadFeedback.h"

#include <functional>
#include <memory>

class CConsole;
class MainLoop;
class TPanel;

// Gives a new console its window; returns 0 or an errno value, after saying
// what went wrong (the program then ends with status 1: without a window
// nobody could use it or end it). May change argc and argv (the GTK side
// removes its own options).
using ConsoleWindowFactory = std::function<int(CConsole& console, int& argc, char**& argv)>;

// The whole program: start-up, the main loop and shutdown, in that order.
// main() runs it with the GTK window; tests run it with a headless one.
int runProgram(int argc, char** argv, const ConsoleWindowFactory& attachWindow);

// The program's state from start-up to shutdown. Tests drive the steps one
// by one on a console they own: startUp(), then loop().runQueued() after
// queueing keys, then shutDown().
//
// Pre: the console outlives the application. Application thread only.
class Application {
public:
    explicit Application(CConsole& console);
    ~Application();

    // Start-up after the command line was parsed. Returns -1 when the main
    // loop is to run, else the exit code (viewer and editor modes).
    int startUp(const ProgramArguments& arguments);
    // Runs the main loop until the user quits.
    void run();
    // Saves, tidies the screen and writes the exit directory file.
    void shutDown();

    MainLoop& loop() { return *m_loop; }
    TPanel& panel(int side);
    // The directory the exit directory file names: the active panel's (for
    // a panel inside an archive, the directory holding the archive).
    Westring exitDirectory() const;

    // Steps of start-up that other steps repeat.
    static void setUpLocaleFormats(CConsole& console);
    void loadConfiguration();
    void fitScreen();

private:
    void setUpPanels();
    void openPanel(TPanel& panel, const Westring& start);
    void installCommands();

    CConsole& m_console;
    ProgramArguments m_arguments;
    std::unique_ptr<TPanel[]> m_panels;
    std::unique_ptr<MainLoop> m_loop;
    int m_activeSide = 0;
    bool m_panelsSetUp = false;
    // Directory reads show their progress window, errors and Break through
    // this from start-up to the end.
    ConsoleDirReadFeedback m_readFeedback;
};

/*
 * Owns the two panels and the main loop, and drives the program from start to end. runProgram
 * answers help and version, attaches a window, parses the arguments, then calls startUp, run and
 * shutDown on one Application. startUp sets up program files, locale, configuration, screen size,
 * help and syntax colouring. It then either returns from viewer-only or editor-only mode or builds
 * the panels, the main loop and its key table. The two panels point at each other through `other`,
 * and m_panelsSetUp records that they were opened, which shutDown depends on. The destructor
 * removes the global hooks that startUp installed.
 */
#include "app/Application.h"

#include "app/ArchiveCommandKeys.h"
#include "app/CommandLineCommands.h"
#include "app/DirectoryCommands.h"
#include "app/EditorCommands.h"
#include "app/ExitDirectoryFile.h"
#include "app/FileDetailCommands.h"
#include "app/LabelRow.h"
#include "app/MainLoop.h"
#include "app/PanelKeyCommands.h"
#include "app/PathNormaliser.h"
#include "app/ProgramCommands.h"
#include "app/FileCommandKeys.h"
#include "app/FindCommands.h"
#include "app/RunCommands.h"
#include "app/UserMenuCommands.h"
#include "app/SyntaxColourer.h"
#include "app/ViewerCommands.h"
#include "app/Setup.h"
#include "app/TreeCommands.h"
#include "app/WindowTitle.h"
#include "console/CConsole.h"
#include "console/CUserScreen.h"
#include "console/ColourClasses.h"
#include "console/Win.h"
#include "dialogs/DialogEvent.h"
#include "dialogs/MessageBox.h"
#include "panels/PanelGeometry.h"
#include "panels/PanelNavigation.h"
#include "panels/PanelReader.h"
#include "panels/PanelWindow.h"
#include "panels/TPanel.h"
#include "shell/ConfigFile.h"
#include "shell/Help.h"
#include "shell/History.h"
#include "shell/LocaleFormats.h"
#include "shell/ProgramFiles.h"
#include "shell/Settings.h"

#include <cstdio>

namespace {

// Handed to the console as its window icons at the start of startUp.
const char* const kIconFiles[] = {"/usr/share/icons/hicolor/16x16/apps/varnel.png",
                                  "/usr/share/icons/hicolor/scalable/apps/varnel.svg"};

} // namespace

Application::Application(CConsole& console) : m_console(console) {}

// Clears the global hooks that point into this object before its members are destroyed, so a later
// directory read or modifier change reaches no destroyed feedback object; the panels are closed
// only if they were allocated.
Application::~Application() {
    PanelReader::setDefaultFeedback(nullptr);
    DialogEvent::modifiersChanged = nullptr;
    // RunCommands was attached to this loop in installCommands, so it is detached before the loop
    // is destroyed.
    if (m_loop) RunCommands::detach();
    m_loop.reset();
    if (m_panels)
        for (int side = 0; side < 2; ++side)
            PanelWindow::close(m_panels[side]);
}

TPanel& Application::panel(int side) {
    return m_panels[side];
}

// Runs twice during startUp, before and after the configuration is loaded; a CodePage setting of 0
// gives code page 850.
void Application::setUpLocaleFormats(CConsole& console) {
    localeFormats().refresh();
    int codePage = settings().CodePage;
    console.setCodePage(codePage ? static_cast<uint32_t>(codePage) : 850);
}

// Problems found while loading are reported in a message box showing the message and its detail.
void Application::loadConfiguration() {
    ConfigFile file;
    file.setErrorReporter(
        [](const Westring& message, const Westring& detail) { messageBox(message, detail); });
    file.loadIntoConsole(ProgramFiles::current().path(ProgramFiles::kConfig), m_console);
}

// The panels need at least 80 x 25 cells.
void Application::fitScreen() {
    if (m_console.columns() < 80 || m_console.rows() < 25) m_console.resize(80, m_console.rows());
    // PanelGeometry lays out the panels for the console's final size and the FullScreen setting.
    PanelGeometry::set(m_console.columns(), m_console.rows(), settings().FullScreen);
}

// ProgramFiles gets its program path and ini file before loadConfiguration, which reads the
// configuration path from it.
int Application::startUp(const ProgramArguments& arguments) {
    m_arguments = arguments;
    std::vector<Estring> icons(std::begin(kIconFiles), std::end(kIconFiles));
    m_console.setIcons(icons);
    PanelReader::setDefaultFeedback(&m_readFeedback);
    // The key labels follow Shift, Ctrl and Alt while a dialog is open too.
    DialogEvent::modifiersChanged = [] {
        if (CConsole* console = CConsole::current()) LabelRow::follow(*console);
    };
    // Only panel 1's side is set here; each panel's `other` points at its neighbour, whose address
    // stays fixed inside the allocated array.
    m_panels.reset(new TPanel[2]);
    m_panels[1].side = 1;
    m_panels[0].other = &m_panels[1];
    m_panels[1].other = &m_panels[0];

    ProgramFiles& files = ProgramFiles::current();
    // Without a program path in the arguments, "vn" is used.
    files.setProgramPath(arguments.programPath.empty() ? Westring(L"vn") : arguments.programPath);
    files.setIniFile(arguments.iniFile);
    setUpLocaleFormats(m_console);
    loadConfiguration();
    fitScreen();
    Help::loadHelp();
    SyntaxColourer::install();
    setUpLocaleFormats(m_console);

    // Viewer and editor modes return their exit code here, so the history, panels and main loop
    // are never created, and shutDown then finds m_loop null and m_panelsSetUp false.
    if (!arguments.viewFile.empty()) return ViewerCommands::viewOnly(arguments.viewFile);
    if (!arguments.editFile.empty()) return EditorCommands::editOnly(arguments.editFile);
    History::current().startUp(files, settings().MaxHist);
    // Commands' output begins on a fresh line of the user screen, which the
    // panel windows cover (and save) from now on.
    CUserScreen::printText(m_console, "\n\n");
    setUpPanels();
    // A StartupSide of 'R' or 'r' starts on the right panel; any other value starts on the left.
    m_activeSide = settings().StartupSide == 'R' || settings().StartupSide == 'r' ? 1 : 0;
    m_loop = std::make_unique<MainLoop>(m_console, m_panels.get(), m_activeSide);
    installCommands();
    WindowTitle::setProgram(m_console);
    m_loop->refreshScreen();
    // Returning -1 tells runProgram to enter the main loop.
    return -1;
}

// ArchiveCommandKeys is installed after FileCommandKeys, as its header requires; its F5, F6 and F8
// handlers call the file commands themselves outside archives.
void Application::installCommands() {
    KeyTable& keys = m_loop->keys();
    PanelKeyCommands::install(keys);
    CommandLineCommands::install(keys);
    ProgramCommands::install(keys);
    DirectoryCommands::install(keys);
    RunCommands::install(keys);
    FileCommandKeys::install(keys);
    FileDetailCommands::install(keys);
    ViewerCommands::install(keys);
    ArchiveCommandKeys::install(keys);
    TreeCommands::install(keys);
    // RunCommands and EditorCommands also get the loop itself, besides their keys.
    RunCommands::attach(*m_loop);
    EditorCommands::install(keys);
    EditorCommands::attach(*m_loop);
    FindCommands::install(keys);
    UserMenuCommands::install(keys);
}

// Index 0 takes the Left settings and index 1 the Right ones; any panel type other than kTypeInfo
// gives a file list.
void Application::setUpPanels() {
    const Settings& s = settings();
    for (int side = 0; side < 2; ++side) {
        TPanel& panel = m_panels[side];
        panel.sortOrder = side == 0 ? s.LeftSort : s.RightSort;
        panel.style = side == 0 ? s.LeftStyle : s.RightStyle;
        panel.kind = (side == 0 ? s.LeftType : s.RightType) == Settings::kTypeInfo ? kPanelInfo
                                                                                   : kPanelFiles;
        panel.filter = side == 0 ? s.LeftFilter : s.RightFilter;
        panel.visible = side == 0 ? s.LeftShowing : s.RightShowing;
        // The shell has expanded the command line's directories; the
        // settings' ones may hold "~/" and "$NAME".
        const Westring& option = side == 0 ? m_arguments.leftDirectory : m_arguments.rightDirectory;
        Westring setting = side == 0 ? s.Left : s.Right;
        // A directory given on the command line takes precedence over the saved one.
        openPanel(panel, option.empty() ? DirectoryCommands::expand(setting) : option);
    }
    // Set only after both panels were opened; shutDown uses it to decide whether to take the exit
    // path, close the panels and write the exit file.
    m_panelsSetUp = true;
}

// The panel starts in the current directory and is read there directly when start is empty or
// changeDirectory returns non-zero.
void Application::openPanel(TPanel& panel, const Westring& start) {
    panel.path = PathNormaliser::currentDirectory();
    if (start.empty() || PanelNavigation::changeDirectory(panel, start) != 0)
        PanelReader::read(panel);
}

void Application::run() {
    if (m_loop) m_loop->run();
}

Westring Application::exitDirectory() const {
    // Once the loop exists, its active side is used because the user may have switched panels;
    // before that, the start-up side is used.
    const TPanel& panel = m_panels[m_loop ? m_loop->activeSide() : m_activeSide];
    if (panel.inArchive()) return panel.archive->hostDirectory();
    return panel.path;
}

void Application::shutDown() {
    // The exit path is taken first, because the loop below resets each panel's archive, which
    // exitDirectory uses for a panel inside an archive.
    Westring exitPath = m_panelsSetUp ? exitDirectory() : Westring();
    // Settings are saved only when a main loop was created and AutoSave is on.
    if (m_loop && settings().AutoSave) Setup::save(m_panels.get(), m_console.rows());
    if (m_panelsSetUp) {
        for (int side = 0; side < 2; ++side) {
            m_panels[side].archive.reset();
            PanelWindow::close(m_panels[side]);
        }
    }
    ArchiveCommandKeys::removeTemporaryFiles();
    if (m_loop) m_loop->clock().hide();
    int rows = m_console.rows();
    // Clears the bottom two rows in the command-line colour, then restores the normal cursor at
    // the start of the last row.
    m_console.fillArea(0, rows - 2, m_console.columns(), 2, colours[ccCommandLine]);
    m_console.setCursorSize(CConsole::kNormalCursor);
    WindowTitle::setEmpty(m_console);
    m_console.setCursor(0, rows - 1);
    // Written only when a file was asked for and the panels existed; otherwise exitPath is empty.
    if (!m_arguments.exitDirectoryFile.empty() && m_panelsSetUp)
        ExitDirectoryFile::write(m_arguments.exitDirectoryFile, exitPath);
}

int runProgram(int argc, char** argv, const ConsoleWindowFactory& attachWindow) {
    // --help and --version answer before any window exists, so they work
    // without a display. The rest is parsed after the window side has taken
    // its own options (such as --display) out of the list.
    switch (ProgramArguments::request(argc, argv)) {
    case ProgramArguments::kHelp:
        std::printf("%s\n%s\n", ProgramArguments::usageText(), ProgramArguments::helpText());
        return 0;
    case ProgramArguments::kVersion:
        std::printf("Varnel %s\n", VARNEL_VERSION);
        return 0;
    default:
        break;
    }

    // Made current before the window is attached, so CConsole::current() finds it; it is cleared
    // again on both the failure path and the normal path.
    std::unique_ptr<CConsole> console = std::make_unique<CConsole>();
    CConsole::setCurrent(console.get());
    if (attachWindow && attachWindow(*console, argc, argv) != 0) {
        CConsole::setCurrent(nullptr);
        return 1;
    }

    ProgramArguments arguments;
    ProgramArguments::Result parsed = arguments.parse(argc, argv, PathNormaliser::currentDirectory());
    int exitCode = 0;
    // kUsage and kNoFile print their text and end with status 1; any other result runs the
    // application.
    switch (parsed) {
    case ProgramArguments::kUsage:
        std::printf("%s\n", ProgramArguments::usageText());
        exitCode = 1;
        break;
    case ProgramArguments::kNoFile:
        std::printf("%s\n", ProgramArguments::noFileText());
        exitCode = 1;
        break;
    default: {
        Application application(*console);
        int result = application.startUp(arguments);
        // A negative result means the main loop should run, after which the status is 0; shutDown
        // runs in both cases.
        if (result < 0) {
            application.run();
            result = 0;
        }
        application.shutDown();
        exitCode = result;
        break;
    }
    }
    std::fflush(stdout);
    CConsole::setCurrent(nullptr);
    console.reset();
    return exitCode;
}

#pragma once

#include "foundation/Estring.h"
#include "foundation/Westring.h"
#include "shell/EnvironmentTable.h"
#include "shell/Settings.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// Console geometry that loading the configuration may change.
struct TScreenGeometry {
    int lines = 25;
    int columns = 80;
    int fontSize = 12;
    Estring fontFamily;

    bool sameAs(const TScreenGeometry& other) const {
        return lines == other.lines && columns == other.columns && fontSize == other.fontSize &&
               fontFamily.sameAs(other.fontFamily);
    }
};

// Loads and saves the configuration file "vn.ini": its 17 sections, the
// general options, the association and colour lists, the [Environment]
// table, the archiver definitions and the stored paths.
//
// Pre: the settings, the environment layer and the colour array passed in
// outlive this object. Application thread only.
class CConsole;

class ConfigFile {
public:
    // Receives what the user is told in an error box: a message and a second
    // line (empty when there is none). Loading carries on after each report.
    using ErrorReporter = std::function<void(const Westring& message, const Westring& detail)>;

    // The section numbers, in the order of the headers.
    enum Section {
        kFirstArchiver = 0,
        kAssociations = 10,
        kViewerAssociations,
        kEditorAssociations,
        kFileColours,
        kDirectoryColours,
        kEnvironment,
        kGeneralOptions,
        kSectionCount
    };

    ConfigFile(Settings& settings, EnvironmentTable& environment, uint8_t* colours);
    // The process-wide settings, configEnvironment() and the console colours;
    // errors are shown in error boxes (on standard error without a console).
    ConfigFile();

    void setErrorReporter(ErrorReporter reporter) { m_report = std::move(reporter); }

    // Full load: every default, then the whole file. `screen` holds the
    // current console geometry on entry and the wanted one on return (the
    // caller resizes or re-fonts the console when it differs). Returns 0, or
    // the errno of opening the file, in which case the defaults stay.
    int load(const Westring& path, TScreenGeometry& screen);
    // The full load at start-up: as load(), with the geometry read from the
    // console, which is resized or re-fonted when the file asks for another.
    int loadIntoConsole(const Westring& path, CConsole& console);
    // Reload after the file was edited by hand: the five lists and the
    // environment table are read again, general options keep their values.
    // A file that cannot be opened changes nothing.
    int loadPartial(const Westring& path);
    // Writes the file: first a partial load of the existing file (so sections
    // edited by hand survive), then everything into a new file beside it that
    // is renamed over the old one. `screenLines` is the console's current row
    // count. The caller first copies the live panels' visibility, style, type
    // and filter into the settings. Returns 0 or an errno value (already
    // reported).
    int save(const Westring& path, int screenLines);

    // Parses text as read from the file (lines end at LF; CR LF, NUL and the
    // 4095-byte line limit are handled as when reading the file).
    void parse(const char* text, size_t length, bool partial);
    // The text save() writes.
    std::string compose() const;
    // The stem of the new file written beside `path`: the last three
    // characters of its file name become "!!!" ("vn.ini" -> "vn.!!!"; a
    // shorter name gets "!!!" appended). Each save adds a unique ending.
    static Westring temporaryName(const Westring& path);
    static const char* sectionHeader(int section);

private:
    void clearLists();
    void parseLine(char* line, int lineNumber, bool partial);
    void parseArchiverKey(int type, const char* name, const char* value);
    void addAssociation(AssociationList& list, const char* pattern, const char* value);
    void parseGeneralOption(const char* name, const char* value, int lineNumber);
    void setEnvironment(const char* name, const char* text, int lineNumber);
    Estring environmentText(int index) const;
    void applyLimits(TScreenGeometry& screen);
    int writeFile(const Westring& path, const std::string& text);
    void report(const Westring& message, const Westring& detail);

    Settings& m_settings;
    EnvironmentTable& m_environment;
    uint8_t* m_colours;
    ErrorReporter m_report;
    int m_section = kGeneralOptions;
    // The [Environment] values as the file wrote them (name, text; the last
    // line for a name wins), so that a save keeps "PATH=$PATH:/opt/bin" a
    // reference instead of freezing today's expansion into the file.
    std::vector<std::pair<Estring, Estring>> m_environmentText;
};

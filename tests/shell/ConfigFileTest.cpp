/*
 * Tests ConfigFile, which reads a settings file of sections into a Settings object, an
 * EnvironmentTable and a colour array, and writes them back. load resets everything to defaults
 * and reads the whole file, passing each bad line to the error reporter with the file name and
 * line number. loadPartial rereads only the lists and the environment. compose builds the text
 * that save writes by way of a temporary file that then takes the target's place. The tests cover
 * value parsing, section headers, expansion, screen geometry, round trips, the saved layout, file
 * modes, links, and failed and killed saves.
 */
#include "shell/ConfigFile.h"

#include "console/ColourClasses.h"
#include "tests/support/KillAtRandom.h"
#include "tests/support/TempDir.h"

#include <csignal>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Turns a UTF-8 test path into the Westring that the ConfigFile calls take.
Westring wide(const std::string& path) {
    return Westring::fromUtf8(path.c_str());
}

// A private settings object, environment pair and colour array, so that each
// test starts from defaults and never touches the process-wide ones.
class ConfigFileTest : public ::testing::Test {
protected:
    // m_environment has m_process as its parent, so $HOME and ~ in loaded values resolve through
    // it. m_file is built from the members declared above it, so their order matters.
    ConfigFileTest() : m_environment(&m_process), m_file(m_settings, m_environment, m_colours) {
        std::memcpy(m_colours, defaultColours, sizeof m_colours);
        // Each report is stored as "message|detail", the form the tests compare against.
        m_file.setErrorReporter([this](const Westring& message, const Westring& detail) {
            m_reports.push_back(std::string(message.toUtf8().c_str()) + "|" +
                                detail.toUtf8().c_str());
        });
        m_process.set("HOME", "/home/u");
    }

    int load(const std::string& text) {
        std::string path = m_dir.write("vn.ini", text);
        // Every call writes vn.ini afresh in the temporary directory and then loads it, with
        // m_screen taking the geometry.
        return m_file.load(Westring::fromUtf8(path.c_str()), m_screen);
    }

    std::string path() const { return m_dir / "vn.ini"; }
    Westring widePath() const { return wide(path()); }

    test::TempDir m_dir;
    Settings m_settings;
    EnvironmentTable m_process;
    EnvironmentTable m_environment;
    uint8_t m_colours[ColourClassCount];
    ConfigFile m_file;
    TScreenGeometry m_screen;
    std::vector<std::string> m_reports;
};

TEST_F(ConfigFileTest, ValuesAreReadByType) {
    struct {
        const char* text;
        std::function<bool(const Settings&)> check;
    } cases[] = {
        {"[General Options]\nHidden=ON\n", [](const Settings& s) { return s.Hidden; }},
        {"[General Options]\nHidden=yes\n", [](const Settings& s) { return !s.Hidden; }},
        {"hidden = on\n", [](const Settings& s) { return s.Hidden; }},
        {"TimeMode=24\n", [](const Settings& s) { return s.TimeMode == 24; }},
        {"TimeMode=24h\n", [](const Settings& s) { return s.TimeMode == 12; }},
        {"LeftStyle=fancy\n",
         [](const Settings& s) { return s.LeftStyle == Settings::kStyleFull; }},
        {"RightStyle=BriefWide\n",
         [](const Settings& s) { return s.RightStyle == Settings::kStyleBriefWide; }},
        {"LeftSort=RSIZE\n", [](const Settings& s) { return s.LeftSort == 8; }},
        {"RightSort=random\n", [](const Settings& s) { return s.RightSort == 0; }},
        {"LeftType=INFO\nRightType=tree\n",
         [](const Settings& s) {
             return s.LeftType == Settings::kTypeInfo && s.RightType == Settings::kTypeFiles;
         }},
        {"MaxHist=abc\n", [](const Settings& s) { return s.MaxHist == 0; }},
        {"FontSize=  14pt  \n", [](const Settings& s) { return s.FontSize == 14; }},
        {"CmdChar=#x\nStartupSide=R\n",
         [](const Settings& s) { return s.CmdChar == '#' && s.StartupSide == 'R'; }},
        {"Viewer=  less -R  \r\n", [](const Settings& s) { return s.Viewer.sameAs(L"less -R"); }},
        {"TreeDir=/d\xc3\xa9j\xc3\xa0\n",
         [](const Settings& s) { return s.TreeDir.sameAs(L"/d\u00e9j\u00e0"); }},
        {"MouSpeed=0\nTabWidth=9\n",
         [](const Settings& s) { return s.MouSpeed == 8 && s.TabWidth == 8; }},
        {"MouSpeed=1001\nTabWidth=0\n",
         [](const Settings& s) { return s.MouSpeed == 8 && s.TabWidth == 8; }},
        {"MouSpeed=1000\nTabWidth=4\n",
         [](const Settings& s) { return s.MouSpeed == 1000 && s.TabWidth == 4; }},
        {"Hidden=on\0garbage\n", [](const Settings& s) { return s.Hidden; }},
        {"d3=/srv/data\nD9=~/x\n",
         [](const Settings& s) {
             return s.StoredPaths[3].sameAs(L"/srv/data") && s.StoredPaths[9].sameAs(L"~/x");
         }},
    };
    // All cases load into the same fixture, which works because a full load resets to defaults
    // first. The cases show that yes is not read as on, that option names match in any case, that
    // numbers take their leading digits (14pt gives 14), that MouSpeed and TabWidth fall back to 8
    // when out of range, and that unknown words map to one fixed value, such as random to 0 or
    // tree to files.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // strlen stops at the embedded NUL, so for the garbage case 9 is added to pass on the NUL,
        // "garbage" and the newline as well; the line must still read as Hidden=on.
        ASSERT_EQ(0, load(std::string(c.text, std::strlen(c.text) +
                                                  (std::strstr(c.text, "garbage") ? 9 : 0))));
        EXPECT_TRUE(c.check(m_settings));
        EXPECT_TRUE(m_reports.empty());
    }
}

TEST_F(ConfigFileTest, ShortColourListChangesOnlyTheFirstSlots) {
    m_colours[5] = 0x77; // a full load puts the defaults back first
    ASSERT_EQ(0, load("Colours=1 2 3\n"));
    EXPECT_EQ(1, m_colours[0]);
    EXPECT_EQ(2, m_colours[1]);
    EXPECT_EQ(3, m_colours[2]);
    // Slots past the three listed come from defaultColours and not from the 0x77 stored above.
    for (int i = 3; i < ColourClassCount; ++i)
        EXPECT_EQ(defaultColours[i], m_colours[i]) << i;
}

TEST_F(ConfigFileTest, SectionsAndHeaders) {
    // Headers match exactly, case included, and may have blanks around them. A bracketed line that
    // is not a known header stays in the current section. In an archiver section, lines that name
    // no field are dropped without a report, and so are lines with no separator. A pattern rule
    // under General Options goes to Associations.
    ASSERT_EQ(0, load("Hidden=on\n"
                      "[Viewer Associations]\n"
                      "*.txt: less\n"
                      "[associations]\n" // not a header: still viewer associations
                      "*.log: tail\n"
                      "[Archiver:CAB]\n" // unknown archiver: still viewer associations
                      "*.cab: cabview\n"
                      "  [Archiver:RAR]  \n"
                      "extract = rar e\n"
                      "Bogus=ignored\n"
                      "[General Options]\n"
                      "*.c: gcc\n"
                      "Clock=on\n"
                      "no separator here\n"
                      "\n"));
    EXPECT_TRUE(m_settings.Hidden);
    EXPECT_TRUE(m_settings.Clock);
    // The three rules are *.txt, *.log and *.cab, kept in file order.
    ASSERT_EQ(3u, m_settings.ViewerAssociations.size());
    EXPECT_TRUE(m_settings.ViewerAssociations[1].pattern.sameAs(L"*.log"));
    EXPECT_TRUE(m_settings.ViewerAssociations[2].value.sameAs(L"cabview"));
    EXPECT_TRUE(m_settings.Archivers[TArchiverDefinition::kRar].Extract.sameAs("rar e"));
    ASSERT_EQ(1u, m_settings.Associations.size());
    EXPECT_TRUE(m_settings.Associations[0].pattern.sameAs(L"*.c"));
    EXPECT_TRUE(m_settings.Associations[0].value.sameAs(L"gcc"));
    EXPECT_TRUE(m_reports.empty());
}

TEST_F(ConfigFileTest, RulesWhosePatternStartsWithASetSurviveLoadAndSave) {
    const char* const rules[] = {
        "[Associations]\r\n[Mm]akefile: make\r\n",
        "[Viewer Associations]\r\n[0-9]*.log: less\r\n",
        "[Colours]\r\n[Rr]eadme*: 14\r\n",
        "[Directory Colours]\r\n[Tt]mp: 8\r\n",
    };
    std::string text;
    for (const char* rule : rules)
        text += rule;
    // Each rule line starts with '[' but is not a known header, so it stays a rule of its section
    // instead of ending it.
    ASSERT_EQ(0, load(text + "[General Options]\r\nHidden=on\r\n"));
    ASSERT_EQ(1u, m_settings.Associations.size());
    EXPECT_TRUE(m_settings.Associations[0].pattern.sameAs(L"[Mm]akefile"));
    // Save must write each rule back byte for byte, CRLF line ends included, so that a reload
    // reads it the same way.
    ASSERT_EQ(0, m_file.save(widePath(), 25));
    const std::string saved = test::readFile(path());
    for (const char* rule : rules)
        EXPECT_NE(std::string::npos, saved.find(rule)) << rule << "\n" << saved;
    EXPECT_TRUE(m_reports.empty());
}

TEST_F(ConfigFileTest, UnknownOptionIsReportedWithItsLineNumber) {
    ASSERT_EQ(
        0, load("[General Options]\r\n\r\nFrobnicate=1\r\nManual=x\r\nUse132=on\r\nHidden=on\r\n"));
    ASSERT_EQ(1u, m_reports.size());
    EXPECT_EQ("Bad directive (Frobnicate) in vn.ini, line 3|", m_reports[0]);
    EXPECT_TRUE(m_settings.Hidden);
}

TEST_F(ConfigFileTest, LongLinesAreReadInPiecesThatCountAsLines) {
    std::string text = std::string(4095, ' ') + "Hidden=on\nX=1\n";
    ASSERT_EQ(0, load(text));
    EXPECT_TRUE(m_settings.Hidden);
    ASSERT_EQ(1u, m_reports.size());
    EXPECT_EQ("Bad directive (X) in vn.ini, line 3|", m_reports[0]);
}

TEST_F(ConfigFileTest, BadAssociationPatternIsReportedAndDropped) {
    ASSERT_EQ(0,
              load("[Associations]\n*.txt: less\n(*.c: gcc\n*.h : vi\n[Colours]\n%size>: red\n"));
    ASSERT_EQ(2u, m_settings.Associations.size());
    EXPECT_TRUE(m_settings.Associations[1].pattern.sameAs(L"*.h"));
    EXPECT_TRUE(m_settings.FileColours.empty());
    ASSERT_EQ(2u, m_reports.size());
    EXPECT_EQ("Syntax error in association|(*.c:gcc", m_reports[0]);
    EXPECT_EQ("Syntax error in association|%size>:red", m_reports[1]);
}

TEST_F(ConfigFileTest, EnvironmentValuesAreExpanded) {
    ASSERT_EQ(0, load("[Environment]\n"
                      "A=~/x\n"
                      "B=$A$y\n"
                      "C=$HOME/z $NOPE. ~/not\n"
                      "A=again\n"
                      "D=cost $ 5\n"));
    // There are four names, not five, because the second A replaces the first in place. Each line
    // sees the values as they stood when it was read, so B uses the first A.
    ASSERT_EQ(4, m_environment.count());
    EXPECT_STREQ("A", m_environment.name(0).c_str());
    EXPECT_STREQ("again", m_environment.value(0).c_str());
    EXPECT_STREQ("/home/u/xy", m_environment.find("B"));
    // ~ expands only at the start of the value, and $NOPE is unset, ends at the '.' and becomes
    // empty.
    EXPECT_STREQ("/home/u/z . ~/not", m_environment.find("C"));
    // A $ followed by a blank is kept as plain text.
    EXPECT_STREQ("cost $ 5", m_environment.find("D"));
}

TEST_F(ConfigFileTest, SaveKeepsEnvironmentReferencesToTheProcessEnvironment) {
    m_process.set("PATH", "/usr/bin");
    ASSERT_EQ(0, load("[Environment]\n"
                      "PATH=$PATH:/opt/bin\n"
                      "A=~/x\n"
                      "B=$A$y\n"
                      "C=1\n"
                      "C=$C:2\n"));
    EXPECT_STREQ("/usr/bin:/opt/bin", m_environment.find("PATH"));
    ASSERT_EQ(0, m_file.save(widePath(), 25));
    std::string text = test::readFile(path());
    // Texts that name only variables of the process stay references; the
    // others are written as the values they gave, which keeps their meaning.
    EXPECT_NE(std::string::npos, text.find("[Environment]\r\nPATH=$PATH:/opt/bin\r\nA=~/x\r\n"
                                           "B=/home/u/xy\r\nC=1:2\r\n\r\n"))
        << text;
    // PATH was saved as a reference, so a changed process value changes the reloaded one. B and C,
    // saved as values, no longer depend on A or on the earlier C.
    m_process.set("PATH", "/bin");
    ASSERT_EQ(0, m_file.load(widePath(), m_screen));
    EXPECT_STREQ("/bin:/opt/bin", m_environment.find("PATH"));
    EXPECT_STREQ("/home/u/xy", m_environment.find("B"));
    EXPECT_STREQ("1:2", m_environment.find("C"));
}

TEST_F(ConfigFileTest, MissingFileKeepsDefaultsSilently) {
    m_settings.Hidden = true;
    // A missing file returns ENOENT but still resets the settings to their defaults, as Hidden
    // turning false and the default Background and ZIP archiver show, and nothing is reported.
    EXPECT_EQ(ENOENT, m_file.load(wide(m_dir / "absent.ini"), m_screen));
    EXPECT_FALSE(m_settings.Hidden);
    EXPECT_TRUE(m_settings.Background.sameAs(L"gnome-terminal -x ! &"));
    EXPECT_TRUE(m_settings.Archivers[TArchiverDefinition::kZip].CompressDirSpec.sameAs("! !\\*"));
    EXPECT_TRUE(m_reports.empty());
}

TEST_F(ConfigFileTest, ScreenGeometryFollowsTheFile) {
    m_screen.lines = 40;
    m_screen.columns = 100;
    ASSERT_EQ(0, load("Columns=132\nFontSize=14\nFontFamily=Mono\n"));
    // Lines is not in the file, so the screen keeps its 40 lines. Lines=300 in the next load gives
    // 25.
    EXPECT_EQ(40, m_screen.lines);
    EXPECT_EQ(132, m_screen.columns);
    EXPECT_EQ(14, m_screen.fontSize);
    EXPECT_STREQ("Mono", m_screen.fontFamily.c_str());
    ASSERT_EQ(0, load("Lines=300\n"));
    EXPECT_EQ(25, m_screen.lines);
}

TEST_F(ConfigFileTest, PartialLoadKeepsGeneralOptions) {
    ASSERT_EQ(
        0, load("[Associations]\n*.a: one\n[Environment]\nOLD=1\n[General Options]\nHidden=on\n"));
    m_settings.Hidden = false;
    // The file is rewritten under the same name. The earlier full load set Hidden, and Hidden was
    // cleared just above to see whether loadPartial sets it again.
    m_dir.write("vn.ini",
                "[Associations]\n*.b: two\n[Environment]\nNEW=2\n[General Options]\nHidden=on\n"
                "Frobnicate=1\n*.c: three\n");
    // loadPartial replaces the association lists and the environment but reads no general option,
    // so Hidden stays false and Frobnicate is not reported. The *.c: three rule under General
    // Options still joins Associations.
    ASSERT_EQ(0, m_file.loadPartial(widePath()));
    EXPECT_FALSE(m_settings.Hidden);
    ASSERT_EQ(2u, m_settings.Associations.size());
    EXPECT_TRUE(m_settings.Associations[0].pattern.sameAs(L"*.b"));
    EXPECT_TRUE(m_settings.Associations[1].value.sameAs(L"three"));
    EXPECT_EQ(nullptr, m_environment.find("OLD"));
    EXPECT_STREQ("2", m_environment.find("NEW"));
    EXPECT_TRUE(m_reports.empty());
}

TEST_F(ConfigFileTest, PartialLoadOfMissingFileKeepsTheLists) {
    m_settings.Associations.push_back({L"*.a", L"one"});
    m_environment.set("X", "1");
    // A missing file changes nothing here, unlike the full load, which resets to defaults.
    EXPECT_EQ(ENOENT, m_file.loadPartial(wide(m_dir / "absent.ini")));
    EXPECT_EQ(1u, m_settings.Associations.size());
    EXPECT_STREQ("1", m_environment.find("X"));
}

// Every option away from its default, every list, the environment, an
// archiver and stored paths.
void changeEverything(Settings& s, EnvironmentTable& env, uint8_t* colours) {
    s.AutoIndent = s.AutoSave = s.CaseModRecurse = s.Clock = s.CMPContents = true;
    s.CtrlRDriveChng = s.DisableInvert = s.EscPanelSwitch = s.FFCase = s.FFWholeWord = true;
    s.FFMultiDrive = s.Hidden = s.NumLock = s.OverStrike = s.RetainCount = true;
    s.SizeCountPause = s.TagDirs = s.ThousandSep = s.WaitDOS = true;
    s.BriefWordRight = s.CaseModDirs = s.CaseModFiles = s.CMPUnmatched = s.ConsoleScrollback =
        false;
    s.ExpandedTrees = s.FFRootSearch = s.FFRecurse = s.FullScreen = s.KeepExtVisible = false;
    s.LeftShowing = s.RightShowing = s.PathPrompt = s.PMClip = s.Shadows = s.StickyAlt = false;
    s.ViewerWrap = false;
    s.Background = L"xterm -e ! &";
    s.CaseFilter = L"vfat ntfs";
    s.CaseMod = "uu";
    s.CmdChar = '@';
    s.CMPMask = L"*.c";
    s.CMPSize = 2;
    s.CMPTime = 0;
    s.CodePage = 437;
    s.Confirmations = 5;
    s.Editor = L"vim";
    s.Editor2 = L"nano";
    s.FFDriveList = "abc";
    s.FontFamily = "Liberation Mono";
    s.FontSize = 15;
    s.IndentWidth = 4;
    s.Left = L"/l\u00e9ft";
    s.Right = L"/right";
    s.LeftFilter = L"*.c | *.h";
    s.RightFilter = L"!*.o";
    s.LeftSort = 7;
    s.RightSort = Settings::kSortUnsorted;
    s.LeftStyle = Settings::kStyleUnix;
    s.RightStyle = Settings::kStyleTree;
    s.LeftType = Settings::kTypeInfo;
    s.Lines = 0;
    s.Columns = 120;
    s.MaxHist = 50;
    s.MouSpeed = 3;
    s.PathAppend = L"/opt/bin";
    s.Saver = 9;
    s.ScrollDelay = 20;
    s.StartupSide = 'R';
    s.TabWidth = 4;
    s.TimeMode = 24;
    s.TranslateCP = "cp437";
    s.TreeDir = L"/var/tree";
    s.Viewer = L"less";
    s.Viewer2 = L"more";
    // i * 13 is taken modulo 256 by the cast, which spreads the slots over many different values.
    for (int i = 0; i < ColourClassCount; ++i)
        colours[i] = static_cast<uint8_t>(i * 13);
    s.Associations = {{L"*.txt", L"gedit !"}, {L"*.pdf | *.ps", L"evince !"}};
    s.ViewerAssociations = {{L"*.md", L"glow"}};
    s.EditorAssociations = {{L"%size<1k", L"vi"}};
    s.FileColours = {{L"*.o", L"bright red"}};
    s.DirectoryColours = {{L".*", L"cyan on blue"}};
    env.set("EDITOR", "vim");
    env.set("PAGER", "less -R");
    s.Archivers[TArchiverDefinition::kSevenZip].Extract = "7za x -y";
    s.Archivers[TArchiverDefinition::kGzip].Delete = "true";
    s.StoredPaths[0] = L"/zero";
    s.StoredPaths[7] = L"/seven";
}

TEST_F(ConfigFileTest, SaveAndLoadKeepEverything) {
    changeEverything(m_settings, m_environment, m_colours);
    // compose gives the exact text that save writes, so the file can be compared with it byte for
    // byte.
    std::string before = m_file.compose();
    ASSERT_EQ(0, m_file.save(widePath(), 25));
    EXPECT_EQ(before, test::readFile(path()));

    Settings loaded;
    EnvironmentTable environment(&m_process);
    uint8_t colours[ColourClassCount];
    // A second ConfigFile on fresh objects shows that the file alone carries every value; its
    // colour array starts unset and is filled by the load.
    ConfigFile other(loaded, environment, colours);
    TScreenGeometry screen;
    ASSERT_EQ(0, other.load(widePath(), screen));
    EXPECT_EQ(before, other.compose());
    EXPECT_TRUE(loaded.Left.sameAs(L"/l\u00e9ft"));
    EXPECT_EQ(Settings::kStyleTree, loaded.RightStyle);
    EXPECT_EQ(2u, loaded.Associations.size());
    EXPECT_STREQ("less -R", environment.find("PAGER"));
    EXPECT_TRUE(loaded.StoredPaths[7].sameAs(L"/seven"));
    // Only stored paths that were set come back, so slot 5 stays empty.
    EXPECT_TRUE(loaded.StoredPaths[5].empty());
    EXPECT_EQ(0, std::memcmp(m_colours, colours, sizeof colours));
    EXPECT_TRUE(m_reports.empty());
}

TEST_F(ConfigFileTest, EverySortOrderSavesAndLoadsBack) {
    // Order 9, unsorted and reversed, is saved as plain unsorted.
    for (int order = 0; order <= 9; ++order) {
        SCOPED_TRACE(order);
        m_settings.LeftSort = order;
        ASSERT_EQ(0, m_file.save(widePath(), 25));
        // -1 is no valid order, so finding it after the load would show that the load did not set
        // the field.
        m_settings.LeftSort = -1;
        ASSERT_EQ(0, m_file.load(widePath(), m_screen));
        EXPECT_EQ(m_settings.LeftSort, order == 9 ? int(Settings::kSortUnsorted) : order);
    }
}

TEST_F(ConfigFileTest, SavedFileLayout) {
    m_settings.Associations = {{L"*.txt", L"gedit"}};
    m_settings.StoredPaths[2] = L"/two";
    ASSERT_EQ(0, m_file.save(widePath(), 25));
    std::string text = test::readFile(path());
    // The list sections come first in a fixed order, each ended by a blank line even when empty,
    // and the archivers follow with their default commands.
    EXPECT_EQ(0u,
              text.find("[Associations]\r\n*.txt: gedit\r\n\r\n[Viewer Associations]\r\n\r\n"
                        "[Editor Associations]\r\n\r\n[Colours]\r\n\r\n[Directory Colours]\r\n\r\n"
                        "[Environment]\r\n\r\n[Archiver:ZIP]\r\nCompress=zip -r\r\n"
                        "CompressListfileSwitch=-@ < \r\nExtract=unzip --z\r\n"
                        "ExtractListfileSwitch=\r\nDelete=zip -d\r\nCompressDirSpec=! !\\*\r\n"
                        "ExtractDirSpec=!\\*\r\n\r\n[Archiver:RAR]\r\n"));
    size_t general = text.find("[General Options]\r\nAutoIndent=off\r\nAutoSave=off\r\n");
    ASSERT_NE(std::string::npos, general);
    // General Options come after the last archiver section.
    EXPECT_LT(text.find("[Archiver:BZIP2]"), general);
    // The Colours line ends in a blank and is followed by an empty line and then the stored paths;
    // only the path that was set is written, and it ends the file.
    EXPECT_NE(std::string::npos,
              text.find("\r\nColours=27 48 30 62 26 32 7 112 79 48 3 63 48 15 14 7 27 48 \r\n\r\n"
                        "d2=/two\r\n"));
    EXPECT_EQ(text.size() - std::strlen("d2=/two\r\n"), text.rfind("d2=/two\r\n"));
    // These options are accepted on load but never written.
    EXPECT_EQ(std::string::npos, text.find("Manual"));
    EXPECT_EQ(std::string::npos, text.find("Use132"));
    EXPECT_NE(std::string::npos,
              text.find("\r\nLeftSort=name\r\nRightSort=name\r\nLeftStyle=full\r\n"));
    EXPECT_NE(std::string::npos, text.find("\r\nTimeMode=12\r\n"));
    EXPECT_NE(std::string::npos, text.find("\r\nLeftType=files\r\n"));
}

TEST_F(ConfigFileTest, SaveKeepsSectionsEditedByHand) {
    m_dir.write("vn.ini",
                "[Viewer Associations]\n*.log: tail -f\n[Archiver:ZIP]\nExtract=unzip -o\n"
                "[General Options]\nHidden=on\n");
    m_settings.Clock = true;
    ASSERT_EQ(0, m_file.save(widePath(), 25));
    std::string text = test::readFile(path());
    // Save keeps the list and archiver sections already in the file, even though this ConfigFile
    // never loaded them.
    EXPECT_NE(std::string::npos, text.find("[Viewer Associations]\r\n*.log: tail -f\r\n"));
    EXPECT_NE(std::string::npos, text.find("Extract=unzip -o\r\n"));
    // General options are the ones in memory, not the file's.
    EXPECT_NE(std::string::npos, text.find("\r\nHidden=off\r\n"));
    EXPECT_NE(std::string::npos, text.find("\r\nClock=on\r\n"));
}

TEST_F(ConfigFileTest, SaveRecordsTheNewLineCountWhenLinesIsSet) {
    m_settings.Lines = 30;
    // A nonzero Lines is replaced by the count passed to save, both in the settings and in the
    // file.
    ASSERT_EQ(0, m_file.save(widePath(), 45));
    EXPECT_EQ(45, m_settings.Lines);
    EXPECT_NE(std::string::npos, test::readFile(path()).find("\r\nLines=45\r\n"));
    m_settings.Lines = 0;
    ASSERT_EQ(0, m_file.save(widePath(), 50));
    EXPECT_NE(std::string::npos, test::readFile(path()).find("\r\nLines=0\r\n"));
}

TEST_F(ConfigFileTest, SaveReplacesTheFileAndLeavesNoTemporary) {
    m_dir.write("vn.ini", "Hidden=on\n");
    chmod(path().c_str(), 0640);
    // The file is replaced by way of vn.!!!, which must be gone afterwards, and the mode set by
    // chmod above must carry over to the new file.
    ASSERT_EQ(0, m_file.save(widePath(), 25));
    EXPECT_FALSE(test::fileExists(m_dir / "vn.!!!"));
    EXPECT_NE(std::string::npos, test::readFile(path()).find("Hidden=off"));
    struct stat st;
    ASSERT_EQ(0, stat(path().c_str(), &st));
    EXPECT_EQ(0640u, st.st_mode & 07777);
}

TEST_F(ConfigFileTest, SaveKeepsALinkedFileALink) {
    std::string real = m_dir.write("dotfiles.ini", "Hidden=on\n");
    ASSERT_EQ(0, symlink(real.c_str(), path().c_str()));
    m_settings.Clock = true;
    // Save writes through the link, so the link stays a link, the linked file gets the new text,
    // and the temporary named after the target is gone.
    ASSERT_EQ(0, m_file.save(widePath(), 25));
    struct stat st;
    ASSERT_EQ(0, lstat(path().c_str(), &st));
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_NE(std::string::npos, test::readFile(real).find("\r\nClock=on\r\n"));
    EXPECT_FALSE(test::fileExists(m_dir / "dotfiles.!!!"));
}

TEST_F(ConfigFileTest, FailedSaveLeavesTheOldFile) {
    m_dir.write("vn.ini", "Hidden=on\n");
    // The new file cannot be written past 16 bytes, even by root.
    struct rlimit limit;
    getrlimit(RLIMIT_FSIZE, &limit);
    struct rlimit small = {16, limit.rlim_max}; // the soft limit only, so it can be restored
    // Ignored so that a write past the limit fails with EFBIG instead of the signal ending the
    // test process.
    signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    const int result = m_file.save(widePath(), 25);
    // The old limit is restored at once so that the checks below and later tests can write freely.
    setrlimit(RLIMIT_FSIZE, &limit);
    signal(SIGXFSZ, SIG_DFL);
    EXPECT_EQ(EFBIG, result);
    // Neither a temporary nor a partly written file is left behind, and the old text is unchanged.
    EXPECT_EQ(std::vector<std::string>{"vn.ini"}, test::namesIn(m_dir.path()));
    EXPECT_EQ("Hidden=on\n", test::readFile(path()));
    ASSERT_EQ(1u, m_reports.size());
    // The detail of the report names the file that could not be saved.
    EXPECT_NE(std::string::npos, m_reports[0].find("|" + path()));
}

TEST_F(ConfigFileTest, SaveCreatesAPrivateSettingsDirectory) {
    std::string file = m_dir / ".vnl/vn.ini";
    // Save creates the missing .vnl directory, with access for its owner only.
    ASSERT_EQ(0, m_file.save(wide(file), 25));
    struct stat st;
    ASSERT_EQ(0, stat((m_dir / ".vnl").c_str(), &st));
    EXPECT_EQ(0700u, st.st_mode & 07777);
    EXPECT_TRUE(test::fileExists(file));
}

TEST(ConfigFileName, TemporaryNameReplacesTheLastThreeCharacters) {
    EXPECT_TRUE(ConfigFile::temporaryName(L"/h/.vnl/vn.ini").sameAs(L"/h/.vnl/vn.!!!"));
    EXPECT_TRUE(ConfigFile::temporaryName(L"a.cfg").sameAs(L"a.!!!"));
    // Always in the same directory, however short the name.
    EXPECT_TRUE(ConfigFile::temporaryName(L"/home/u/abc").sameAs(L"/home/u/!!!"));
    // A name of fewer than three characters gets !!! appended, so the temporary never reaches into
    // the directory part.
    EXPECT_TRUE(ConfigFile::temporaryName(L"/home/u/cf").sameAs(L"/home/u/cf!!!"));
    EXPECT_TRUE(ConfigFile::temporaryName(L"x").sameAs(L"x!!!"));
}

// "A=$A:$A" doubles the value with every line. A value that refers to this
// section is saved in full, so it must fit in one line of the file: the load
// reports each line that passes that and keeps the value before it.
TEST_F(ConfigFileTest, EnvironmentValueThatGrowsPastTheLimitIsReported) {
    std::string text = "[Environment]\nA=aaaaaaaaaa\n";
    for (int i = 0; i < 26; ++i)
        text += "A=$A:$A\n";
    ASSERT_EQ(0, load(text));
    // Line 2 + k holds 11 * 2^k - 1 bytes: line 10 still fits, line 11 does not.
    ASSERT_EQ(18u, m_reports.size()); // lines 11 to 28
    EXPECT_EQ("Environment value too long (A) in vn.ini, line 11|", m_reports[0]);
    ASSERT_NE(nullptr, m_environment.find("A"));
    EXPECT_LE(std::strlen(m_environment.find("A")), size_t{EnvironmentTable::kValueLimit});
    EXPECT_EQ(size_t{11 * 256 - 1}, std::strlen(m_environment.find("A")));
}

// A name follows an archiver's switch directly, so its blanks count:
// "-@ < " must read back as it was saved.
TEST_F(ConfigFileTest, ArchiverSwitchesKeepTheirTrailingBlanks) {
    // An empty file gives the default archivers, and the composed text is then loaded back to show
    // that it reads the same.
    ASSERT_EQ(0, load(""));
    const std::string saved = m_file.compose();
    EXPECT_NE(std::string::npos, saved.find("CompressListfileSwitch=-@ < \r\n"));
    ASSERT_EQ(0, load(saved));
    EXPECT_EQ(saved, m_file.compose());
}

} // namespace

namespace {

// A settings save killed at any moment leaves either the old or the new file
// whole, and the next save clears the temporary it may have left.
TEST_F(ConfigFileTest, KilledSavesLeaveAWholeFileAndNoTemporary) {
    // Two saves that differ only in Hidden give the two whole files a killed save may leave
    // behind.
    std::string versions[2];
    for (int v = 0; v < 2; ++v) {
        m_settings.Hidden = v == 1;
        ASSERT_EQ(0, m_file.save(widePath(), 25));
        versions[v] = test::readFile(path());
    }
    ASSERT_NE(versions[0], versions[1]);
    int leftBehind = 0;
    for (unsigned seed = 1; seed <= 100; ++seed) {
        // Runs saves under test::killAtRandom for this seed, with Hidden switching by round; the
        // result of each save is ignored.
        ASSERT_TRUE(test::killAtRandom(seed, 3000, [&](int round) {
            m_settings.Hidden = round % 2 == 1;
            m_file.save(widePath(), 25);
        }));
        const std::string now = test::readFile(path());
        // The file must always be one whole version, never a mix of the two or a cut-off file.
        ASSERT_TRUE(now == versions[0] || now == versions[1]) << "seed " << seed;
        // A temporary may survive a kill, so such runs are counted instead of failed.
        if (!test::leftovers(m_dir.path(), "vn.ini").empty()) ++leftBehind;
        // The next save must succeed and remove any temporary the kill left.
        ASSERT_EQ(0, m_file.save(widePath(), 25));
        ASSERT_EQ(test::leftovers(m_dir.path(), "vn.ini"), "") << "seed " << seed;
    }
    // Records how many runs left a temporary, as a property of the test.
    RecordProperty("runs_that_left_a_temporary", leftBehind);
}

} // namespace

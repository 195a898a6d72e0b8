/*
 * Reads a rules file line by line through m_files, where included files are pushed as their lines
 * appear, and routes each line by the current section. Lines of the colour-class section define
 * colour classes. Lines of a section whose pattern matches the file name become rule elements in
 * the definition's lists. Other lines are skipped. Each rule line is split by RuleLine, built by
 * keyword into a word, symbol, number, region or state-change element, and then given its context
 * list; read drives the whole pass and calls the definition's finish at the end.
 */
#include "syntax/SyntaxFileReader.h"

#include "foundation/FileNameCodec.h"
#include "foundation/Wildcard.h"
#include "syntax/CSyntaxBlock.h"
#include "syntax/CSyntaxDefinition.h"
#include "syntax/CSyntaxLineComment.h"
#include "syntax/CSyntaxLiteralString.h"
#include "syntax/RuleLine.h"

#include <cerrno>
#include <strings.h>

namespace {

Westring nameOf(const Westring& path) {
    // With the last slash at index k the name starts at k + 1, so "/src/b.c" gives "b.c".
    return path.substr(path.findLast(L'/') + 1);
}

// Takes the first field off text: the characters up to its first ":" (with
// `escapes`, a backslash takes the next character as it is) go to field and
// the rest after the ":" stays in text. False when text has no ":"; all of
// it is then the field and text is left empty.
bool takeField(Westring& text, Westring& field, bool escapes = false) {
    field.clear();
    for (int i = 0; i < text.length(); ++i) {
        if (escapes && text[i] == L'\\' && i + 1 < text.length()) {
            field += text[++i];
        } else if (text[i] == L':') {
            // For "a:b:c" the field becomes "a" and text keeps "b:c".
            text = text.substr(i + 1);
            return true;
        } else {
            field += text[i];
        }
    }
    text.clear();
    return false;
}

} // namespace

// Only the last path component is kept, and section patterns are matched against it.
SyntaxFileReader::SyntaxFileReader(CSyntaxDefinition& definition, const Westring& fileName,
                                   ErrorReporter reportError)
    : m_definition(definition), m_nameToMatch(nameOf(fileName)),
      m_reportError(std::move(reportError)) {}

bool SyntaxFileReader::read(const Westring& path) {
    // When push reports an error, read returns false at once without calling finish.
    if (m_files.push(path) != 0) return false;
    // The top file's directory, up to and including its last slash. It stays unchanged while
    // included files are read.
    m_baseDirectory = path.left(path.findLast(L'/') + 1);
    Estring line;
    while (nextLine(line)) {
        // "!include " is nine characters, so substr(9) is the file name.
        if (line.startsWith("!include ")) {
            include(RuleLine::trimmed(line.substr(9)));
        } else if (line.startsWith("[")) {
            startSection(line);
        } else if (m_section == Section::ColourClasses) {
            // Lines before the first header, and lines of sections that did not match, fall
            // through every branch and are dropped.
            addColourClass(line);
        } else if (m_section == Section::Active) {
            addRule(line);
        }
    }
    // finish is called once, after nextLine reports no more lines.
    m_definition.finish();
    return m_definition.inUse();
}

bool SyntaxFileReader::nextLine(Estring& line) {
    if (!m_files.readLine(line)) return false;
    // Trimming first lets a backslash followed by trailing spaces still join lines; each
    // continuation is trimmed too, so indentation is removed.
    line = RuleLine::trimmed(line);
    // A line ending in a backslash goes on in the next one.
    Estring more;
    while (line.endsWith("\\")) {
        line.truncate(line.length() - 1);
        // If input ends after a backslash, the line is returned without it.
        if (!m_files.readLine(more)) break;
        line += RuleLine::trimmed(more);
    }
    return true;
}

void SyntaxFileReader::include(const Estring& name) {
    Westring path = FileNameCodec::toWide(name);
    if (!path.startsWith(L"/")) path = m_baseDirectory + path;
    // Open errors go only to the reporter, when one is set; reading goes on with the current file.
    if (const int error = m_files.push(path))
        if (m_reportError) m_reportError(error, path);
}

void SyntaxFileReader::startSection(const Estring& line) {
    // Any header ends the previous section. A header that does not end in "]" gives None, and one
    // with no matching pattern gives Inactive.
    m_section = Section::Inactive;
    if (!line.endsWith("]")) {
        m_section = Section::None;
        return;
    }
    // For "[ C : *.c ]" the brackets are cut off and trimming leaves "C : *.c".
    const Westring header = Westring::fromUtf8(line.substr(1, line.length() - 2)).trimmed();
    if (header == L"Colour Classes") {
        m_section = Section::ColourClasses;
        return;
    }
    const int colon = header.find(L':');
    if (colon < 0) return;
    // Only the text after the first colon is the file-name pattern, so "C : *.c" matches "b.c"; a
    // header without a colon matches nothing.
    const Westring pattern = header.substr(colon + 1).trimmed();
    if (!Wildcard::match(pattern, m_nameToMatch)) return;
    m_section = Section::Active;
    m_definition.setMatched();
}

void SyntaxFileReader::addColourClass(const Estring& line) {
    // Colour class lines are name:value with both parts trimmed; a line without a colon defines
    // nothing.
    const int colon = line.find(':');
    if (colon < 0) return;
    m_definition.colourClasses().define(RuleLine::trimmed(line.left(colon)),
                                        RuleLine::trimmed(line.substr(colon + 1)));
}

void SyntaxFileReader::addRule(const Estring& line) {
    RuleLine rule;
    // A line without ":" is no rule: such lines serve as comments.
    if (!rule.parse(line)) return;
    CSyntaxElement* element = buildRule(rule);
    if (!element) {
        // wordchars and escape change settings and build no element, so they do not count as
        // ignored lines.
        const bool setting = !strcasecmp(rule.keyword.c_str(), "wordchars") ||
                             !strcasecmp(rule.keyword.c_str(), "escape");
        if (!setting) ++m_ignoredLines;
        return;
    }
    // The context list applies only to a built element; an element without a list keeps its
    // context set unparsed.
    if (rule.hasContexts) element->contexts().parse(rule.contexts);
}

CSyntaxElement* SyntaxFileReader::buildRule(const RuleLine& rule) {
    const char* keyword = rule.keyword.c_str();
    const uint8_t colour = m_definition.colourOf(rule.colourField);
    const bool ignoreCase = rule.hasOption('i');
    // For these two settings the line has a single colon, so the text sits in the colour field, as
    // in "escape:\".
    if (!strcasecmp(keyword, "wordchars")) {
        m_definition.addWordCharacters(Westring::fromUtf8(rule.colourField));
    } else if (!strcasecmp(keyword, "escape")) {
        // Only the first character of the colour field becomes the escape.
        m_definition.setEscape(Westring::fromUtf8(rule.colourField)[0]);
    } else if (!strcasecmp(keyword, "words")) {
        auto* list = new SyntaxWordList(colour, ignoreCase);
        list->addWords(rule.value);
        // The definition's list holds the element from here on; the returned pointer serves only
        // to set its contexts.
        m_definition.words.emplace_back(list);
        return list;
    } else if (!strcasecmp(keyword, "symbols")) {
        auto* list = new SyntaxSymbolList(colour);
        list->addSymbols(rule.value);
        m_definition.symbols.emplace_back(list);
        return list;
    } else if (!strcasecmp(keyword, "number")) {
        m_definition.numbers.emplace_back(new SyntaxNumber(colour));
        return m_definition.numbers.back().get();
    } else if (!strcasecmp(keyword, "linecomment")) {
        // A line comment without a start text builds nothing and is counted as ignored.
        if (rule.value.empty()) return nullptr;
        m_definition.regions.emplace_back(new CSyntaxLineComment(colour, rule.value, ignoreCase));
        return m_definition.regions.back().get();
    } else if (!strcasecmp(keyword, "string")) {
        return buildString(rule, colour);
    } else if (!strcasecmp(keyword, "blockcomment")) {
        return buildBlock(rule, colour, false);
    } else if (!strcasecmp(keyword, "state")) {
        return buildBlock(rule, colour, true);
    } else if (!strcasecmp(keyword, "statechange")) {
        return buildStateChange(rule, colour);
    }
    return nullptr;
}

CSyntaxElement* SyntaxFileReader::buildString(const RuleLine& rule, uint8_t colour) {
    Westring rest = rule.value, open, close;
    // For the value "':'" the open field is "'" and the close field is "'" with nothing left, so
    // the definition's escape is used. For "':':\" the backslash left over becomes the escape.
    if (!takeField(rest, open) || open.empty()) return nullptr;
    // The result is ignored because the close field may be the last one and end without a colon.
    takeField(rest, close);
    if (close.empty()) return nullptr;
    // Only the first character of each field counts.
    const wchar_t escape = rest.empty() ? m_definition.escape() : rest[0];
    m_definition.regions.emplace_back(new CSyntaxLiteralString(colour, open[0], close[0], escape));
    return m_definition.regions.back().get();
}

CSyntaxElement* SyntaxFileReader::buildBlock(const RuleLine& rule, uint8_t colour, bool named) {
    Westring rest = rule.value, name = L"blockcomment", start;
    if (named && (!takeField(rest, name) || name.empty())) return nullptr;
    // The end text is the rest; an empty start or end could never move the
    // scan on.
    if (!takeField(rest, start) || start.empty() || rest.empty()) return nullptr;
    m_definition.regions.emplace_back(
        new CSyntaxBlock(colour, name, start, rest, rule.hasOption('i'), rule.hasOption('l')));
    return m_definition.regions.back().get();
}

CSyntaxElement* SyntaxFileReader::buildStateChange(const RuleLine& rule, uint8_t colour) {
    Westring rest = rule.value, trigger, action, target;
    // State-change fields take backslash escapes, so a trigger can contain a colon written as
    // "\:".
    if (!takeField(rest, trigger, true) || trigger.empty()) return nullptr;
    takeField(rest, action, true);
    takeField(rest, target, true);
    action = action.trimmed();
    CSyntaxStateChange::Action kind = CSyntaxStateChange::Action::Switch;
    // Any action other than "pop" or "push", an empty one included, switches.
    if (action == L"pop")
        kind = CSyntaxStateChange::Action::Pop;
    else if (action == L"push")
        kind = CSyntaxStateChange::Action::Push;
    m_definition.stateChanges.emplace_back(
        new CSyntaxStateChange(colour, trigger, kind, target.trimmed(), rule.hasOption('i')));
    return m_definition.stateChanges.back().get();
}

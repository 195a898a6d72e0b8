// vn-manualc: builds the HTML manual from its readable source.
//
//   vn-manualc SOURCE OUTPUT
//
// Source format (UTF-8), line by line:
//   = Title          the document's title (first line)
//   == Heading       a chapter: a numbered heading, listed in the contents
//   === Heading      a section inside a chapter
//   | a | b | c      a table row; the first row after a heading line or
//                    text starts a table, and a row of only "-" cells after
//                    the first row makes that first row the table's head
//   - text           a list item (continued by lines indented two blanks)
//   "  " text        two blanks or more: a preformatted line
//   # text           a comment, dropped
//   anything else    paragraph text; a blank line ends the paragraph
// Inside text, `words` become code; "<", ">", "&" and '"' are escaped.
//
// Any error (no title, a table row with a different number of cells than the
// head) stops the build with a message naming the source line, and no
// output is written.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string escape(const std::string& text) {
    std::string out;
    bool code = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '`') {
            out += code ? "</code>" : "<code>";
            code = !code;
        } else if (c == '<') {
            out += "&lt;";
        } else if (c == '>') {
            out += "&gt;";
        } else if (c == '&') {
            out += "&amp;";
        } else if (c == '"') {
            out += "&quot;";
        } else {
            out += c;
        }
    }
    if (code) out += "</code>";
    return out;
}

std::string trim(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return std::string();
    const size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

std::vector<std::string> cells(const std::string& line) {
    std::vector<std::string> out;
    std::string cell;
    for (size_t i = 1; i < line.size(); ++i) {
        if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == '|') {
            cell += '|';
            ++i;
        } else if (line[i] == '|') {
            out.push_back(trim(cell));
            cell.clear();
        } else {
            cell += line[i];
        }
    }
    if (!trim(cell).empty()) out.push_back(trim(cell));
    return out;
}

bool isRule(const std::vector<std::string>& row) {
    for (const std::string& cell : row)
        if (cell.empty() || cell.find_first_not_of('-') != std::string::npos) return false;
    return !row.empty();
}

class Manual {
public:
    bool line(const std::string& text, int number);
    std::string html() const;

private:
    enum Block { kNone, kParagraph, kList, kTable, kPre };
    void close();
    void open(Block block, const char* tag);

    std::string m_title;
    std::vector<std::pair<std::string, std::string>> m_contents; // id, heading
    std::ostringstream m_body;
    Block m_block = kNone;
    std::vector<std::vector<std::string>> m_rows;
    size_t m_columns = 0;
    int m_chapter = 0;
    int m_section = 0;
};

void Manual::close() {
    switch (m_block) {
    case kParagraph:
        m_body << "</p>\n";
        break;
    case kList:
        m_body << "</li>\n</ul>\n";
        break;
    case kPre:
        m_body << "</pre>\n";
        break;
    case kTable: {
        m_body << "<table>\n";
        size_t first = 0;
        if (m_rows.size() > 1 && isRule(m_rows[1])) {
            m_body << "<tr>";
            for (const std::string& cell : m_rows[0])
                m_body << "<th>" << escape(cell) << "</th>";
            m_body << "</tr>\n";
            first = 2;
        }
        for (size_t r = first; r < m_rows.size(); ++r) {
            m_body << "<tr>";
            for (const std::string& cell : m_rows[r])
                m_body << "<td>" << escape(cell) << "</td>";
            m_body << "</tr>\n";
        }
        m_body << "</table>\n";
        m_rows.clear();
        break;
    }
    case kNone:
        break;
    }
    m_block = kNone;
}

void Manual::open(Block block, const char* tag) {
    if (m_block == block) return;
    close();
    m_block = block;
    if (tag) m_body << tag;
}

bool Manual::line(const std::string& raw, int number) {
    std::string text = raw;
    if (!text.empty() && text.back() == '\r') text.pop_back();
    if (number == 1) {
        if (text.compare(0, 2, "= ") != 0) {
            std::cerr << "line 1: the manual must start with \"= Title\"\n";
            return false;
        }
        m_title = trim(text.substr(2));
        return true;
    }
    if (!text.empty() && text[0] == '#') return true;
    if (trim(text).empty()) {
        if (m_block != kPre)
            close();
        else
            m_body << "\n";
        return true;
    }
    if (text.compare(0, 4, "=== ") == 0) {
        close();
        const std::string id = "s" + std::to_string(m_chapter) + "-" + std::to_string(++m_section);
        m_body << "<h3 id=\"" << id << "\">" << escape(trim(text.substr(4))) << "</h3>\n";
        return true;
    }
    if (text.compare(0, 3, "== ") == 0) {
        close();
        m_section = 0;
        const std::string heading = std::to_string(++m_chapter) + ". " + trim(text.substr(3));
        const std::string id = "c" + std::to_string(m_chapter);
        m_contents.emplace_back(id, heading);
        m_body << "<h2 id=\"" << id << "\">" << escape(heading) << "</h2>\n";
        return true;
    }
    if (text[0] == '|') {
        std::vector<std::string> row = cells(text);
        if (m_block != kTable) {
            open(kTable, nullptr);
            m_columns = row.size();
        } else if (row.size() != m_columns) {
            std::cerr << "line " << number << ": " << row.size() << " cells, the table has "
                      << m_columns << "\n";
            return false;
        }
        m_rows.push_back(row);
        return true;
    }
    if (text.compare(0, 2, "- ") == 0) {
        if (m_block == kList)
            m_body << "</li>\n<li>";
        else
            open(kList, "<ul>\n<li>");
        m_body << escape(trim(text.substr(2)));
        return true;
    }
    if (m_block == kList && text.compare(0, 2, "  ") == 0) {
        m_body << "\n" << escape(trim(text));
        return true;
    }
    if (text.compare(0, 2, "  ") == 0) {
        open(kPre, "<pre>");
        std::string content = text.substr(2);
        m_body << escape(content) << "\n";
        return true;
    }
    if (m_block == kParagraph)
        m_body << "\n";
    else
        open(kParagraph, "<p>");
    m_body << escape(trim(text));
    return true;
}

std::string Manual::html() const {
    std::ostringstream out;
    out << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        << "<title>" << escape(m_title) << "</title>\n"
        << "<style>\n"
           "body { font-family: sans-serif; max-width: 60em; margin: 2em auto; padding: 0 1em;"
           " line-height: 1.4; }\n"
           "table { border-collapse: collapse; margin: 0.5em 0 1em; }\n"
           "td, th { border: 1px solid #999; padding: 0.2em 0.5em; vertical-align: top;"
           " text-align: left; }\n"
           "th { background: #ddd; }\n"
           "td:first-child { white-space: nowrap; font-family: monospace; }\n"
           "pre, code { font-family: monospace; background: #eee; }\n"
           "pre { padding: 0.5em; overflow-x: auto; }\n"
           "</style>\n</head>\n<body>\n"
        << "<h1>" << escape(m_title) << "</h1>\n<nav>\n<h2>Contents</h2>\n<ul>\n";
    for (const auto& [id, heading] : m_contents)
        out << "<li><a href=\"#" << id << "\">" << escape(heading) << "</a></li>\n";
    out << "</ul>\n</nav>\n" << m_body.str() << "</body>\n</html>\n";
    return out.str();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: vn-manualc SOURCE OUTPUT\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::cerr << argv[1] << ": cannot be read\n";
        return 1;
    }
    Manual manual;
    std::string text;
    for (int number = 1; std::getline(in, text); ++number) {
        if (!manual.line(text, number)) {
            std::cerr << argv[1] << ": the manual was not built\n";
            return 1;
        }
    }
    // Finish the last block through an empty line.
    manual.line("", 2);
    const std::string tmp = std::string(argv[2]) + ".tmp";
    std::ofstream out(tmp, std::ios::binary);
    out << manual.html();
    out.close();
    if (!out || std::rename(tmp.c_str(), argv[2]) != 0) {
        std::cerr << argv[2] << ": cannot be written\n";
        std::remove(tmp.c_str());
        return 1;
    }
    return 0;
}

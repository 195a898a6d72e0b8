// vn-helpc: compiles the readable help source (UTF-8 text) into the binary
// help file that the help viewer loads.
//
//   vn-helpc SOURCE OUTPUT
//
// Source format, line by line:
//   @@topic N [title]  starts topic N (0-65535); the title is only for readers
//                      of the source. Topic 30000 is the fallback page and is
//                      always written last, whatever its place in the source.
//   @@# ...            a comment, dropped.
//   anything else      a text line of the current topic. Tabs expand to every
//                      8th column; a line may hold at most 72 characters, the
//                      width of the help window's text area.
// Blank lines at the end of a topic are dropped.
//
// Output: one record per topic, each a 16-bit little-endian topic number, a
// 16-bit little-endian record length (header included) and the lines in code
// page 850, each ended by a zero byte. Any error (a character code page 850
// cannot hold, a duplicate topic, a record over 65535 bytes, no topic 30000)
// stops the build with a message naming the source line; the output is then
// not written, so a broken help file is never installed.

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iconv.h>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr unsigned kLastTopic = 30000;
constexpr size_t kMaxColumns = 72;
constexpr size_t kMaxRecord = 65535;

struct Topic {
    unsigned number = 0;
    int sourceLine = 0;
    std::vector<std::string> lines; // already in code page 850
};

struct Failure {
    std::string message;
};

[[noreturn]] void fail(const std::string& file, int line, const std::string& message) {
    std::ostringstream text;
    text << file << ":" << line << ": " << message;
    throw Failure{text.str()};
}

// Decodes UTF-8 into code points; returns false on a malformed sequence.
bool decodeUtf8(const std::string& text, std::u32string& out) {
    out.clear();
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + extra >= text.size()) return false;
        char32_t cp = extra == 0 ? c : (c & (0x3F >> extra));
        for (int k = 1; k <= extra; ++k) {
            unsigned char cc = static_cast<unsigned char>(text[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return true;
}

std::u32string expandTabs(const std::u32string& line) {
    std::u32string out;
    for (char32_t c : line) {
        if (c == U'\t') {
            do
                out.push_back(U' ');
            while (out.size() % 8 != 0);
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// Converts one code point to its code page 850 byte; false when it has none.
class Cp850Encoder {
public:
    Cp850Encoder() : m_cd(iconv_open("CP850", "UTF-32LE")) {}
    ~Cp850Encoder() {
        if (m_cd != reinterpret_cast<iconv_t>(-1)) iconv_close(m_cd);
    }
    Cp850Encoder(const Cp850Encoder&) = delete;
    Cp850Encoder& operator=(const Cp850Encoder&) = delete;

    bool ready() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    bool encode(char32_t cp, char& byte) {
        if (cp < 0x80) {
            byte = static_cast<char>(cp);
            return true;
        }
        unsigned char in[4] = {static_cast<unsigned char>(cp), static_cast<unsigned char>(cp >> 8),
                               static_cast<unsigned char>(cp >> 16),
                               static_cast<unsigned char>(cp >> 24)};
        char out[8];
        char* inPtr = reinterpret_cast<char*>(in);
        char* outPtr = out;
        size_t inLeft = sizeof in, outLeft = sizeof out;
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        if (iconv(m_cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1))
            return false;
        if (outPtr - out != 1) return false;
        byte = out[0];
        return true;
    }

private:
    iconv_t m_cd;
};

std::string codePointName(char32_t cp) {
    char name[16];
    std::snprintf(name, sizeof name, "U+%04lX", static_cast<unsigned long>(cp));
    return name;
}

unsigned parseTopicNumber(const std::string& rest, const std::string& file, int lineNo) {
    char* end = nullptr;
    errno = 0;
    unsigned long value = std::strtoul(rest.c_str(), &end, 10);
    if (end == rest.c_str() || errno != 0 || value > 65535 || (*end && *end != ' '))
        fail(file, lineNo, "bad topic number in \"@@topic " + rest + "\"");
    return static_cast<unsigned>(value);
}

std::string encodeLine(const std::string& raw, Cp850Encoder& encoder, const std::string& file,
                       int lineNo) {
    std::u32string decoded;
    if (!decodeUtf8(raw, decoded)) fail(file, lineNo, "the line is not valid UTF-8");
    decoded = expandTabs(decoded);
    if (decoded.size() > kMaxColumns)
        fail(file, lineNo,
             "the line has " + std::to_string(decoded.size()) + " characters, at most " +
                 std::to_string(kMaxColumns) + " fit the help window");
    std::string out;
    for (char32_t cp : decoded) {
        char byte;
        if (cp == 0 || !encoder.encode(cp, byte))
            fail(file, lineNo, "character " + codePointName(cp) + " has no code page 850 form");
        out.push_back(byte);
    }
    return out;
}

void trimTrailingBlankLines(Topic& topic) {
    while (!topic.lines.empty() && topic.lines.back().find_first_not_of(' ') == std::string::npos)
        topic.lines.pop_back();
}

std::vector<Topic> parseSource(std::istream& in, const std::string& file) {
    Cp850Encoder encoder;
    if (!encoder.ready()) throw Failure{"cannot open a UTF-32LE to CP850 converter"};
    std::vector<Topic> topics;
    std::set<unsigned> seen;
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("@@#", 0) == 0) continue;
        if (line.rfind("@@topic ", 0) == 0) {
            if (!topics.empty()) trimTrailingBlankLines(topics.back());
            unsigned number = parseTopicNumber(line.substr(8), file, lineNo);
            if (!seen.insert(number).second)
                fail(file, lineNo, "topic " + std::to_string(number) + " appears twice");
            topics.push_back(Topic{number, lineNo, {}});
            continue;
        }
        if (line.rfind("@@", 0) == 0) fail(file, lineNo, "unknown directive \"" + line + "\"");
        if (topics.empty()) {
            if (line.find_first_not_of(" \t") == std::string::npos) continue;
            fail(file, lineNo, "text before the first @@topic");
        }
        topics.back().lines.push_back(encodeLine(line, encoder, file, lineNo));
    }
    if (!topics.empty()) trimTrailingBlankLines(topics.back());
    if (!seen.count(kLastTopic))
        fail(file, lineNo, "no topic 30000 (the page shown for unknown topics)");
    return topics;
}

void putU16(std::string& out, unsigned value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

std::string buildRecord(const Topic& topic, const std::string& file) {
    std::string body;
    for (const std::string& line : topic.lines) {
        body += line;
        body.push_back('\0');
    }
    size_t length = body.size() + 4;
    if (length > kMaxRecord)
        fail(file, topic.sourceLine,
             "topic " + std::to_string(topic.number) + " is too long for one record");
    std::string record;
    putU16(record, topic.number);
    putU16(record, static_cast<unsigned>(length));
    return record + body;
}

std::string buildImage(const std::vector<Topic>& topics, const std::string& file) {
    std::string image;
    const Topic* last = nullptr;
    for (const Topic& topic : topics) {
        if (topic.number == kLastTopic)
            last = &topic;
        else
            image += buildRecord(topic, file);
    }
    return image + buildRecord(*last, file);
}

// Writes through a temporary name and renames it, so an interrupted build
// never leaves a half-written help file behind.
bool writeOutput(const std::string& path, const std::string& image) {
    std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(image.data(), static_cast<std::streamsize>(image.size()));
        if (!out.flush()) return false;
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: vn-helpc SOURCE OUTPUT\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << "vn-helpc: cannot read " << argv[1] << ": " << std::strerror(errno) << "\n";
        return 1;
    }
    try {
        std::string image = buildImage(parseSource(in, argv[1]), argv[1]);
        if (!writeOutput(argv[2], image)) {
            std::cerr << "vn-helpc: cannot write " << argv[2] << ": " << std::strerror(errno)
                      << "\n";
            return 1;
        }
    } catch (const Failure& failure) {
        std::cerr << "vn-helpc: " << failure.message << "\n";
        return 1;
    }
    return 0;
}

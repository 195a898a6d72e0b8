#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The grammar of a terminal's input: splits a byte stream into printable
// text (decoded from UTF-8), control bytes, escape sequences, control
// sequences and operating system commands, and hands each to a Handler.
//
// Every sequence is consumed whole by its grammar, understood or not: ESC,
// intermediates (0x20-0x2F) and a final byte; CSI, parameters, intermediates
// and a final byte; OSC, DCS, SOS, PM and APC strings up to ST or BEL. A
// control byte inside an escape or control sequence is executed and the
// sequence goes on; CAN and SUB cancel it; ESC starts a new one. The state
// is kept between calls, so a sequence or a character may be split anywhere.
//
// Application thread; no console, no I/O.
class TerminalParser {
public:
    struct Sequence {
        static constexpr int kMaxParameters = 16;
        int values[kMaxParameters] = {};
        int count = 0;
        // '?', '>', '<' or '=' before the parameters; 0 for none.
        char prefix = 0;
        // Up to two intermediates; a sequence with more is dropped.
        char intermediates[2] = {};
        int intermediateCount = 0;
        char final = 0;

        int at(int index) const { return index < count ? values[index] : 0; }
        // 0 or absent counts as 1.
        int atLeastOne(int index) const { return at(index) > 0 ? at(index) : 1; }
        // The first intermediate, 0 for none.
        char intermediate() const { return intermediateCount > 0 ? intermediates[0] : 0; }
    };

    class Handler {
    public:
        virtual ~Handler() = default;
        // A run of printable characters (never a control character).
        virtual void text(const uint32_t* characters, int count) = 0;
        // A C0 control byte (0-31) other than ESC, CAN and SUB.
        virtual void control(unsigned char byte) = 0;
        virtual void escape(const Sequence& sequence) = 0;
        virtual void controlSequence(const Sequence& sequence) = 0;
        // The text of an OSC string (at most kMaxString bytes are kept) and
        // whether BEL ended it (replies end the same way).
        virtual void operatingSystemCommand(const std::string& text, bool endedByBell) = 0;
    };

    // Strings longer than this are consumed but cut: output that never ends
    // its string must not grow memory without bound.
    static constexpr int kMaxString = 4096;

    explicit TerminalParser(Handler& handler) : m_handler(handler) {}

    void feed(const char* bytes, int length);
    // True when no sequence or character is half read.
    bool idle() const { return m_state == Ground && m_utf8Needed == 0; }

private:
    enum State {
        Ground,
        Escape,
        EscapeIntermediate,
        ControlSequence,
        ControlIgnore,
        CommandString, // OSC
        IgnoredString, // DCS, SOS, PM, APC
        StringEscape,  // ESC inside a string: ST or a new sequence
    };

    int ground(const char* bytes, int length);
    void decodeRun(const unsigned char* bytes, int length);
    void flushText();
    void byte(unsigned char byte);
    void anywhere(unsigned char byte);
    void escapeByte(unsigned char byte);
    void sequenceByte(unsigned char byte);
    void stringByte(unsigned char byte);
    void startSequence(State state);
    void endParameter();
    void collect(unsigned char byte);
    void endString(bool endedByBell);

    Handler& m_handler;
    State m_state = Ground;
    State m_stringState = Ground; // the string an ESC inside it interrupted
    Sequence m_sequence;
    int m_value = 0;
    bool m_inParameter = false;
    std::string m_string;
    int m_stringContinuations = 0; // UTF-8 continuation bytes due in a string
    // A UTF-8 character split between calls.
    uint32_t m_utf8Char = 0;
    int m_utf8Needed = 0;
    int m_utf8Length = 0;
    unsigned char m_utf8Bytes[4] = {};
    std::vector<uint32_t> m_text; // decoded characters not yet handed over
};

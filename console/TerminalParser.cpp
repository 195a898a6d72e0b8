#include "console/TerminalParser.h"

#include <algorithm>

namespace {

constexpr unsigned char kEsc = 0x1B;
constexpr unsigned char kBell = 0x07;
constexpr unsigned char kCancel = 0x18;
constexpr unsigned char kSubstitute = 0x1A;
constexpr unsigned char kDelete = 0x7F;
constexpr unsigned char kStringTerminator = 0x9C;
// Larger parameters are cut here: no screen is that big, and the value
// cannot overflow.
constexpr int kMaxValue = 65535;

// Bytes of a UTF-8 sequence from its lead byte; 0 for a byte that cannot
// start one.
int sequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

bool isFinal(unsigned char byte) {
    return byte >= 0x40 && byte <= 0x7E;
}

bool isIntermediate(unsigned char byte) {
    return byte >= 0x20 && byte <= 0x2F;
}

} // namespace

void TerminalParser::feed(const char* bytes, int length) {
    int i = 0;
    while (i < length) {
        if (m_state == Ground) {
            i += ground(bytes + i, length - i);
        } else {
            byte(static_cast<unsigned char>(bytes[i]));
            ++i;
        }
    }
    flushText();
}

// Plain text, the common case: printable bytes are decoded in one tight loop
// and handed over as one run. Returns the bytes used; stops after a byte
// that leaves the ground state.
int TerminalParser::ground(const char* text, int length) {
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
    int i = 0;
    while (i < length) {
        const unsigned char b = bytes[i];
        const int start = i;
        if (b >= 0x80) {
            while (i < length && bytes[i] >= 0x80)
                ++i;
            decodeRun(bytes + start, i - start);
            continue;
        }
        // Anything else ends a half-read character: its bytes show as they are.
        if (m_utf8Needed > 0) decodeRun(nullptr, 0);
        if (b >= 0x20 && b < kDelete) {
            while (i < length && bytes[i] >= 0x20 && bytes[i] < kDelete)
                ++i;
            m_text.insert(m_text.end(), bytes + start, bytes + i);
            continue;
        }
        ++i;
        if (b == kDelete) continue;
        flushText();
        byte(b);
        if (m_state != Ground) break;
    }
    return i;
}

// Decodes bytes of 0x80 and above, continuing a character split before.
// Bytes that are not UTF-8 show as the Latin-1 characters of their values.
// With no bytes, a half-read character is given up.
void TerminalParser::decodeRun(const unsigned char* bytes, int length) {
    auto giveUp = [this] {
        for (int k = 0; k < m_utf8Length; ++k)
            m_text.push_back(m_utf8Bytes[k]);
        m_utf8Needed = 0;
        m_utf8Length = 0;
    };
    if (length == 0) {
        giveUp();
        return;
    }
    for (int i = 0; i < length; ++i) {
        const unsigned char b = bytes[i];
        if (m_utf8Needed > 0) {
            if (isContinuation(b)) {
                m_utf8Bytes[m_utf8Length++] = b;
                m_utf8Char = (m_utf8Char << 6) | (b & 0x3F);
                if (--m_utf8Needed == 0) {
                    m_text.push_back(m_utf8Char);
                    m_utf8Length = 0;
                }
                continue;
            }
            giveUp();
        }
        const int needed = sequenceLength(b);
        if (needed < 2) {
            m_text.push_back(b);
            continue;
        }
        m_utf8Char = b & (0x7F >> needed);
        m_utf8Bytes[0] = b;
        m_utf8Length = 1;
        m_utf8Needed = needed - 1;
    }
}

void TerminalParser::flushText() {
    if (m_text.empty()) return;
    m_handler.text(m_text.data(), static_cast<int>(m_text.size()));
    m_text.clear();
}

// --- Sequences -----------------------------------------------------------------------------

void TerminalParser::byte(unsigned char b) {
    switch (m_state) {
    case Ground:
        if (b == kEsc) {
            m_state = Escape;
            m_sequence = Sequence();
        } else if (b < 0x20 && b != kCancel && b != kSubstitute)
            m_handler.control(b);
        return;
    case Escape:
    case EscapeIntermediate:
        escapeByte(b);
        return;
    case ControlSequence:
    case ControlIgnore:
        sequenceByte(b);
        return;
    case CommandString:
    case IgnoredString:
    case StringEscape:
        stringByte(b);
        return;
    }
}

// Control bytes act the same inside every escape or control sequence.
void TerminalParser::anywhere(unsigned char b) {
    if (b == kCancel || b == kSubstitute) {
        m_state = Ground;
    } else if (b == kEsc) {
        m_state = Escape;
        m_sequence = Sequence();
    } else if (b != kDelete) {
        m_handler.control(b);
    }
}

void TerminalParser::escapeByte(unsigned char b) {
    if (b < 0x20 || b == kDelete) return anywhere(b);
    if (isIntermediate(b)) {
        collect(b);
        m_state = EscapeIntermediate;
        return;
    }
    if (b >= 0x80) { // not a sequence: the byte is text again
        m_state = Ground;
        decodeRun(&b, 1);
        return;
    }
    if (m_state == Escape) {
        switch (b) {
        case '[':
            return startSequence(ControlSequence);
        case ']':
            return startSequence(CommandString);
        case 'P':
        case 'X':
        case '^':
        case '_':
            return startSequence(IgnoredString);
        default:
            break;
        }
    }
    m_sequence.final = static_cast<char>(b);
    m_state = Ground;
    if (m_sequence.intermediateCount <= 2) m_handler.escape(m_sequence);
}

void TerminalParser::startSequence(State state) {
    m_state = state;
    m_sequence = Sequence();
    m_value = 0;
    m_inParameter = false;
    m_string.clear();
    m_stringContinuations = 0;
}

void TerminalParser::collect(unsigned char b) {
    if (m_sequence.intermediateCount < 2)
        m_sequence.intermediates[m_sequence.intermediateCount] = static_cast<char>(b);
    ++m_sequence.intermediateCount;
}

void TerminalParser::endParameter() {
    if (m_sequence.count < Sequence::kMaxParameters) m_sequence.values[m_sequence.count] = m_value;
    ++m_sequence.count;
    m_value = 0;
}

void TerminalParser::sequenceByte(unsigned char b) {
    if (b < 0x20 || b == kDelete) return anywhere(b);
    if (isFinal(b)) {
        const bool ignored = m_state == ControlIgnore || m_sequence.intermediateCount > 2;
        m_state = Ground;
        if (ignored) return;
        if (m_inParameter) endParameter();
        m_sequence.count = std::min(m_sequence.count, Sequence::kMaxParameters);
        m_sequence.final = static_cast<char>(b);
        m_handler.controlSequence(m_sequence);
        return;
    }
    if (m_state == ControlIgnore) return;
    if (isIntermediate(b)) {
        collect(b);
    } else if (b >= 0x80 || m_sequence.intermediateCount > 0) {
        // Parameters after an intermediate, or text inside a sequence.
        m_state = ControlIgnore;
    } else if (b >= '0' && b <= '9') {
        m_value = std::min(m_value * 10 + (b - '0'), kMaxValue);
        m_inParameter = true;
    } else if (b == ';') {
        endParameter();
        m_inParameter = true;
    } else if (b >= '<' && b <= '?' && !m_inParameter && m_sequence.prefix == 0) {
        m_sequence.prefix = static_cast<char>(b);
    } else {
        // Sub-parameters (":") and misplaced prefixes are another
        // terminal's extensions: the sequence runs on to its final byte and
        // is skipped.
        m_state = ControlIgnore;
    }
}

// OSC strings end at BEL, ST (ESC \) or the byte 0x9C; the others at ST
// only. The text is UTF-8 (a window title naming a directory): a 0x9C that
// continues a character ("\xd7\x9c") is part of the text.
void TerminalParser::stringByte(unsigned char b) {
    if (m_state == StringEscape) {
        if (b == '\\') {
            endString(false);
            return;
        }
        m_state = Escape; // the ESC began a new sequence and ends the string
        m_sequence = Sequence();
        escapeByte(b);
        return;
    }
    const bool continues = m_stringContinuations > 0 && isContinuation(b);
    if (continues) {
        --m_stringContinuations;
    } else {
        m_stringContinuations = std::max(sequenceLength(b) - 1, 0);
        if (b == kCancel || b == kSubstitute) {
            m_state = Ground;
            return;
        }
        if (b == kEsc) {
            m_stringState = m_state;
            m_state = StringEscape;
            return;
        }
        if (b == kStringTerminator || (b == kBell && m_state == CommandString)) {
            m_stringState = m_state;
            endString(b == kBell);
            return;
        }
        if (b < 0x20) return; // other controls inside a string are ignored
    }
    if (m_state == CommandString && static_cast<int>(m_string.size()) < kMaxString)
        m_string += static_cast<char>(b);
}

void TerminalParser::endString(bool endedByBell) {
    const bool command = m_stringState == CommandString;
    m_state = Ground;
    if (command) m_handler.operatingSystemCommand(m_string, endedByBell);
}

#include "foundation/Estring.h"

#include "foundation/StringAlgorithms.h"

#include <cstdarg>
#include <cstdio>
#include <strings.h>

using Alg = StringAlgorithms<char>;

Estring::Estring() noexcept : m_text(m_local), m_capacity(kLocalCapacity) {
    m_local[0] = 0;
}

Estring::Estring(const char* text) : Estring() {
    if (text) assign(text, Alg::length(text));
}

Estring::Estring(const char* text, int length) : Estring() {
    if (text && length > 0) assign(text, Alg::boundedLength(text, length));
}

Estring::Estring(const Estring& other) : Estring() {
    assign(other.m_text, other.length());
}

Estring::Estring(Estring&& other) noexcept : Estring() {
    *this = static_cast<Estring&&>(other);
}

Estring::~Estring() {
    release();
}

Estring Estring::withCapacity(unsigned capacity) {
    Estring s;
    s.reserve(capacity);
    return s;
}

Estring Estring::filled(char c, int count) {
    Estring s;
    if (count <= 0 || c == 0) return s;
    std::memset(s.buffer(count), c, static_cast<size_t>(count));
    return s;
}

Estring Estring::format(const char* fmt, ...) {
    char text[1024];
    va_list args;
    va_start(args, fmt);
    int n = std::vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    if (n < 0) text[0] = 0;
    return Estring(text);
}

Estring& Estring::operator=(const Estring& other) {
    if (this != &other) assign(other.m_text, other.length());
    return *this;
}

Estring& Estring::operator=(Estring&& other) noexcept {
    if (this == &other) return *this;
    if (other.isLocal()) {
        assign(other.m_text, other.length());
        return *this;
    }
    release();
    m_text = other.m_text;
    m_capacity = other.m_capacity;
    other.m_text = other.m_local;
    other.m_capacity = kLocalCapacity;
    other.m_local[0] = 0;
    return *this;
}

Estring& Estring::operator=(const char* text) {
    if (!text)
        clear();
    else
        assign(text, Alg::length(text));
    return *this;
}

Estring& Estring::operator=(char c) {
    char one[2] = {c, 0};
    assign(one, c ? 1 : 0);
    return *this;
}

Estring& Estring::operator+=(const Estring& other) {
    return append(other.m_text, other.length());
}

Estring& Estring::operator+=(const char* text) {
    return text ? append(text, Alg::length(text)) : *this;
}

Estring& Estring::operator+=(char c) {
    if (c == 0) return *this;
    int len = length();
    grow(len + 1);
    m_text[len] = c;
    m_text[len + 1] = 0;
    return *this;
}

Estring& Estring::append(const char* text, int count) {
    if (!text || count <= 0) return *this;
    count = Alg::boundedLength(text, count);
    int len = length();
    // The text may lie in our own buffer, which grow() can move.
    bool own = overlaps(text);
    std::ptrdiff_t offset = own ? text - m_text : 0;
    grow(len + count);
    if (own) text = m_text + offset;
    Alg::copy(m_text + len, text, count);
    m_text[len + count] = 0;
    return *this;
}

int Estring::length() const {
    return Alg::length(m_text);
}

char* Estring::buffer(int length) {
    if (length < 0) length = 0;
    reserve(static_cast<unsigned>(length) + 1);
    m_text[length] = 0;
    return m_text;
}

void Estring::reserve(unsigned capacity) {
    if (capacity <= m_capacity) return;
    if (isLocal()) {
        char* heap = Alg::allocate(capacity);
        Alg::copy(heap, m_local, static_cast<int>(kLocalCapacity));
        m_text = heap;
    } else {
        m_text = Alg::reallocate(m_text, capacity);
    }
    m_capacity = capacity;
}

void Estring::clear() {
    release();
    m_local[0] = 0;
}

void Estring::truncate(int length) {
    if (length < 0) length = 0;
    if (length < this->length()) m_text[length] = 0;
}

int Estring::find(char c) const {
    return Alg::find(m_text, c);
}
int Estring::findLast(char c) const {
    return Alg::findLast(m_text, c);
}
int Estring::findNth(char c, int n) const {
    return Alg::findNth(m_text, c, n);
}
int Estring::findUnquoted(char c) const {
    return Alg::findUnquoted(m_text, c);
}

int Estring::find(const char* text, int from) const {
    return Alg::findText<false>(m_text, text, from);
}

int Estring::findNoCase(const char* text, int from) const {
    return Alg::findText<true>(m_text, text, from);
}

Estring Estring::substr(int start, int count) const {
    Alg::clip(length(), start, count);
    return Estring(m_text + start, count);
}

Estring Estring::left(int count) const {
    return substr(0, count < 0 ? 0 : count);
}

Estring& Estring::insert(int position, const char* text) {
    return replace(position, 0, text);
}

Estring& Estring::insert(int position, char c) {
    char one[2] = {c, 0};
    return replace(position, 0, one);
}

Estring& Estring::replace(int position, int count, const char* text) {
    if (text && overlaps(text)) {
        Estring copy(text);
        return replace(position, count, copy.m_text);
    }
    int len = length();
    Alg::clip(len, position, count);
    int n = text ? Alg::length(text) : 0;
    int tail = len - position - count;
    grow(len - count + n);
    Alg::copy(m_text + position + n, m_text + position + count, tail + 1);
    Alg::copy(m_text + position, text, n);
    return *this;
}

Estring& Estring::erase(int position, int count) {
    return replace(position, count, nullptr);
}

bool Estring::startsWith(const char* prefix) const {
    return Alg::startsWith(m_text, prefix);
}
bool Estring::endsWith(const char* suffix) const {
    return Alg::endsWith(m_text, suffix);
}
int Estring::compare(const char* text) const {
    return Alg::compare(m_text, text);
}

// Copy and assignment give a long text a heap block of twice its length,
// leaving room for the appends that typically follow on 8-bit text.
void Estring::assign(const char* text, int length) {
    if (overlaps(text) && text != m_text) {
        Estring copy(text, length);
        *this = static_cast<Estring&&>(copy);
        return;
    }
    if (static_cast<unsigned>(length) < kLocalCapacity) {
        if (!isLocal()) {
            // Copy first: text may be our own heap block.
            Alg::copy(m_local, text, length);
            release();
        } else {
            Alg::copy(m_local, text, length);
        }
        m_local[length] = 0;
        return;
    }
    uint32_t needed = static_cast<uint32_t>(length) + 1;
    if (isLocal() || m_capacity < needed) {
        uint32_t size = 2 * static_cast<uint32_t>(length) + 1;
        char* heap = Alg::allocate(size);
        Alg::copy(heap, text, length);
        release();
        m_text = heap;
        m_capacity = size;
    } else {
        Alg::copy(m_text, text, length);
    }
    m_text[length] = 0;
}

void Estring::grow(int length) {
    uint32_t needed = static_cast<uint32_t>(length);
    if (m_capacity > needed) return;
    reserve(needed + needed / 4 + 1);
}

void Estring::release() {
    if (!isLocal()) std::free(m_text);
    m_text = m_local;
    m_capacity = kLocalCapacity;
}

bool Estring::overlaps(const char* text) const {
    return text && Alg::within(text, m_text, m_capacity);
}

bool operator==(const Estring& a, const Estring& b) {
    return strcasecmp(a.c_str(), b.c_str()) == 0;
}
bool operator==(const Estring& a, const char* b) {
    return strcasecmp(a.c_str(), b ? b : "") == 0;
}
bool operator==(const char* a, const Estring& b) {
    return b == a;
}
bool operator!=(const Estring& a, const Estring& b) {
    return !(a == b);
}
bool operator!=(const Estring& a, const char* b) {
    return !(a == b);
}
bool operator!=(const char* a, const Estring& b) {
    return !(b == a);
}

Estring operator+(const Estring& a, const Estring& b) {
    Estring s = Estring::withCapacity(static_cast<unsigned>(a.length() + b.length() + 1));
    s += a;
    s += b;
    return s;
}

Estring operator+(const Estring& a, const char* b) {
    Estring s(a);
    s += b;
    return s;
}

Estring operator+(const char* a, const Estring& b) {
    Estring s(a);
    s += b;
    return s;
}

Estring operator+(const Estring& a, char c) {
    Estring s(a);
    s += c;
    return s;
}

#include "foundation/Westring.h"

#include "foundation/CaseTable.h"
#include "foundation/StringAlgorithms.h"
#include "foundation/Utf8.h"

#include <cwchar>
#include <cwctype>

using Alg = StringAlgorithms<wchar_t>;

Westring::Westring() noexcept : m_text(m_local), m_capacity(kLocalCapacity) {
    m_local[0] = 0;
}

Westring::Westring(const wchar_t* text) : Westring() {
    if (text) assign(text, Alg::length(text));
}

Westring::Westring(const wchar_t* text, int length) : Westring() {
    if (text && length > 0) assign(text, Alg::boundedLength(text, length));
}

Westring::Westring(const Westring& other) : Westring() {
    assign(other.m_text, other.length());
}

Westring::Westring(Westring&& other) noexcept : Westring() {
    *this = static_cast<Westring&&>(other);
}

Westring::~Westring() {
    release();
}

Westring Westring::withCapacity(unsigned capacity) {
    Westring s;
    s.reserve(capacity);
    return s;
}

Westring Westring::fromUtf8(const char* text) {
    Westring s;
    Utf8::decode(text, s);
    return s;
}

Westring Westring::fromUtf8(const Estring& text) {
    return fromUtf8(text.c_str());
}

Westring Westring::fromLatin1(const char* text) {
    return Utf8::widen(text);
}

Estring Westring::toUtf8() const {
    return Utf8::encode(m_text);
}

Westring& Westring::operator=(const Westring& other) {
    if (this != &other) assign(other.m_text, other.length());
    return *this;
}

Westring& Westring::operator=(Westring&& other) noexcept {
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

Westring& Westring::operator=(const wchar_t* text) {
    if (!text)
        clear();
    else
        assign(text, Alg::length(text));
    return *this;
}

Westring& Westring::operator=(wchar_t c) {
    wchar_t one[2] = {c, 0};
    assign(one, c ? 1 : 0);
    return *this;
}

Westring& Westring::operator+=(const Westring& other) {
    return append(other.m_text, other.length());
}

Westring& Westring::operator+=(const wchar_t* text) {
    return text ? append(text, Alg::length(text)) : *this;
}

Westring& Westring::operator+=(wchar_t c) {
    if (c == 0) return *this;
    int len = length();
    grow(len + 1);
    m_text[len] = c;
    m_text[len + 1] = 0;
    return *this;
}

Westring& Westring::operator+=(char c) {
    return *this += static_cast<wchar_t>(static_cast<unsigned char>(c));
}

Westring& Westring::append(const wchar_t* text, int count) {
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

int Westring::length() const {
    return Alg::length(m_text);
}

wchar_t* Westring::buffer(int length) {
    if (length < 0) length = 0;
    reserve(static_cast<unsigned>(length) + 1);
    m_text[length] = 0;
    return m_text;
}

void Westring::reserve(unsigned capacity) {
    if (capacity <= m_capacity) return;
    if (isLocal()) {
        wchar_t* heap = Alg::allocate(capacity);
        Alg::copy(heap, m_local, static_cast<int>(kLocalCapacity));
        m_text = heap;
    } else {
        m_text = Alg::reallocate(m_text, capacity);
    }
    m_capacity = capacity;
}

void Westring::clear() {
    release();
    m_local[0] = 0;
}

void Westring::truncate(int length) {
    if (length < 0) length = 0;
    if (length < this->length()) m_text[length] = 0;
}

int Westring::find(wchar_t c) const {
    return Alg::find(m_text, c);
}
int Westring::findLast(wchar_t c) const {
    return Alg::findLast(m_text, c);
}
int Westring::findNth(wchar_t c, int n) const {
    return Alg::findNth(m_text, c, n);
}
int Westring::findUnquoted(wchar_t c) const {
    return Alg::findUnquoted(m_text, c);
}

int Westring::find(const wchar_t* text, int from) const {
    return Alg::findText<false>(m_text, text, from);
}

int Westring::findNoCase(const wchar_t* text, int from) const {
    return Alg::findText<true>(m_text, text, from);
}

Westring Westring::substr(int start, int count) const {
    Alg::clip(length(), start, count);
    return Westring(m_text + start, count);
}

Westring Westring::left(int count) const {
    return substr(0, count < 0 ? 0 : count);
}

Westring& Westring::insert(int position, const wchar_t* text) {
    return replace(position, 0, text);
}

Westring& Westring::insert(int position, wchar_t c) {
    wchar_t one[2] = {c, 0};
    return replace(position, 0, one);
}

Westring& Westring::replace(int position, int count, const wchar_t* text) {
    if (text && overlaps(text)) {
        Westring copy(text);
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

Westring& Westring::erase(int position, int count) {
    return replace(position, count, nullptr);
}

Westring& Westring::toLower() {
    for (wchar_t* p = m_text; *p; ++p)
        *p = static_cast<wchar_t>(towlower(static_cast<wint_t>(*p)));
    return *this;
}

Westring& Westring::toUpper() {
    for (wchar_t* p = m_text; *p; ++p)
        *p = CaseTable::upper(*p);
    return *this;
}

bool Westring::startsWith(const wchar_t* prefix) const {
    return Alg::startsWith(m_text, prefix);
}
bool Westring::endsWith(const wchar_t* suffix) const {
    return Alg::endsWith(m_text, suffix);
}
int Westring::compare(const wchar_t* text) const {
    return Alg::compare(m_text, text);
}

// Copy and assignment size a heap block to the text exactly: most strings
// are assigned once and never grow.
void Westring::assign(const wchar_t* text, int length) {
    if (overlaps(text) && text != m_text) {
        Westring copy(text, length);
        *this = static_cast<Westring&&>(copy);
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
        wchar_t* heap = Alg::allocate(needed);
        Alg::copy(heap, text, length);
        release();
        m_text = heap;
        m_capacity = needed;
    } else {
        Alg::copy(m_text, text, length);
    }
    m_text[length] = 0;
}

void Westring::grow(int length) {
    uint32_t needed = static_cast<uint32_t>(length);
    if (m_capacity > needed) return;
    reserve(needed + needed / 4 + 1);
}

void Westring::release() {
    if (!isLocal()) std::free(m_text);
    m_text = m_local;
    m_capacity = kLocalCapacity;
}

bool Westring::overlaps(const wchar_t* text) const {
    return text && Alg::within(text, m_text, m_capacity);
}

bool operator==(const Westring& a, const Westring& b) {
    return wcscasecmp(a.c_str(), b.c_str()) == 0;
}
bool operator==(const Westring& a, const wchar_t* b) {
    return wcscasecmp(a.c_str(), b ? b : L"") == 0;
}
bool operator==(const wchar_t* a, const Westring& b) {
    return b == a;
}
bool operator!=(const Westring& a, const Westring& b) {
    return !(a == b);
}
bool operator!=(const Westring& a, const wchar_t* b) {
    return !(a == b);
}
bool operator!=(const wchar_t* a, const Westring& b) {
    return !(b == a);
}

Westring operator+(const Westring& a, const Westring& b) {
    Westring s = Westring::withCapacity(static_cast<unsigned>(a.length() + b.length() + 1));
    s += a;
    s += b;
    return s;
}

Westring operator+(const Westring& a, const wchar_t* b) {
    Westring s(a);
    s += b;
    return s;
}

Westring operator+(const wchar_t* a, const Westring& b) {
    Westring s(a);
    s += b;
    return s;
}

Westring operator+(const Westring& a, wchar_t c) {
    Westring s(a);
    s += c;
    return s;
}

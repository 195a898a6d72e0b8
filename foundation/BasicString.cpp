/*
 * Implements the members of a string template that keeps short texts in an in-object buffer,
 * m_local, and longer ones in a heap block. m_text points at one or the other, and m_capacity
 * counts its characters, the terminator included. The length is not stored: each call scans for
 * the terminator. Appends and inserts grow through grow(), which aborts at INT_MAX and
 * over-allocates by a quarter, while assign() sizes a new heap block by AssignFactor. Writers that
 * take a pointer first check overlaps(), since the source may lie in the string's own buffer.
 */
#include "foundation/BasicString.h"

#include "foundation/Estring.h"
#include "foundation/StringAlgorithms.h"
#include "foundation/Westring.h"

#include <climits>
#include <cstdlib>
#include <utility>

// The member definitions, instantiated once at the end of this file for the
// two string classes.

namespace {
template <class Ch> using Alg = StringAlgorithms<Ch>;
}

template <class Ch, class Derived, unsigned AssignFactor>
BasicString<Ch, Derived, AssignFactor>::BasicString(const Ch* text) : BasicString() {
    // A null pointer gives an empty string.
    if (text) assign(text, Alg<Ch>::length(text));
}

template <class Ch, class Derived, unsigned AssignFactor>
BasicString<Ch, Derived, AssignFactor>::BasicString(const Ch* text, int length) : BasicString() {
    // A null text or a length of 0 or less gives an empty string.
    if (text && length > 0) assign(text, Alg<Ch>::boundedLength(text, length));
}

template <class Ch, class Derived, unsigned AssignFactor>
BasicString<Ch, Derived, AssignFactor>::BasicString(const BasicString& other) : BasicString() {
    // The new object starts local, so a heap text gets a block of its own.
    assign(other.m_text, other.length());
}

template <class Ch, class Derived, unsigned AssignFactor>
BasicString<Ch, Derived, AssignFactor>::BasicString(BasicString&& other) noexcept : BasicString() {
    *this = std::move(other);
}

template <class Ch, class Derived, unsigned AssignFactor>
BasicString<Ch, Derived, AssignFactor>&
BasicString<Ch, Derived, AssignFactor>::operator=(const BasicString& other) {
    if (this != &other) assign(other.m_text, other.length());
    return *this;
}

// A heap block changes hands and leaves the source empty; a local text is
// simply copied.
template <class Ch, class Derived, unsigned AssignFactor>
BasicString<Ch, Derived, AssignFactor>&
BasicString<Ch, Derived, AssignFactor>::operator=(BasicString&& other) noexcept {
    if (this == &other) return *this;
    // A local text cannot change hands, because m_local lives inside the object; the source keeps
    // its copy.
    if (other.isLocal()) {
        assign(other.m_text, other.length());
        return *this;
    }
    // This string's old block is freed, and the source is reset to its empty local buffer so it no
    // longer points at the block it gave away.
    release();
    m_text = other.m_text;
    m_capacity = other.m_capacity;
    other.m_text = other.m_local;
    other.m_capacity = kLocalCapacity;
    other.m_local[0] = 0;
    return *this;
}

template <class Ch, class Derived, unsigned AssignFactor>
void BasicString<Ch, Derived, AssignFactor>::assign(const Ch* text) {
    if (!text)
        clear();
    else
        assign(text, Alg<Ch>::length(text));
}

template <class Ch, class Derived, unsigned AssignFactor>
void BasicString<Ch, Derived, AssignFactor>::assign(Ch c) {
    Ch one[2] = {c, 0};
    // A null character gives an empty string.
    assign(one, c ? 1 : 0);
}

template <class Ch, class Derived, unsigned AssignFactor>
Derived BasicString<Ch, Derived, AssignFactor>::withCapacity(unsigned capacity) {
    Derived s;
    s.reserve(capacity);
    return s;
}

template <class Ch, class Derived, unsigned AssignFactor>
Derived BasicString<Ch, Derived, AssignFactor>::concat(const Ch* a, const Ch* b) {
    int64_t na = a ? Alg<Ch>::length(a) : 0;
    int64_t nb = b ? Alg<Ch>::length(b) : 0;
    // Checked in 64 bits before the casts to unsigned and int.
    checkLength(na + nb);
    Derived s;
    s.reserve(static_cast<unsigned>(na + nb + 1));
    // With both texts null, only the terminator is written.
    Alg<Ch>::copy(s.m_text, a, static_cast<int>(na));
    Alg<Ch>::copy(s.m_text + na, b, static_cast<int>(nb));
    s.m_text[na + nb] = 0;
    return s;
}

template <class Ch, class Derived, unsigned AssignFactor>
Derived& BasicString<Ch, Derived, AssignFactor>::operator+=(const Derived& other) {
    return append(other.m_text, other.length());
}

template <class Ch, class Derived, unsigned AssignFactor>
Derived& BasicString<Ch, Derived, AssignFactor>::operator+=(const Ch* text) {
    return text ? append(text, Alg<Ch>::length(text)) : self();
}

template <class Ch, class Derived, unsigned AssignFactor>
Derived& BasicString<Ch, Derived, AssignFactor>::operator+=(Ch c) {
    // A null character would end the text, so it is not appended.
    if (c == 0) return self();
    int len = length();
    // grow returns only when capacity exceeds len+1, so the terminator fits.
    grow(int64_t{len} + 1);
    m_text[len] = c;
    m_text[len + 1] = 0;
    return self();
}

template <class Ch, class Derived, unsigned AssignFactor>
Derived& BasicString<Ch, Derived, AssignFactor>::append(const Ch* text, int count) {
    if (!text || count <= 0) return self();
    count = Alg<Ch>::boundedLength(text, count);
    int len = length();
    // The text may lie in our own buffer, which grow() can move.
    bool own = overlaps(text);
    // For s.append(s.c_str(), n) the offset is 0, and it is applied again after grow may have
    // moved the block.
    std::ptrdiff_t offset = own ? text - m_text : 0;
    grow(int64_t{len} + count);
    if (own) text = m_text + offset;
    Alg<Ch>::copy(m_text + len, text, count);
    m_text[len + count] = 0;
    return self();
}

template <class Ch, class Derived, unsigned AssignFactor>
int BasicString<Ch, Derived, AssignFactor>::length() const {
    // Linear in the text on every call.
    return Alg<Ch>::length(m_text);
}

template <class Ch, class Derived, unsigned AssignFactor>
Ch* BasicString<Ch, Derived, AssignFactor>::buffer(int length) {
    if (length < 0) length = 0;
    // Text already below length is kept, so callers may fill [0, length) in place.
    reserve(static_cast<unsigned>(length) + 1);
    m_text[length] = 0;
    return m_text;
}

template <class Ch, class Derived, unsigned AssignFactor>
void BasicString<Ch, Derived, AssignFactor>::reserve(unsigned capacity) {
    // Never shrinks.
    if (capacity <= m_capacity) return;
    if (isLocal()) {
        Ch* heap = Alg<Ch>::allocate(capacity);
        // The whole local buffer is copied, whatever the text's length.
        Alg<Ch>::copy(heap, m_local, static_cast<int>(kLocalCapacity));
        m_text = heap;
    } else {
        m_text = Alg<Ch>::reallocate(m_text, capacity);
    }
    m_capacity = capacity;
}

template <class Ch, class Derived, unsigned AssignFactor>
void BasicString<Ch, Derived, AssignFactor>::clear() {
    release();
    m_local[0] = 0;
}

template <class Ch, class Derived, unsigned AssignFactor>
void BasicString<Ch, Derived, AssignFactor>::truncate(int length) {
    if (length < 0) length = 0;
    // Only shortens: a length at or past the end changes nothing, and no block is freed.
    if (length < this->length()) m_text[length] = 0;
}

template <class Ch, class Derived, unsigned AssignFactor>
int BasicString<Ch, Derived, AssignFactor>::find(Ch c) const {
    return Alg<Ch>::find(m_text, c);
}

template <class Ch, class Derived, unsigned AssignFactor>
int BasicString<Ch, Derived, AssignFactor>::findLast(Ch c) const {
    return Alg<Ch>::findLast(m_text, c);
}

template <class Ch, class Derived, unsigned AssignFactor>
int BasicString<Ch, Derived, AssignFactor>::findNth(Ch c, int n) const {
    return Alg<Ch>::findNth(m_text, c, n);
}

template <class Ch, class Derived, unsigned AssignFactor>
int BasicString<Ch, Derived, AssignFactor>::findUnquoted(Ch c) const {
    return Alg<Ch>::findUnquoted(m_text, c);
}

template <class Ch, class Derived, unsigned AssignFactor>
int BasicString<Ch, Derived, AssignFactor>::find(const Ch* text, int from) const {
    return Alg<Ch>::template findText<false>(m_text, text, from);
}

template <class Ch, class Derived, unsigned AssignFactor>
int BasicString<Ch, Derived, AssignFactor>::findNoCase(const Ch* text, int from) const {
    return Alg<Ch>::template findText<true>(m_text, text, from);
}

template <class Ch, class Derived, unsigned AssignFactor>
Derived BasicString<Ch, Derived, AssignFactor>::substr(int start, int count) const {
    Alg<Ch>::clip(length(), start, count);
    return Derived(m_text + start, count);
}

template <class Ch, class Derived, unsigned AssignFactor>
Derived BasicString<Ch, Derived, AssignFactor>::left(int count) const {
    return substr(0, count < 0 ? 0 : count);
}

template <class Ch, class Derived, unsigned AssignFactor>
Derived& BasicString<Ch, Derived, AssignFactor>::insert(int position, const Ch* text) {
    return replace(position, 0, text);
}

template <class Ch, class Derived, unsigned AssignFactor>
Derived& BasicString<Ch, Derived, AssignFactor>::insert(int position, Ch c) {
    Ch one[2] = {c, 0};
    return replace(position, 0, one);
}

template <class Ch, class Derived, unsigned AssignFactor>
Derived& BasicString<Ch, Derived, AssignFactor>::replace(int position, int count, const Ch* text) {
    // The text is copied first, since the tail shift below may overwrite it and grow may move it.
    if (text && overlaps(text)) {
        BasicString copy(text);
        return replace(position, count, copy.m_text);
    }
    int len = length();
    Alg<Ch>::clip(len, position, count);
    int n = text ? Alg<Ch>::length(text) : 0;
    // For "hello", replace(1, 3, "EY") gives len 5, n 2, tail 1: "o" and the terminator move from
    // index 4 to 3, then "EY" goes to 1, giving "hEYo".
    int tail = len - position - count;
    grow(int64_t{len} - count + n);
    Alg<Ch>::copy(m_text + position + n, m_text + position + count, tail + 1);
    Alg<Ch>::copy(m_text + position, text, n);
    return self();
}

template <class Ch, class Derived, unsigned AssignFactor>
Derived& BasicString<Ch, Derived, AssignFactor>::erase(int position, int count) {
    // A null text inserts nothing, so the span is only removed.
    return replace(position, count, nullptr);
}

template <class Ch, class Derived, unsigned AssignFactor>
bool BasicString<Ch, Derived, AssignFactor>::startsWith(const Ch* prefix) const {
    return Alg<Ch>::startsWith(m_text, prefix);
}

template <class Ch, class Derived, unsigned AssignFactor>
bool BasicString<Ch, Derived, AssignFactor>::endsWith(const Ch* suffix) const {
    return Alg<Ch>::endsWith(m_text, suffix);
}

template <class Ch, class Derived, unsigned AssignFactor>
int BasicString<Ch, Derived, AssignFactor>::compare(const Ch* text) const {
    return Alg<Ch>::compare(m_text, text);
}

template <class Ch, class Derived, unsigned AssignFactor>
void BasicString<Ch, Derived, AssignFactor>::assign(const Ch* text, int length) {
    // A text inside our buffer but not at its start goes through a temporary; text at m_text is
    // only copied onto itself or out before release, which is harmless.
    if (overlaps(text) && text != m_text) {
        BasicString copy(text, length);
        *this = std::move(copy);
        return;
    }
    // Short texts always go into m_local, and any heap block is given back.
    if (static_cast<unsigned>(length) < kLocalCapacity) {
        // Copy before releasing: text may be our own heap block.
        Alg<Ch>::copy(m_local, text, length);
        if (!isLocal()) release();
        m_local[length] = 0;
        return;
    }
    uint32_t needed = static_cast<uint32_t>(length) + 1;
    // A heap block big enough is reused; otherwise a new block replaces the local buffer or the
    // smaller block.
    if (isLocal() || m_capacity < needed) {
        // Assigning 100 characters reserves 201 for Estring, whose factor is 2, and 101 for
        // Westring, whose factor is 1.
        uint32_t size = AssignFactor * static_cast<uint32_t>(length) + 1;
        Ch* heap = Alg<Ch>::allocate(size);
        Alg<Ch>::copy(heap, text, length);
        release();
        m_text = heap;
        m_capacity = size;
    } else {
        Alg<Ch>::copy(m_text, text, length);
    }
    m_text[length] = 0;
}

template <class Ch, class Derived, unsigned AssignFactor>
void BasicString<Ch, Derived, AssignFactor>::grow(int64_t length) {
    // Growing to 100 characters with capacity 100 reserves 100 + 25 + 1 = 126.
    checkLength(length);
    auto needed = static_cast<uint32_t>(length);
    if (m_capacity > needed) return;
    reserve(needed + needed / 4 + 1);
}

template <class Ch, class Derived, unsigned AssignFactor>
void BasicString<Ch, Derived, AssignFactor>::checkLength(int64_t length) {
    // Lengths are ints throughout; a longer text is as fatal as no memory.
    if (length >= INT_MAX) std::abort();
}

template <class Ch, class Derived, unsigned AssignFactor>
void BasicString<Ch, Derived, AssignFactor>::release() {
    // After this the string is empty only if m_local[0] is 0, which is why clear() writes it.
    if (!isLocal()) std::free(m_text);
    m_text = m_local;
    m_capacity = kLocalCapacity;
}

template <class Ch, class Derived, unsigned AssignFactor>
bool BasicString<Ch, Derived, AssignFactor>::overlaps(const Ch* text) const {
    // Any pointer into the current buffer counts, local or heap.
    return text && Alg<Ch>::within(text, m_text, m_capacity);
}

template class BasicString<wchar_t, Westring, 1>;
template class BasicString<char, Estring, 2>;

/*
 * Walks a line once from left to right, writing a colour for each character consumed. The context
 * stack tracks the open regions and states throughout. At each place the region end, region starts
 * and state changes are tried first, and only then is the character taken as part of a word or as
 * a symbol. The stack left at the end is the starting state for the next line.
 */
#include "syntax/SyntaxLineScanner.h"

#include "syntax/CSyntaxDefinition.h"

#include <algorithm>

void SyntaxLineScanner::colourLine(CContextStack& stack, const wchar_t* text, int length,
                                   uint8_t* attributes, uint8_t plain) {
    if (!stack.inUse()) {
        // max keeps a negative length from filling anything.
        std::fill(attributes, attributes + std::max(length, 0), plain);
        return;
    }
    SyntaxLineScanner(stack, text, length, attributes).run();
}

SyntaxLineScanner::SyntaxLineScanner(CContextStack& stack, const wchar_t* text, int length,
                                     uint8_t* attributes)
    : m_stack(stack), m_rules(*stack.definition()), m_text(text), m_length(length),
      m_attributes(attributes) {}

void SyntaxLineScanner::run() {
    while (m_pos < m_length) {
        // Each matcher returns true only after fill has moved m_pos, so the loop starts again at
        // the new place with the end of a region tried first.
        if (closeRegion() || openRegion() || changeState()) continue;
        if (m_rules.isWordCharacter(m_text[m_pos]))
            colourWord();
        else
            colourSymbol();
    }
    closeAtLineEnd();
}

void SyntaxLineScanner::fill(int count, uint8_t colour) {
    // Clamping keeps a match that reports more characters than remain within the line: 3 at
    // position 8 of 10 fills only 2.
    count = std::min(count, m_length - m_pos);
    std::fill(m_attributes + m_pos, m_attributes + m_pos + count, colour);
    m_pos += count;
}

bool SyntaxLineScanner::closeRegion() {
    // Only the innermost region's end is tried; the end text of an outer region inside it is
    // ordinary text.
    const CSyntaxElement* region = m_stack.top();
    if (!region) return false;
    const int n = region->endMatches(m_text, m_pos, m_length);
    if (n == 0) return false;
    fill(n, region->colour());
    m_stack.pop();
    return true;
}

bool SyntaxLineScanner::openRegion() {
    // mayStart turns most characters away with one bit test before the region list is walked.
    if (!m_rules.regionStarts().mayStart(m_text[m_pos])) return false;
    const CSyntaxElement* current = m_stack.top();
    // Regions are tried in file order, and the first active one whose start matches wins.
    for (const auto& region : m_rules.regions) {
        if (!region->isActive(current)) continue;
        const int n = region->startMatches(m_text, m_pos, m_length);
        if (n == 0) continue;
        fill(n, region->colour());
        m_stack.push(region.get());
        return true;
    }
    return false;
}

bool SyntaxLineScanner::changeState() {
    if (!m_rules.changeStarts().mayStart(m_text[m_pos])) return false;
    const CSyntaxElement* current = m_stack.top();
    for (const auto& change : m_rules.stateChanges) {
        if (!change->isActive(current)) continue;
        const int n = change->startMatches(m_text, m_pos, m_length);
        if (n == 0) continue;
        fill(n, change->colour());
        // Switch and pop drop the current state; switch and push then enter the target when one is
        // named, so a switch without a target only leaves the state.
        if (change->action() != CSyntaxStateChange::Action::Push) m_stack.pop();
        if (change->action() != CSyntaxStateChange::Action::Pop && change->target())
            m_stack.push(change->target());
        return true;
    }
    return false;
}

void SyntaxLineScanner::colourWord() {
    const CSyntaxElement* region = m_stack.top();
    const uint8_t current = region ? region->colour() : m_rules.defaultColour();
    int end = m_pos + 1;
    while (end < m_length && m_rules.isWordCharacter(m_text[end]))
        ++end;
    const wchar_t first = m_text[m_pos];
    // A run that begins with a digit is a number even when it holds letters; other runs are looked
    // up as keywords.
    const uint8_t colour =
        first >= L'0' && first <= L'9' ? numberColour(current) : wordColour(end, current);
    fill(end - m_pos, colour);
}

uint8_t SyntaxLineScanner::numberColour(uint8_t current) const {
    const CSyntaxElement* region = m_stack.top();
    // Number rules are tried from the last one defined, so a later active rule overrides an
    // earlier one.
    for (auto it = m_rules.numbers.rbegin(); it != m_rules.numbers.rend(); ++it)
        if ((*it)->isActive(region)) return (*it)->colour();
    return current;
}

uint8_t SyntaxLineScanner::wordColour(int end, uint8_t current) const {
    const CSyntaxElement* region = m_stack.top();
    // Word lists are tried in file order, so a word in two active lists takes the first list's
    // colour.
    for (const auto& list : m_rules.words)
        if (list->isActive(region) && list->contains(m_text + m_pos, end - m_pos))
            return list->colour();
    return current;
}

void SyntaxLineScanner::colourSymbol() {
    const CSyntaxElement* region = m_stack.top();
    const wchar_t c = m_text[m_pos];
    uint8_t colour = region ? region->colour() : m_rules.defaultColour();
    // Symbol lists are searched from the last one defined, so later lists win.
    for (auto it = m_rules.symbols.rbegin(); it != m_rules.symbols.rend(); ++it) {
        if ((*it)->isActive(region) && (*it)->contains(c)) {
            colour = (*it)->colour();
            break;
        }
    }
    // Inside a region with an escape character, that character and the one after it share one
    // colour, so an escaped quote cannot end a string. At the line end, fill cuts the pair to one.
    const bool escapePair = region && region->escape() && c == region->escape();
    fill(escapePair ? 2 : 1, colour);
}

void SyntaxLineScanner::closeAtLineEnd() {
    // Pops each region at the top that ends with its line, stopping at the first one that does
    // not.
    while (m_stack.top() && m_stack.top()->closesAtLineEnd())
        m_stack.pop();
}

/*
 * Builds the rule set for one file. Word characters start as the ASCII digits and letters, and
 * colour fields resolve through the class table. finish() runs once every rule has been added: it
 * gathers the start characters and links each state change to its target.
 */
#include "syntax/CSyntaxDefinition.h"

#include "console/ColourClasses.h"
#include "syntax/CSyntaxBlock.h"

CSyntaxDefinition::CSyntaxDefinition(uint8_t defaultColour) : m_defaultColour(defaultColour) {
    for (int c = '0'; c <= '9'; ++c)
        m_wordCharacters.set(static_cast<size_t>(c));
    for (int c = 'A'; c <= 'Z'; ++c) {
        m_wordCharacters.set(static_cast<size_t>(c));
        m_wordCharacters.set(static_cast<size_t>(c - 'A' + 'a'));
    }
}

// Characters at 256 or above are dropped, because the bitset covers only 0..255.
void CSyntaxDefinition::addWordCharacters(const Westring& characters) {
    for (int i = 0; i < characters.length(); ++i)
        if (static_cast<unsigned>(characters[i]) < 256)
            m_wordCharacters.set(static_cast<size_t>(characters[i]));
}

uint8_t CSyntaxDefinition::colourOf(const Estring& field) const {
    const Estring* colours = m_colourClasses.lookup(field);
    return applyColourWords(colours ? colours->c_str() : field.c_str(), m_defaultColour);
}

void CSyntaxDefinition::finish() {
    for (const auto& region : regions)
        region->addStartCharacters(m_regionStarts);
    for (auto& change : stateChanges) {
        change->addStartCharacters(m_changeStarts);
        // The target is reset first, so an unknown name, or a second finish(), leaves no stale
        // pointer; a null target means Switch only pops.
        change->setTarget(nullptr);
        for (auto& region : regions) {
            // Only named states can be pushed; line comments, strings and
            // block comments carry their kind as a name.
            if (dynamic_cast<const CSyntaxBlock*>(region.get()) &&
                region->name() == change->targetName()) {
                change->setTarget(region.get());
                break;
            }
        }
    }
}

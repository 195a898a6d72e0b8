#pragma once

#include <vector>

class CSyntaxDefinition;
class CSyntaxElement;

// The colouring state at a line start: the regions open there, innermost
// last, and the definition they belong to. Copies share the definition
// (which must outlive them) and copy only the element pointers, so saving a
// state is cheap.
class CContextStack {
public:
    CContextStack() = default;
    explicit CContextStack(const CSyntaxDefinition* definition) : m_definition(definition) {}

    const CSyntaxDefinition* definition() const { return m_definition; }
    // Whether there are rules to colour by; without them text is plain.
    bool inUse() const;

    // The innermost open region, or null at the top level.
    const CSyntaxElement* top() const { return m_regions.empty() ? nullptr : m_regions.back(); }
    void push(const CSyntaxElement* region) { m_regions.push_back(region); }
    void pop() {
        if (!m_regions.empty()) m_regions.pop_back();
    }
    int depth() const { return static_cast<int>(m_regions.size()); }

private:
    const CSyntaxDefinition* m_definition = nullptr;
    std::vector<const CSyntaxElement*> m_regions;
};

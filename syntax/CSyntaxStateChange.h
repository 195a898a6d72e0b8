#pragma once

#include "syntax/CSyntaxElement.h"

// A trigger text that changes the context stack ("statechange"): pops the
// innermost region, pushes a named state, or switches (pops, then pushes).
class CSyntaxStateChange : public CSyntaxElement {
public:
    enum class Action { Push, Pop, Switch };

    CSyntaxStateChange(uint8_t colour, Westring trigger, Action action, Westring target,
                       bool ignoreCase)
        : CSyntaxElement(colour), m_trigger(std::move(trigger)), m_action(action),
          m_targetName(std::move(target)), m_ignoreCase(ignoreCase) {}

    // The trigger is the "start" of a state change.
    int startMatches(const wchar_t* line, int pos, int length) const override {
        return matchText(line, pos, length, m_trigger, m_ignoreCase);
    }

    void addStartCharacters(StartCharacters& set) const override {
        set.add(m_trigger, m_ignoreCase);
    }

    Action action() const { return m_action; }
    const Westring& targetName() const { return m_targetName; }
    // The state pushed by Push and Switch; null when no state has the name,
    // and then only the pop of Switch happens.
    const CSyntaxElement* target() const { return m_target; }
    void setTarget(const CSyntaxElement* state) { m_target = state; }

private:
    Westring m_trigger;
    Action m_action;
    Westring m_targetName;
    const CSyntaxElement* m_target = nullptr;
    bool m_ignoreCase;
};

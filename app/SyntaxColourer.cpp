/*
 * Connects the syntax rules to the viewer's and editor's `LineColourer` interface. `install`
 * points the factory at `create`, which loads the rules for a file name and returns null when
 * loading fails. Each line is coloured by `SyntaxLineScanner`, which updates the state's context
 * stack and carries the scanner's context from one line to the next.
 */
#include "app/SyntaxColourer.h"

#include "console/ColourClasses.h"
#include "syntax/SyntaxLineScanner.h"

namespace {

class SyntaxColourState : public ColourState {
public:
    explicit SyntaxColourState(CContextStack stack) : stack(std::move(stack)) {}
    std::unique_ptr<ColourState> clone() const override {
        // The clone gets its own copy of the stack, so a state saved at one line can later be
        // resumed from that point.
        return std::make_unique<SyntaxColourState>(stack);
    }

    CContextStack stack;
};

} // namespace

void SyntaxColourer::install() {
    LineColourer::factory = create;
}

std::unique_ptr<LineColourer> SyntaxColourer::create(const Westring& fileName) {
    auto colourer = std::make_unique<SyntaxColourer>();
    if (!colourer->m_rules.load(fileName, colours[ccFileViewer])) return nullptr;
    return colourer;
}

std::unique_ptr<ColourState> SyntaxColourer::startState() const {
    return std::make_unique<SyntaxColourState>(m_rules.startState());
}

void SyntaxColourer::colourLine(const wchar_t* text, int length, ColourState& state,
                                uint8_t* attributes) const {
    // The state is cast without a check, so it must have come from this colourer's `startState` or
    // a clone of it.
    SyntaxLineScanner::colourLine(static_cast<SyntaxColourState&>(state).stack, text, length,
                                  attributes, m_rules.definition()->defaultColour());
}

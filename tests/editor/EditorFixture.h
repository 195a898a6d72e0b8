#pragma once

#include "console/KeyCodes.h"
#include "editor/Editor.h"
#include "editor/EditorFile.h"
#include "editor/EditorKeys.h"
#include "editor/EditorSearch.h"
#include "shell/Settings.h"
#include "tests/support/TempDir.h"
#include "tests/support/screen/ScreenTest.h"
#include "viewer/SearchSettings.h"

#include <initializer_list>
#include <ostream>
#include <string>

namespace VNEditor {
inline void PrintTo(const TextPosition& p, std::ostream* os) {
    *os << "(" << p.line << ", " << p.column << ")";
}
} // namespace VNEditor

namespace test {

// An editor on a headless 80 x 25 screen, fed keys straight into its key
// table (no loop), with the settings and search state at their defaults.
class EditorFixture : public ScreenTest {
protected:
    EditorFixture() : editor(console()) {
        settings().reset();
        SearchSettings::shared() = SearchSettings();
        VNEditor::EditorSearch::replaceSetting() = Westring();
        editor.fileName = Westring::fromUtf8((dir / "file.txt").c_str());
    }
    ~EditorFixture() override { settings().reset(); }

    // Puts text (lines split at '\n') into the editor, cursor at the start.
    void setText(const std::string& utf8) {
        editor.text.lines().clear();
        editor.text.lines().ensureOneLine();
        editor.text.insert({0, 0}, Westring::fromUtf8(utf8.c_str()));
        editor.setCursor({0, 0});
        editor.undo.clear();
        editor.modified = false;
    }
    std::string text() const {
        return editor.text.text({0, 0}, editor.text.end()).toUtf8().c_str();
    }
    void key(uint32_t code, uint32_t state = 0) {
        currentModifierState = state;
        VNEditor::EditorKeys::handle(editor, code);
        currentModifierState = 0;
    }
    void keys(std::initializer_list<uint32_t> codes) {
        for (uint32_t code : codes)
            key(code);
    }
    void type(const std::string& utf8) {
        Westring text = Westring::fromUtf8(utf8.c_str());
        for (int i = 0; i < text.length(); ++i)
            key(static_cast<uint32_t>(text[i]));
    }
    void at(int line, int column) { editor.setCursor({line, column}); }
    VNEditor::TextPosition cursor() const { return editor.cursor; }

    TempDir dir;
    VNEditor::Editor editor;
};

} // namespace test

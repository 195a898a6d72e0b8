// The editor's load of a file in every encoding (detected, or each one
// forced as a remembered encoding): any bytes load or fail with an error,
// and the text held never has more characters than the file has bytes.
#include "console/CConsole.h"
#include "console/HeadlessWindow.h"
#include "editor/Editor.h"
#include "editor/EditorFile.h"
#include "foundation/FileNameCodec.h"
#include "fuzz/FuzzScratch.h"

#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    static CConsole* console = [] {
        auto* c = new CConsole();
        c->setWindow(std::make_unique<HeadlessWindow>(*c));
        c->resize(80, 25);
        CConsole::setCurrent(c);
        return c;
    }();
    const EncodingMode modes[] = {EncodingUndetermined, EncodingUtf8,    EncodingUtf16LE,
                                  EncodingUtf16BE,      EncodingUtf32LE, EncodingUtf32BE,
                                  EncodingCodePage};
    VNEditor::EditorFile::LoadRequest request;
    request.remembered = modes[data[0] % 7];
    request.rememberedCodePage = data[0] & 0x80 ? 866 : 1252;
    const Westring path = FileNameCodec::toWide(fuzz::writeScratch("e", data + 1, size - 1).c_str());
    VNEditor::Editor editor(*console);
    if (VNEditor::EditorFile::load(editor, path, request) != 0) return 0;
    const Westring text = editor.text.text({0, 0}, editor.text.end());
    if (static_cast<size_t>(text.length()) > size) abort();
    return 0;
}

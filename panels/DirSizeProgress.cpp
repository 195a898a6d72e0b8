/*
 * Draws the directory-size counts. On the progress thread, update builds the dialog on its first
 * call and hands it to the base through setWindow, keeping a raw pointer to it. Each update then
 * redraws both atomic counters. showPaused builds the same dialog on the calling thread with fixed
 * counts and an OK button and runs it.
 */
#include "panels/DirSizeProgress.h"

#include "console/ColourClasses.h"
#include "dialogs/Dialog.h"
#include "panels/SizeFormat.h"
#include "shell/LocaleFormats.h"
#include "shell/Settings.h"

#include <memory>

namespace {

constexpr int kWidth = 54;
constexpr int kHeight = 8;

} // namespace

DirSizeProgress::DirSizeProgress(const std::atomic<uint64_t>* files,
                                 const std::atomic<uint64_t>* bytes, Timing timing)
    : ProgressIndicatorThread(timing), m_files(files), m_bytes(bytes) {
    start();
}

DirSizeProgress::~DirSizeProgress() {
    stop();
}

Dialog* DirSizeProgress::makeDialog() {
    auto* dialog = new Dialog(-1, -2, kWidth, kHeight, colours[ccMessages]);
    dialog->writeCentred(-1, Westring(L" Reading Directories "));
    dialog->writeText(3, 1, Westring(L"Files:"));
    dialog->writeText(3, 2, Westring(L"Total Size:"));
    return dialog;
}

void DirSizeProgress::drawCounts(Dialog& dialog, uint64_t files, uint64_t bytes) {
    wchar_t separator = settings().ThousandSep ? localeFormats().thousandsSeparator() : 0;
    // The two trailing spaces blank out any longer text left from an earlier draw.
    dialog.writeText(16, 1, SizeFormat::grouped(files, separator) + L"  ");
    dialog.writeText(16, 2, SizeFormat::grouped(bytes, separator) + L"  ");
}

void DirSizeProgress::update() {
    if (!m_dialog) {
        std::unique_ptr<Dialog> dialog(makeDialog());
        // The raw pointer is taken before the move, because the base owns the dialog after
        // setWindow.
        m_dialog = dialog.get();
        setWindow(std::move(dialog));
    }
    // The two counters are loaded separately, so they may come from slightly different moments of
    // the walk.
    drawCounts(*m_dialog, m_files->load(), m_bytes->load());
}

void DirSizeProgress::showPaused(uint64_t files, uint64_t bytes) {
    std::unique_ptr<Dialog> dialog(makeDialog());
    drawCounts(*dialog, files, bytes);
    // The {0, nullptr} entry ends the button list.
    static const Dialog::Button ok[] = {{13, "_OK"}, {0, nullptr}};
    dialog->addButtons(-1, -1, 1, ok);
    dialog->run();
}

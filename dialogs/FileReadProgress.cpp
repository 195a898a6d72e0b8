/*
 * Shows the file name and a bar of bytes done over total in a small centred dialog, built on the
 * first update and redrawn on every later one; the bar reads this object's fraction.
 */
#include "dialogs/FileReadProgress.h"

#include "console/CConsole.h"
#include "dialogs/Dialog.h"
#include "dialogs/ShortenPath.h"

FileReadProgress::FileReadProgress(const Westring& fileName, const std::atomic<uint64_t>* done,
                                   const std::atomic<uint64_t>* total, Timing timing)
    : ProgressIndicatorThread(timing), m_fileName(fileName), m_done(done), m_total(total) {
    start();
}

FileReadProgress::~FileReadProgress() {
    stop();
}

void FileReadProgress::update() {
    if (!m_dialog) {
        auto dialog = std::make_unique<Dialog>(-1, -3, 40, 5, colours[ccMessages]);
        m_dialog = dialog.get();
        Westring name = m_fileName;
        shortenPath(name, m_dialog->insideWidth());
        m_dialog->writeCentred(0, name);
        m_dialog->addProgressIndicator(1, 2, 36, &m_fraction);
        // The base now owns the window; m_dialog only borrows it.
        setWindow(std::move(dialog));
    }
    const uint64_t total = m_total->load();
    // A zero total leaves the fraction unchanged instead of dividing by zero; 250 of 1000 bytes
    // gives 0.25.
    if (total > 0) m_fraction = static_cast<float>(m_done->load()) / static_cast<float>(total);
    m_dialog->draw(-1);
}

/*
 * The base indicator starts on construction and stops on destruction. update builds the box on its
 * first call, hands it to the base with setWindow, then recomputes the fraction the bar reads
 * through m_fraction.
 */
#include "editor/EditorProgress.h"

#include "console/ColourClasses.h"
#include "dialogs/Dialog.h"
#include "dialogs/ShortenPath.h"

#include <memory>

namespace VNEditor {

EditorProgress::EditorProgress(const Westring& title, const Westring& fileName, uint64_t total)
    : m_title(L" " + title + L" "), m_fileName(fileName), m_total(total) {
    start();
}

EditorProgress::~EditorProgress() {
    stop();
}

void EditorProgress::update() {
    if (!m_dialog) {
        auto dialog = std::make_unique<Dialog>(-1, -3, 44, 5, colours[ccMessages]);
        m_dialog = dialog.get();
        m_dialog->writeCentred(-1, m_title);
        Westring name = m_fileName;
        shortenPath(name, m_dialog->insideWidth());
        m_dialog->writeCentred(0, name);
        m_dialog->addProgressIndicator(1, 2, 40, &m_fraction);
        setWindow(std::move(dialog));
    }
    // A zero total leaves the fraction at 0 rather than dividing by zero.
    if (m_total > 0)
        m_fraction = static_cast<float>(m_done.load(std::memory_order_relaxed)) /
                     static_cast<float>(m_total);
    m_dialog->draw(-1);
}

} // namespace VNEditor

#pragma once

#include "console/Win.h"
#include "foundation/Westring.h"

#include <memory>

// The small window of a delete command: "Deleting the file" and the name
// being deleted. It grows to the longest name shown in the command (at
// least 18 columns) and keeps that width until closed.
//
// Application thread only. A name is drawn only when it differs from the last.
class DeleteProgress {
public:
    DeleteProgress() = default;
    ~DeleteProgress();
    DeleteProgress(const DeleteProgress&) = delete;
    DeleteProgress& operator=(const DeleteProgress&) = delete;

    void show(const Westring& path);
    void close();
    bool shown() const { return m_window != nullptr; }

private:
    std::unique_ptr<Win> m_window;
    int m_longest = 18;
    int m_width = 0;
    Westring m_shown;
};

#pragma once

#include "dialogs/DialogElement.h"

// A bar of full and light-shade blocks showing a fraction 0 to 1 read from a
// float owned by the caller (which may be updated by the operation while a
// progress thread redraws).
class ProgressIndicator : public DialogElement {
public:
    ProgressIndicator(Dialog* dialog, int x, int y, int width, const float* fraction);

    int typeId() const override { return kProgressIndicator; }
    void draw() override;

    // Number of full cells for a fraction (0 for anything not above 0).
    static int filledCells(int width, float fraction);

private:
    int m_width;
    const float* m_fraction;
};

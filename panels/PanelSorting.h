#pragma once

class TPanel;

// The sort commands of a panel.
class PanelSorting {
public:
    // Sorts by the panel's order, keeping the cursor on its entry.
    static void sort(TPanel& panel);
    // Chooses a sort key 0..4 in the normal direction and stores it in the
    // panel's sort setting; "unsorted" re-reads to get directory order back.
    static void setKey(TPanel& panel, int key);
    // Order n <-> n + 5.
    static void reverse(TPanel& panel);

private:
    static void storeSetting(const TPanel& panel);
};

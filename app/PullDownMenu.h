#pragma once

#include "app/MenuModel.h"

#include <cstdint>
#include <memory>

class CConsole;
class Win;
struct MouseEvent;

// The pull-down menu bar over the top row. Its state (menu, item, pulled
// down or not) survives between runs so that Shift-F10 resumes where the
// user left it. Application thread.
class PullDownMenu {
public:
    explicit PullDownMenu(MenuModel& model = MenuModel::instance()) : m_model(model) {}

    // Runs the menu until an item is chosen (its code) or the user leaves
    // (0). Without `reopen` it starts on `menu`, item 0, pulled down only
    // when `pulled`; with it, where the last run ended.
    uint32_t run(CConsole& console, int menu, bool reopen, bool pulled = false);

    int currentMenu() const { return m_menu; }
    int currentItem() const { return m_item; }
    bool pulledDown() const { return m_pulled; }

private:
    // What a key or click asks of the running menu.
    enum class Step { kContinue, kChoose, kLeave };

    Step handleKey(uint32_t code);
    Step handleLetter(wchar_t letter);
    Step handlePointer(const MouseEvent& mouse);
    void selectMenu(int menu);
    void moveItem(int direction);
    void drawBar(Win& bar);
    void openBox(CConsole& console);
    void drawBox();
    int boxLeft(const CConsole& console) const;
    uint32_t chosenCode() const;

    MenuModel& m_model;
    int m_menu = 0;
    int m_item = 0;
    bool m_pulled = false;
    std::unique_ptr<Win> m_box;
    int m_boxMenu = -1;
};

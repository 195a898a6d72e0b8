/*
 * Runs a modal pull-down menu bar on the console's top row. `run` loops: it draws the bar and,
 * when pulled down, the box for the current menu, then reads one key or pointer event.
 * `handleKey`, `handleLetter` and `handlePointer` turn that event into a `Step` and change the
 * shared `m_menu`, `m_item` and `m_pulled`. `kChoose` makes `run` return the item's code through
 * `chosenCode`, and `kLeave` returns 0. The box window is cached in `m_box`, with `m_boxMenu`
 * naming the menu it was built for. `openBox` rebuilds it only when that menu changes, and `run`
 * drops it on every exit.
 */
#include "app/PullDownMenu.h"

#include "console/CConsole.h"
#include "console/ColourClasses.h"
#include "console/Win.h"
#include "shell/Help.h"

#include <cwctype>

namespace {

// Keeps the background nibble of `attribute` and takes the foreground nibble from the
// `ccMenuQuickKey` colour, so the hot letter keeps the row's background. For example, 0x1F with a
// quick-key colour of 0x0E gives 0x1E.
uint8_t withQuickKey(uint8_t attribute) {
    return static_cast<uint8_t>((attribute & 0xF0) | (colours[ccMenuQuickKey] & 0x0F));
}

} // namespace

uint32_t PullDownMenu::run(CConsole& console, int menu, bool reopen, bool pulled) {
    // With `reopen`, the menu, item and pulled state of the last run are kept, and the `menu` and
    // `pulled` arguments are ignored.
    if (!reopen) {
        m_menu = menu;
        m_item = 0;
        m_pulled = pulled;
    }
    // The bar window spans row 0 from column 0 to the last column.
    Win bar(0, 0, console.columns() - 1, 0, colours[ccMenuBar]);
    uint32_t result = 0;
    for (;;) {
        drawBar(bar);
        if (!m_pulled) {
            // Dropping the box and forgetting its menu means the next pull-down builds a fresh
            // box.
            m_box.reset();
            m_boxMenu = -1;
        } else {
            openBox(console);
            drawBox();
        }
        MouseEvent mouse;
        uint32_t code = getKey(&mouse, -1);
        // Pointer events arrive as `kbPointer`, with their details in `mouse`; every other code
        // goes to the key handler.
        Step step = code == kbPointer ? handlePointer(mouse) : handleKey(code);
        if (step == Step::kContinue) continue;
        // `kLeave` breaks out with `result` still 0.
        if (step == Step::kChoose) result = chosenCode();
        break;
    }
    // The box is released on every exit, so a reopened run builds it again.
    m_box.reset();
    m_boxMenu = -1;
    return result;
}

uint32_t PullDownMenu::chosenCode() const {
    const Menu& menu = m_model.menu(m_menu);
    // An out-of-range item gives 0, the same as leaving. This covers an empty menu, where `kbEnd`
    // leaves `m_item` at 0 with `count` 0.
    return m_item >= 0 && m_item < menu.count ? menu.items[m_item].code : 0;
}

void PullDownMenu::selectMenu(int menu) {
    // Wraps in both directions. With 5 menus, -1 becomes (−1 + 5) % 5 = 4 and 5 becomes 0.
    m_menu = (menu + MenuModel::kMenuCount) % MenuModel::kMenuCount;
    m_item = 0;
}

void PullDownMenu::moveItem(int direction) {
    const Menu& menu = m_model.menu(m_menu);
    // Steps in `direction` with wrap-around, skipping separators. The try count is bounded by
    // `count`, so a menu made only of separators stops instead of looping. Example: count 4, item
    // 3, direction +1 gives item 0.
    for (int tries = 0; tries < menu.count; ++tries) {
        m_item = (m_item + direction + menu.count) % menu.count;
        if (!menu.items[m_item].separator()) return;
    }
}

PullDownMenu::Step PullDownMenu::handleKey(uint32_t code) {
    switch (code) {
    case kbLeft:
        selectMenu(m_menu - 1);
        return Step::kContinue;
    case kbRight:
        selectMenu(m_menu + 1);
        return Step::kContinue;
    case kbUp:
    case kbDown:
        // The first Up or Down on a closed bar only pulls the menu down, without moving the item.
        if (m_pulled) moveItem(code == kbUp ? -1 : 1);
        m_pulled = true;
        return Step::kContinue;
    case kbHome:
        m_item = 0;
        return Step::kContinue;
    case kbEnd:
        // Starting one past the last item lets `moveItem(-1)` land on the last item that is not a
        // separator.
        m_item = m_model.menu(m_menu).count;
        moveItem(-1);
        return Step::kContinue;
    case kbEnter:
        if (m_pulled) return Step::kChoose;
        m_pulled = true;
        return Step::kContinue;
    case kbEsc:
    case kbF10:
        // The first Esc closes the box and a second Esc leaves; F10 leaves at once.
        if (code == kbEsc && m_pulled) {
            m_pulled = false;
            return Step::kContinue;
        }
        return Step::kLeave;
    case kbF1:
        // Help topic 100 goes with `kRight`, and every other menu gets 100 plus its index.
        Help::showHelp(m_menu == MenuModel::kRight ? 100 : 100 + m_menu);
        return Step::kContinue;
    default:
        break;
    }
    // Only letters reach quick-key matching, folded to lower case; any other code is ignored.
    if (isCharacterCode(code) && std::iswalpha(static_cast<wint_t>(code)))
        return handleLetter(static_cast<wchar_t>(std::towlower(static_cast<wint_t>(code))));
    return Step::kContinue;
}

PullDownMenu::Step PullDownMenu::handleLetter(wchar_t letter) {
    // When pulled down, an item whose hot letter matches is chosen at once. Failing that, the
    // letter is matched against the menus' quick keys, which switches menu and pulls it down.
    if (m_pulled) {
        const Menu& menu = m_model.menu(m_menu);
        for (int i = 0; i < menu.count; ++i) {
            const MenuItem& item = menu.items[i];
            if (item.separator()) continue;
            // The hot letter is a byte of the item text, widened through `unsigned char` so bytes
            // above 0x7F do not turn negative.
            wchar_t hot = static_cast<wchar_t>(static_cast<unsigned char>(item.text[item.hotKey]));
            if (static_cast<wchar_t>(std::towlower(static_cast<wint_t>(hot))) == letter) {
                m_item = i;
                return Step::kChoose;
            }
        }
    }
    // The first menu whose `quickKey` equals the lower-case letter wins.
    for (int i = 0; i < MenuModel::kMenuCount; ++i) {
        if (m_model.menu(i).quickKey == letter) {
            selectMenu(i);
            m_pulled = true;
            break;
        }
    }
    return Step::kContinue;
}

PullDownMenu::Step PullDownMenu::handlePointer(const MouseEvent& mouse) {
    bool press = mouse.kind == MouseEvent::LeftPress || mouse.kind == MouseEvent::RightPress ||
                 mouse.kind == MouseEvent::LeftDoubleClick;
    // Releases and moves change nothing.
    if (!press) return Step::kContinue;
    // A press on row 0 selects the menu under the column, keeping the item when it is already the
    // current menu.
    if (mouse.row == 0) {
        int menu = MenuModel::menuAtColumn(mouse.column);
        if (menu != m_menu) selectMenu(menu);
        m_pulled = true;
        return Step::kContinue;
    }
    if (m_pulled && m_box) {
        int x = mouse.column - m_box->originX();
        int y = mouse.row - m_box->originY();
        const Menu& menu = m_model.menu(m_menu);
        // Coordinates are taken relative to the box origin, so `y` is the item index. Any press
        // outside the items or the bar falls through to `kLeave`.
        if (x >= 0 && x < m_box->insideWidth() && y >= 0 && y < menu.count) {
            if (menu.items[y].separator()) return Step::kContinue;
            m_item = y;
            return Step::kChoose;
        }
    }
    return Step::kLeave;
}

void PullDownMenu::drawBar(Win& bar) {
    CConsole& console = bar.console();
    console.beginUpdate();
    Westring text = Westring::fromLatin1(MenuModel::barText());
    // Padding to the full width overwrites anything left on the row.
    while (text.length() < console.columns())
        text += L' ';
    bar.writeText(0, 0, text, colours[ccMenuBar]);
    const Menu& menu = m_model.menu(m_menu);
    // The current menu's title is redrawn highlighted over the plain bar.
    bar.writeText(menu.titleColumn, 0, Westring::fromLatin1(menu.title), colours[ccMenuHighlight]);
    console.endUpdate();
}

// The box is `width` + 2 columns wide, starting at the title column. If it would run past the last
// column it moves left by the overflow, clamped at 0. Example: 80 columns, title at 70, width 12
// gives right 83, so left becomes 70 − (83 − 79) = 66.
int PullDownMenu::boxLeft(const CConsole& console) const {
    const Menu& menu = m_model.menu(m_menu);
    int left = menu.titleColumn;
    int right = left + menu.width + 1;
    if (right >= console.columns()) left -= right - (console.columns() - 1);
    return left < 0 ? 0 : left;
}

void PullDownMenu::openBox(CConsole& console) {
    // The existing box is reused while it belongs to the current menu.
    if (m_box && m_boxMenu == m_menu) return;
    m_box.reset();
    const Menu& menu = m_model.menu(m_menu);
    int left = boxLeft(console);
    // The box covers rows 1 to `count` + 2: a frame row above and below one row per item.
    m_box = std::make_unique<Win>(left, 1, left + menu.width + 1, menu.count + 2, colours[ccMenu],
                                  colours[ccMenu]);
    m_boxMenu = m_menu;
}

void PullDownMenu::drawBox() {
    const Menu& menu = m_model.menu(m_menu);
    int width = menu.width;
    CConsole& console = m_box->console();
    console.beginUpdate();
    for (int i = 0; i < menu.count; ++i) {
        const MenuItem& item = menu.items[i];
        if (item.separator()) {
            // A separator starts at x −1 so its end characters join the frame on both sides, with
            // `width` rule characters between them.
            Westring line(L"\u255F");
            for (int x = 0; x < width; ++x)
                line += L'\u2500';
            line += L'\u2562';
            m_box->writeText(-1, i, line, colours[ccMenu]);
            continue;
        }
        // The current item is highlighted and every other item uses the plain menu colour.
        uint8_t attribute = i == m_item ? colours[ccMenuHighlight] : colours[ccMenu];
        Westring text;
        // The mark comes first, then the text, padded or cut to `width`. This is why the hot
        // letter is drawn at 1 + `hotKey`.
        text += item.mark;
        text += Westring::fromLatin1(item.text);
        while (text.length() < width)
            text += L' ';
        text.truncate(width);
        m_box->writeText(0, i, text, attribute);
        Westring hot(Westring::fromLatin1(item.text).substr(item.hotKey, 1));
        m_box->writeText(1 + item.hotKey, i, hot, withQuickKey(attribute));
    }
    console.endUpdate();
}

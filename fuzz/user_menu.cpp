// The user menu reader: any file, with its submenus and includes (of itself,
// of missing files, nested deeply), reads into a menu without faults, and
// every entry's row text fits the width asked for.
#include "fuzz/FuzzScratch.h"
#include "processes/MenuStore.h"
#include "processes/UserMenuReader.h"
#include "processes/UserMenuWindow.h"

#include <cstdlib>

namespace {

void ignore(const Westring&) {}

void check(const MenuStore& menu, int depth) {
    if (depth > 1000) abort();
    for (int i = 0; i < menu.count(); ++i) {
        if (UserMenuWindow::rowText(menu, i, 30).length() > 30) abort();
        if (menu.at(i).submenu) check(*menu.at(i).submenu, depth + 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::writeScratch("vn.mnu", data, size);
    MenuStore menu;
    UserMenuReader::read(menu, Westring::fromUtf8(path.c_str()), ignore);
    check(menu, 0);
    return 0;
}

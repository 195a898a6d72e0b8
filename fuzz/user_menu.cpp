// The user menu reader: any file, with its submenus and includes (of itself,
// of missing files, nested deeply), reads into a menu without faults, and
// every entry's row text fits the width asked for. The input is "menu"; the
// "vn.mnu" it may include is a small fixed menu that includes itself and a
// missing file, so the include limits are reached without reading the input
// sixty-four times over, which made each run slow.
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

const char kIncluded[] = "i: Included\n  echo !f\n{\n!include vn.mnu\n}\n!include missing.mnu\n";

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::writeScratch("vn.mnu", reinterpret_cast<const uint8_t*>(kIncluded), sizeof kIncluded - 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::writeScratch("menu", data, size);
    MenuStore menu;
    UserMenuReader::read(menu, Westring::fromUtf8(path.c_str()), ignore);
    check(menu, 0);
    return 0;
}

#include "shell/ConfigDialog.h"

#include "console/KeyCodes.h"
#include "tests/support/screen/ScreenTest.h"

#include <cstdio>

namespace {

class ConfigDialogTest : public test::ScreenTest {};

TEST_F(ConfigDialogTest, Dump) {
    Settings s;
    pushKey(27);
    configurationDialog(s);
    std::printf("%s\n", screenText().c_str());
}

} // namespace

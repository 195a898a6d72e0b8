#include "tests/app/AppFixture.h"

namespace test {
namespace {

// Quotes do not stop a program from reading "-rf" as options: a name that
// starts with "-" goes into the command line as "./-rf".
TEST_F(AppTest, NameStartingWithADashIsInsertedWithDotSlash) {
    m_root.write("tree/-rf", "x");
    m_root.write("tree/-a b", "x");
    start();
    cursorTo("-rf");
    keys({kbCtrlEnter});
    EXPECT_EQ(commandLine(), "./-rf ");
    keys({kbEsc});
    cursorTo("-a b");
    keys({kbCtrlShiftJ});
    EXPECT_EQ(commandLine(), "'./-a b' ");
}

} // namespace
} // namespace test

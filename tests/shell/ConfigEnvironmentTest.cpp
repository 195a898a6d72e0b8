/*
 * Tests EnvironmentTable, a table of names and values that can sit on a parent table. lookup
 * searches the table and then its parents, set keeps the place of a name's first definition,
 * expand replaces a leading ~/ and $NAME references, and loadProcessEnvironment copies the process
 * environment in. The tests also check that the global session, configuration and process tables
 * are chained in that order, and that expansion stops at kValueLimit.
 */
#include "shell/EnvironmentTable.h"

#include <gtest/gtest.h>
#include <string>

namespace {

TEST(ConfigEnvironment, LookupFallsThroughTheLayers) {
    EnvironmentTable process;
    EnvironmentTable config(&process);
    EnvironmentTable session(&config);
    process.set("PATH", "/bin");
    process.set("LANG", "C");
    config.set("LANG", "de_DE");
    session.set("X", "1");
    // PATH is found only in the process layer, two parents down, while the config layer's LANG
    // hides the one in the process layer.
    EXPECT_STREQ("/bin", session.lookup("PATH"));
    EXPECT_STREQ("de_DE", session.lookup("LANG"));
    EXPECT_STREQ("C", process.lookup("LANG"));
    EXPECT_EQ(nullptr, config.lookup("X"));
    EXPECT_EQ(nullptr, session.lookup("path")); // names are case-sensitive
    // An empty value removes the entry instead of storing it, so the lookup reaches the process
    // layer again and the count drops to 0.
    config.set("LANG", "");
    EXPECT_STREQ("C", session.lookup("LANG"));
    EXPECT_EQ(0, config.count());
}

TEST(ConfigEnvironment, SetKeepsFirstOrder) {
    EnvironmentTable table;
    table.set("A", "1");
    table.set("B", "2");
    // Redefining A replaces its value in place at index 0 instead of appending a second entry.
    table.set("A", "3");
    ASSERT_EQ(2, table.count());
    EXPECT_STREQ("A", table.name(0).c_str());
    EXPECT_STREQ("3", table.value(0).c_str());
    table.remove("A");
    EXPECT_STREQ("B", table.name(0).c_str());
}

TEST(ConfigEnvironment, Expansion) {
    EnvironmentTable process;
    EnvironmentTable table(&process);
    process.set("HOME", "/home/u");
    table.set("V_1", "val");
    struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"~/docs", "/home/u/docs"},
        {"~docs", "~docs"},
        {"a/~/b", "a/~/b"},
        {"$V_1", "val"},
        {"$V_1$x", "valx"},
        {"$V_1$$x", "val"},
        {"[$V_1]", "[val]"},
        {"$UNSET/x", "/x"},
        {"$", "$"},
        {"5$ and $-", "5$ and $-"},
        {"$HOME$HOME", "/home/uHOME"},
    };
    // A $ that directly follows a name ends it and is dropped, so $HOME$HOME gives /home/u and
    // then the plain text HOME, and $V_1$$x looks up an unset x. A $ with no name after it, and a
    // ~ not at the start before a /, stay as written.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_STREQ(c.out, table.expand(c.in).c_str());
    }
}

TEST(ConfigEnvironment, ProcessLayerReadsTheEnvironment) {
    // The value holds '=', so the load must split each entry at its first '=' only.
    setenv("VARNEL_TEST_VALUE", "a=b", 1);
    EnvironmentTable table;
    table.loadProcessEnvironment();
    // The variable is removed before the check, so the table must hold its own copy of the value.
    unsetenv("VARNEL_TEST_VALUE");
    EXPECT_STREQ("a=b", table.find("VARNEL_TEST_VALUE"));
}

TEST(ConfigEnvironment, LayersAreChainedAndTheBottomOneIsFilled) {
    EXPECT_EQ(&configEnvironment(), sessionEnvironment().parent());
    EXPECT_EQ(&processEnvironment(), configEnvironment().parent());
    const char* path = getenv("PATH");
    ASSERT_NE(nullptr, path);
    EXPECT_STREQ(path, sessionEnvironment().lookup("PATH"));
}

TEST(ConfigEnvironment, ExpansionStopsAtTheLimit) {
    EnvironmentTable table;
    // Two copies of H plus two slashes come to exactly kValueLimit, which still counts as fitting.
    // One more character is cut off and sets tooLong.
    std::string half(EnvironmentTable::kValueLimit / 2 - 1, 'x');
    table.set("H", half.c_str());
    bool tooLong = true;
    EXPECT_EQ(EnvironmentTable::kValueLimit, table.expand("$H/$H/", &tooLong).length());
    EXPECT_FALSE(tooLong);
    Estring cut = table.expand("$H/$H/!", &tooLong);
    EXPECT_TRUE(tooLong);
    EXPECT_EQ(EnvironmentTable::kValueLimit, cut.length());
    table.expand("$H:$H:$H:$H", &tooLong);
    EXPECT_TRUE(tooLong);
}

} // namespace

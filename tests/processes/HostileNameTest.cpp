// Hostile file names put into command templates and run through the shell:
// whatever the name and wherever the template puts it, the command runs no
// part of the name. A payload would create the marker file.
#include "processes/CommandMacros.h"
#include "foundation/FileNameCodec.h"
#include "tests/processes/ProcessTestFixture.h"
#include "tests/support/HostileNames.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const char* const kTemplates[] = {
    "cat !",
    "cat '!'",
    "cat \"!\"",
    "cat !f",
    "cat x!.y",
    "echo \"$(cat !)\"",
    "echo \"$(cat \"!\")\"",
    "echo $(cat !)",
    "echo `cat !`",
    "echo \"`cat !`\"",
    "cat \\!",
    "cat \"\\!\"",
    "echo 'a\\!'",
    "sh -c 'cat !'",
    "sh -c \"cat !\"",
    "sh -c 'cat \"!\"'",
    "sh -c \"cat '!'\"",
    "sh -c 'echo \"$(cat !)\"'",
    "sh -ec 'cat !f'",
    "sh -c 'sh -c \"cat !\"'",
    "eval \"cat !\"",
    "(cat !)",
    "tar cf x.tar !l",
    "cat !l",
};

// The shared hostile names and a few more that fool quoting itself.
std::vector<std::string> names() {
    std::vector<std::string> all = test::hostileNames();
    for (const char* name : {"\\", "\\\"$(touch MARK)\\\"", "'$(touch MARK)'", ")$(touch MARK)(",
                             "--checkpoint=1", "--checkpoint-action=exec=touch MARK"})
        all.push_back(name);
    return all;
}

class HostileNameTest : public test::ProcessTest {
protected:
    // Runs the command with sh in the temporary directory; true when the
    // marker appeared.
    bool ranPayload(const std::string& command) {
        const pid_t pid = fork();
        if (pid == 0) {
            if (chdir(dir.path().c_str()) != 0) _exit(127);
            const int null = open("/dev/null", O_RDWR);
            dup2(null, 0);
            dup2(null, 1);
            dup2(null, 2);
            execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        const bool marked = test::fileExists(dir / "MARK");
        unlink((dir / "MARK").c_str());
        return marked;
    }
};

TEST_F(HostileNameTest, NoTemplateRunsAnyPartOfAName) {
    left.path = Westring::fromUtf8(dir.path().c_str());
    for (const std::string& name : names()) {
        left.freeEntries();
        left.append(entry::create(FileNameCodec::toWide(name.c_str()).c_str()));
        dir.write(name, "x"); // so that commands that read it succeed
        addEntry("--checkpoint-action=exec=touch MARK");
        left.entries[0]->tagged = 1;
        left.entries[1]->tagged = 1;
        left.recountTags();
        left.cursorRow = 0;
        for (const char* text : kTemplates) {
            SCOPED_TRACE(std::string(text) + "  with  " + name);
            for (int k = 0; k < left.count; ++k)
                left.entries[k]->tagged = 1;
            left.recountTags();
            CommandMacros::Context context;
            context.active = &left;
            context.other = &right;
            Westring command;
            ASSERT_EQ(CommandMacros::expand(Westring::fromUtf8(text), context,
                                            CommandMacros::kNormal, command),
                      0);
            const std::string line = FileNameCodec::toBytes(command).c_str();
            EXPECT_FALSE(ranPayload(line)) << line;
        }
        unlink((dir / name).c_str());
    }
}

// The name reaches the program as it is, in every quoting context, where
// the template does not ask the shell to read it again.
TEST_F(HostileNameTest, NamesArriveAsOneUnchangedWord) {
    const char* const templates[] = {"printf %s !",
                                     "printf %s \"!\"",
                                     "printf %s '!'",
                                     "printf %s \"$(printf %s !)\"",
                                     "printf %s \"`printf %s !`\"",
                                     "sh -c 'printf %s !'",
                                     "sh -c \"printf %s !\""};
    const char* const names[] = {"$(touch MARK)", "a'b\"c", "it's \\ `x`", "-rf", "plain"};
    for (const char* name : names) {
        left.freeEntries();
        addEntry(name);
        const std::string expected = name[0] == '-' ? std::string("./") + name : name;
        for (const char* text : templates) {
            SCOPED_TRACE(std::string(text) + "  with  " + name);
            CommandMacros::Context context;
            context.active = &left;
            Westring command;
            ASSERT_EQ(CommandMacros::expand(Westring::fromUtf8(text), context,
                                            CommandMacros::kNormal, command),
                      0);
            const std::string line = std::string(command.toUtf8().c_str()) + " > out";
            ranPayload(line);
            EXPECT_EQ(test::readFile(dir / "out"), expected) << line;
        }
    }
}

} // namespace

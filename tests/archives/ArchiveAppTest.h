#pragma once

#include "archives/CArchive.h"
#include "console/KeyCodes.h"
#include "tests/app/AppFixture.h"
#include "tests/archives/ListingHelpers.h"

#include <algorithm>
#include <dirent.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace test {

// The program with the real archivers, which run on a pseudo-terminal as
// the user would see them; temporary files go to a private TMP. Left panel:
// tree/ with sample.zip and sample.tar; right panel: dest/.
class ArchiveAppTest : public AppTest {
protected:
    using Lines = std::vector<std::string>;

    ArchiveAppTest() {
        char* cwd = getcwd(nullptr, 0);
        m_cwd = cwd ? cwd : "/";
        free(cwd);
        setenv("SHELL", "/bin/sh", 1);
        setenv("TMP", m_temp.path().c_str(), 1);
        alarm(120);
    }
    ~ArchiveAppTest() override {
        m_application.reset(); // its member copies go before TMP does
        alarm(0);
        unsetenv("TMP");
        if (chdir(m_cwd.c_str()) != 0) ADD_FAILURE() << "cannot return to " << m_cwd;
    }
    void SetUp() override {
        m_root.write("tree/sample.zip", readFile(fixture("sample.zip")));
        m_root.write("tree/sample.tar", readFile(fixture("sample.tar")));
        m_dest = m_root.mkdir("dest");
        start({"-r", m_dest});
    }
    void enter(const char* archive) {
        cursorTo(archive);
        keys({kbEnter});
        ASSERT_TRUE(active().inArchive());
    }
    // The files of an archive as the listing reads them.
    Lines filesOf(const std::string& path) {
        CArchive archive;
        if (archive.open(Westring::fromUtf8(path.c_str())) != 0) return {"(no archive)"};
        return files(archive);
    }
    // The names in a directory, "." names left out.
    static Lines namesIn(const std::string& dir) {
        Lines out;
        DIR* d = opendir(dir.c_str());
        for (dirent* e = d ? readdir(d) : nullptr; e; e = readdir(d))
            if (e->d_name[0] != '.') out.push_back(e->d_name);
        if (d) closedir(d);
        std::sort(out.begin(), out.end());
        return out;
    }
    void tag(std::initializer_list<const char*> names) {
        for (const char* n : names) {
            cursorTo(n);
            keys({kbIns});
        }
    }
    std::string m_cwd;
    std::string m_dest;
    TempDir m_temp;
};

} // namespace test

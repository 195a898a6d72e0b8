#include "panels/CTreeScanner.h"

#include "foundation/FileNameCodec.h"
#include "panels/CMountPointList.h"
#include "panels/CTree.h"
#include "panels/DetachedCall.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <deque>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_set>
#include <vector>

namespace {

// How often the stop check runs (directories between checks).
constexpr int kCheckEvery = 64;

bool isDot(const char* name) {
    return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
}

// Calls found(name) for every subdirectory of the open directory fd (which
// it takes over), links excluded, in name order.
template <class Found> void forEachSubdirectory(int fd, Found found) {
    DIR* dir = fdopendir(fd);
    if (!dir) {
        close(fd);
        return;
    }
    std::vector<std::string> names;
    while (struct dirent* d = readdir(dir)) {
        if (isDot(d->d_name)) continue;
        bool directory = d->d_type == DT_DIR;
        if (d->d_type == DT_UNKNOWN) {
            struct stat status;
            directory = fstatat(dirfd(dir), d->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
                        S_ISDIR(status.st_mode);
        }
        if (directory) names.emplace_back(d->d_name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    for (const std::string& name : names)
        found(name.c_str());
}

int openDirectory(int parentFd, const char* name) {
    return openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

} // namespace

bool CTreeScanner::scan(CTree& tree, const StopCheck& stop) {
    CTree fresh(tree.rootPath());
    if (!scanInto(fresh, stop)) return false;
    tree.adopt(fresh);
    tree.loaded = true;
    tree.modified = true;
    return true;
}

// The scan's own state: the reading thread fills `fresh`, the caller reads
// the count and may give up on it.
struct CTreeScanner::Job {
    explicit Job(const Westring& root) : fresh(root) {}
    CTree fresh;
    std::atomic<int> found{0};
    std::atomic<bool> cancelled{false};
};

bool CTreeScanner::scanApart(CTree& tree, const StopCheck& stop) {
    auto job = std::make_shared<Job>(tree.rootPath());
    const int completed = DetachedCall::run(
        [job] {
            return scanInto(job->fresh, [&job = *job](int found) {
                job.found = found;
                return job.cancelled.load();
            });
        },
        [&] { return stop && stop(job->found.load()); }, 0);
    if (!completed) {
        job->cancelled = true;
        return false;
    }
    // As in scan(), a stop asked for at the very end keeps nothing.
    if (stop && stop(job->found.load())) return false;
    tree.adopt(job->fresh);
    tree.loaded = true;
    tree.modified = true;
    return true;
}

bool CTreeScanner::scanInto(CTree& fresh, const StopCheck& stop) {
    // Each queued node carries its full system path, built once from its
    // parent's, so no directory's path is assembled twice.
    struct Pending {
        TREENODE* node;
        std::string path;
    };
    std::deque<Pending> queue;
    queue.push_back({fresh.root(), FileNameCodec::toBytes(fresh.rootPath()).c_str()});
    // Pseudo file systems (/proc, /sys...) appear as directories but are
    // not entered: their contents are the kernel's, not the user's, and
    // change all the time. Nor are mounts whose server does not answer,
    // where the scan would hang.
    std::vector<std::string> skipped = CMountPointList::mountPointsNotEntered();
    std::unordered_set<std::string> notEntered(skipped.begin(), skipped.end());
    int found = 0, sinceCheck = 0;
    while (!queue.empty()) {
        Pending item = std::move(queue.front());
        queue.pop_front();
        if (++sinceCheck >= kCheckEvery) {
            sinceCheck = 0;
            if (stop && stop(found)) return false;
        }
        int fd = openDirectory(AT_FDCWD, item.path.c_str());
        if (fd < 0) continue;
        TREENODE* last = nullptr;
        std::string base = item.path;
        if (base.empty() || base.back() != '/') base += '/';
        forEachSubdirectory(fd, [&](const char* name) {
            TREENODE* child = fresh.addChild(item.node, FileNameCodec::toWide(name), last);
            if (!child) return;
            last = child;
            ++found;
            std::string path = base + name;
            if (!notEntered.count(path)) queue.push_back({child, std::move(path)});
        });
    }
    return !(stop && stop(found));
}

int CTreeScanner::rescanWaitMs = 500;

bool CTreeScanner::rescanLevel(CTree& tree, TREENODE* node) {
    const std::string path = FileNameCodec::toBytes(tree.pathOf(node)).c_str();
    // Listed apart: a directory that does not answer in time counts as one
    // that cannot be read.
    std::vector<std::string> found;
    auto list = [path](std::vector<std::string>& out) {
        int fd = openDirectory(AT_FDCWD, path.c_str());
        if (fd < 0) return errno;
        forEachSubdirectory(fd, [&out](const char* name) { out.emplace_back(name); });
        return 0;
    };
    if (DetachedCall::fetch<std::vector<std::string>>("subdirectories:" + path, list, found,
                                                      DetachedCall::after(rescanWaitMs),
                                                      ETIMEDOUT) != 0)
        return false;
    std::vector<Westring> names;
    std::unordered_set<std::wstring> present;
    for (const std::string& name : found) {
        names.push_back(FileNameCodec::toWide(name.c_str()));
        present.insert(names.back().c_str());
    }
    bool changed = false;
    std::unordered_set<std::wstring> known;
    for (TREENODE* c = node->child; c;) {
        TREENODE* next = c->next;
        if (present.count(c->name.c_str())) {
            known.insert(c->name.c_str());
        } else {
            tree.remove(c);
            changed = true;
        }
        c = next;
    }
    for (const Westring& name : names)
        if (!known.count(name.c_str()) && tree.addChild(node, name)) changed = true;
    return changed;
}

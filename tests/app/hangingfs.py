#!/usr/bin/python3
"""A FUSE file system whose server stops answering, as a network mount does
when its server goes away: the root answers and lists two names, but asking
for the status of anything inside, or for the file system's figures, never
returns.

    hangingfs.py MOUNTPOINT [STATE_DIRECTORY]

With a state directory, everything answers while the file "answer" exists
there (a directory "sub", an empty "file" and a zip archive "a.zip"
holding "member.txt"), and the server makes the file "stuck" there when a
call starts to hang.
"""
import errno
import io
import os
import stat
import sys
import threading
import time
import zipfile

import fusepy


def small_zip():
    data = io.BytesIO()
    with zipfile.ZipFile(data, "w") as archive:
        archive.writestr("member.txt", "inside\n")
    return data.getvalue()


ZIP = small_zip()


class HangingFs(fusepy.Operations):
    def __init__(self, state):
        self.state = state
        self.never = threading.Event()
        self.started = time.time()

    def answering(self):
        return self.state is not None and os.path.exists(os.path.join(self.state, "answer"))

    def hang(self):
        if self.state is not None:
            open(os.path.join(self.state, "stuck"), "w").close()
        self.never.wait()
        raise fusepy.FuseOSError(errno.EIO)

    def attributes(self, mode, links):
        return dict(st_mode=mode, st_nlink=links, st_uid=os.getuid(), st_gid=os.getgid(),
                    st_atime=self.started, st_mtime=self.started, st_ctime=self.started)

    def getattr(self, path, fh=None):
        if path == "/":
            return self.attributes(stat.S_IFDIR | 0o755, 2)
        if not self.answering():
            self.hang()
        if path == "/sub":
            return self.attributes(stat.S_IFDIR | 0o755, 2)
        if path == "/file":
            return self.attributes(stat.S_IFREG | 0o644, 1)
        if path == "/a.zip":
            return dict(self.attributes(stat.S_IFREG | 0o644, 1), st_size=len(ZIP))
        raise fusepy.FuseOSError(errno.ENOENT)

    def readdir(self, path, fh):
        return [".", ".."] + (["sub", "file", "a.zip"] if path == "/" else [])

    def read(self, path, size, offset, fh):
        if not self.answering():
            self.hang()
        return ZIP[offset:offset + size] if path == "/a.zip" else b""

    def statfs(self, path):
        if not self.answering():
            self.hang()
        return dict(f_bsize=4096, f_frsize=4096, f_blocks=1000, f_bfree=500, f_bavail=500)


if __name__ == "__main__":
    state = sys.argv[2] if len(sys.argv) > 2 else None
    # Nothing is cached, so a file system that stops answering is asked again.
    fusepy.FUSE(HangingFs(state), sys.argv[1], foreground=True, nothreads=False,
                attr_timeout=0, entry_timeout=0, negative_timeout=0)

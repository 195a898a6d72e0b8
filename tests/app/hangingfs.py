#!/usr/bin/python3
"""A FUSE file system whose server stops answering, as a network mount does
when its server goes away: the root answers and lists two names, but asking
for the status of anything inside never returns.

    hangingfs.py MOUNTPOINT
"""
import errno
import os
import stat
import sys
import threading
import time

import fusepy


class HangingFs(fusepy.Operations):
    def __init__(self):
        self.never = threading.Event()

    def getattr(self, path, fh=None):
        if path == "/":
            now = time.time()
            return dict(st_mode=stat.S_IFDIR | 0o755, st_nlink=2, st_uid=os.getuid(),
                        st_gid=os.getgid(), st_atime=now, st_mtime=now, st_ctime=now)
        self.never.wait()
        raise fusepy.FuseOSError(errno.EIO)

    def readdir(self, path, fh):
        return [".", "..", "sub", "file"]


if __name__ == "__main__":
    fusepy.FUSE(HangingFs(), sys.argv[1], foreground=True, nothreads=False)

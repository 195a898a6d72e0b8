#pragma once

#include "archives/ArchiveSource.h"
#include "foundation/BlockCacheFile.h"
#include "foundation/Westring.h"

// An archive file read through the block cache, so that the many small
// header reads of a listing cost a copy from memory each.
class FileArchiveSource : public ArchiveSource {
public:
    // 0 or the errno value of opening the file.
    int open(const Westring& path);
    int64_t size() const override { return m_size; }

protected:
    bool readChecked(int64_t offset, void* out, size_t n) override;

private:
    BlockCacheFile m_file;
    int64_t m_size = 0;
};

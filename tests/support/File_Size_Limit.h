// Makes every write that grows a regular file past a size fail, as a full disk makes it fail,
// for as long as it lives: the process's file size limit is lowered and the signal the kernel
// sends for a write past it is ignored, so the write returns EFBIG instead.
#pragma once

#include <sys/resource.h>

#include <csignal>

class File_Size_Limit {
public:
    explicit File_Size_Limit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &before_);
        struct rlimit lowered = before_;
        lowered.rlim_cur = bytes;
        set_ = setrlimit(RLIMIT_FSIZE, &lowered) == 0;
        signal_before_ = signal(SIGXFSZ, SIG_IGN);
    }
    ~File_Size_Limit()
    {
        if (set_) setrlimit(RLIMIT_FSIZE, &before_);
        signal(SIGXFSZ, signal_before_);
    }
    bool Set() const { return set_; }
    File_Size_Limit(const File_Size_Limit &) = delete;
    File_Size_Limit &operator=(const File_Size_Limit &) = delete;

private:
    struct rlimit before_ {};
    bool set_ = false;
    void (*signal_before_)(int) = SIG_DFL;
};

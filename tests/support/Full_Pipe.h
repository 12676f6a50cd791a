// Pipes nobody reads, full: standard error or a log that takes nothing more without waiting.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

// Fills a pipe until it takes nothing more, leaving its end blocking as it was.
inline void Fill_Pipe(int end)
{
    static char block[4096];
    fcntl(end, F_SETFL, O_NONBLOCK);
    while (write(end, block, sizeof block) > 0) {
    }
    fcntl(end, F_SETFL, 0);
}

// The write end of a new full pipe, its read end in read_end when asked for (else left open,
// so that writes wait rather than fail). For a forked child: a pipe that cannot be made ends it.
inline int Full_Pipe(int *read_end = nullptr)
{
    int ends[2];
    if (pipe(ends) != 0) std::_Exit(5);
    Fill_Pipe(ends[1]);
    if (read_end != nullptr) *read_end = ends[0];
    return ends[1];
}

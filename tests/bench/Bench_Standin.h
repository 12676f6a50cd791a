// A benchmark on the stand-in installation the build writes (TOLVA_BINARY_DIR/standin), which is also
// the data ./run.sh plays on: the benchmark reads it and never writes it. The engine it starts keeps
// the user's files (RAROZ.SET, saved games) in a folder of the benchmark's own, made new for the run
// and removed at its exit; and the benchmark checks at its end that the installation holds what it
// held at its start, byte for byte, no file of it written again.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include "Standin_Engine.h"
#include "Test_Temp_Dir.h"

// Standin_Engine_Start with a user folder of the run's own.
inline void Bench_Standin_Engine_Start(void)
{
    static Test_Temp_Dir user;
    Standin_Engine_Start(user.path.c_str());
}

// What the stand-in installation holds, taken on construction; Changes() compares it with what it
// holds then.
class Bench_Standin_Guard {
public:
    Bench_Standin_Guard() : m_before(Snapshot()) {}

    // "" when every file is there as it was, never written again, and no other came; otherwise the
    // names of those made, written or gone.
    std::string Changes() const
    {
        const std::map<std::string, uint64_t> now = Snapshot();
        std::string changes;
        const auto say = [&](const char *what, const std::string &name) {
            changes += (changes.empty() ? "" : ", ") + std::string(what) + " " + name;
        };
        for (const auto &[name, digest] : now) {
            const auto was = m_before.find(name);
            if (was == m_before.end())
                say("made", name);
            else if (was->second != digest)
                say("written", name);
        }
        for (const auto &entry : m_before)
            if (now.find(entry.first) == now.end()) say("gone", entry.first);
        return changes;
    }

private:
    // Each file below the installation by its path there, with a digest (FNV-1a) of its bytes and of
    // what a write puts anew: the file's number (a write through a temporary and a rename) and its
    // time of change.
    static std::map<std::string, uint64_t> Snapshot()
    {
        namespace fs = std::filesystem;
        const fs::path root = TOLVA_BINARY_DIR "/standin";
        std::map<std::string, uint64_t> files;
        std::error_code failed;
        for (fs::recursive_directory_iterator it(root, failed), end; !failed && it != end; it.increment(failed)) {
            const std::string name = fs::relative(it->path(), root).string();
            if (!it->is_regular_file()) {
                files[name + "/"] = 0;
                continue;
            }
            std::ifstream in(it->path(), std::ios::binary);
            std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            struct stat info = {};
            if (stat(it->path().c_str(), &info) == 0) {
                const uint64_t identity[3] = {(uint64_t)info.st_ino, (uint64_t)info.st_mtim.tv_sec,
                                              (uint64_t)info.st_mtim.tv_nsec};
                const char *from = reinterpret_cast<const char *>(identity);
                bytes.insert(bytes.end(), from, from + sizeof identity);
            }
            uint64_t digest = 14695981039346656037ull;
            for (char c : bytes) digest = (digest ^ (uint8_t)c) * 1099511628211ull;
            files[name] = digest;
        }
        return files;
    }

    std::map<std::string, uint64_t> m_before;
};

// A fresh temporary folder per test, removed afterwards.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <unistd.h>

// The one temporary-folder helper of the tests: made with mkdtemp (a fresh name, never an
// existing folder), removed with std::filesystem, never through a shell.
// A death test's child of the "threadsafe" style runs its test again from the start, making folders
// of its own, and ends without running destructors: those folders carry the test process's number
// in their names, and that process removes them when it removes a folder of its own.
struct Test_Temp_Dir {
    std::string path;
    Test_Temp_Dir()
    {
        const std::string name =
            In_Death_Test_Child() ? Child_Prefix((long)getppid()) + "XXXXXX" : std::string("tolva-test.XXXXXX");
        std::string pattern = (std::filesystem::temp_directory_path() / name).string();
        if (mkdtemp(pattern.data()) == nullptr) {
            fprintf(stderr, "cannot make a temporary folder from %s\n", pattern.c_str());
            abort();
        }
        path = pattern;
    }
    ~Test_Temp_Dir()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
        if (In_Death_Test_Child()) return;
        const std::string prefix = Child_Prefix((long)getpid());
        std::filesystem::directory_iterator entries(std::filesystem::temp_directory_path(), ignored);
        for (; !ignored && entries != std::filesystem::directory_iterator(); entries.increment(ignored)) {
            std::error_code left;
            if (entries->path().filename().string().rfind(prefix, 0) == 0)
                std::filesystem::remove_all(entries->path(), left);
        }
    }
    // GoogleTest starts such a child as the test program again, with this option on its command line.
    // Read once: a process's command line does not change.
    static bool In_Death_Test_Child()
    {
        static const bool child = [] {
            std::ifstream in("/proc/self/cmdline", std::ios::binary);
            std::string argument;
            while (std::getline(in, argument, '\0')) {
                if (argument.rfind("--gtest_internal_run_death_test", 0) == 0) return true;
            }
            return false;
        }();
        return child;
    }
    static std::string Child_Prefix(long test_process)
    {
        return "tolva-test.child-of-" + std::to_string(test_process) + ".";
    }
    Test_Temp_Dir(const Test_Temp_Dir &) = delete;
    Test_Temp_Dir &operator=(const Test_Temp_Dir &) = delete;
    std::string operator/(const std::string &name) const { return path + "/" + name; }
};

// A folder name of exactly length characters inside base (so removing base removes it), in pieces
// a folder name may have (none longer than 200 characters); the folder is not made. length leaves
// room for at least one character below base.
inline std::string Long_Folder(const std::string &base, size_t length)
{
    std::string folder = base;
    if (folder.empty() || folder.back() != '/') folder += '/';
    if (length <= folder.size()) {
        fprintf(stderr, "Long_Folder: %zu characters leave no room below %s\n", length, base.c_str());
        abort();
    }
    while (folder.size() < length) folder += folder.size() % 200 == 0 && folder.back() != '/' ? '/' : 'd';
    if (folder.back() == '/') folder.back() = 'd';
    return folder;
}

inline void Write_Text(const std::string &path, const std::string &text)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

inline std::string Read_Text(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// How many times part stands in text (overlapping counted): a message said once, or more.
inline size_t Count_Occurrences(const std::string &text, const std::string &part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) count++;
    return count;
}

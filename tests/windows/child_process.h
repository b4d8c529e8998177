// Windows tests that need a second process run their own program again: the
// child is told its role by its first argument, and the program's main()
// (ORTH_CHILD_MAIN) sends it there instead of to the tests.
#ifndef ORTH_TESTS_WINDOWS_CHILD_PROCESS_H
#define ORTH_TESTS_WINDOWS_CHILD_PROCESS_H

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

namespace orthtest {

// Starts this program with `arguments` (each quoted); the process handle, or
// null when it cannot be started.
inline HANDLE StartChild(const std::vector<std::string>& arguments) {
    char program[MAX_PATH];
    DWORD length = GetModuleFileNameA(nullptr, program, sizeof program);
    if (length == 0 || length >= sizeof program) return nullptr;
    std::string command = std::string("\"") + program + "\"";
    for (const std::string& argument : arguments) command += " \"" + argument + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(program, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        return nullptr;
    }
    CloseHandle(process.hThread);
    return process.hProcess;
}

// Waits up to 60 s for a file to appear (a child's sign that it is ready).
inline bool AwaitFile(const std::string& path) {
    for (int i = 0; i < 6000; ++i) {
        if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) return true;
        Sleep(10);
    }
    return false;
}

// Makes an empty file (a sign to a waiting child).
inline void SignalFile(const std::string& path) {
    HANDLE handle = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
}

// Waits for a child and gives its exit code (-1 when it cannot be known).
inline int WaitChild(HANDLE child) {
    if (child == nullptr) return -1;
    WaitForSingleObject(child, INFINITE);
    DWORD code = 0;
    bool known = GetExitCodeProcess(child, &code) != 0;
    CloseHandle(child);
    return known ? static_cast<int>(code) : -1;
}

}  // namespace orthtest

// The program's main(): `ORTH_CHILD_MAIN(RunChild)` with
// `int RunChild(int argc, char** argv)` answering 2 when argv holds no role.
#define ORTH_CHILD_MAIN(runChild)               \
    int main(int argc, char** argv) {           \
        int role = runChild(argc, argv);        \
        if (role != 2) return role;             \
        ::testing::InitGoogleTest(&argc, argv); \
        return RUN_ALL_TESTS();                 \
    }

#endif

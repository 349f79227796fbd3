// kobu_e2e.exe <case> <folder of Kobu.exe>: runs one end-to-end case against the real program.
// kobu_e2e.exe --list prints the cases; --check-list NAMES... compares them with the names the
// build lists; --warm-up shows and destroys one window, which brings up Wine's desktop process
// before the cases run; --screenshots DIR <folder of Kobu.exe> saves pictures of Kobu's windows.
#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "cases_win32.h"
#include "screenshots_win32.h"

using namespace e2e;

namespace {

int run_case(const Case& c, const char* program_dir) {
    DWORD start = GetTickCount();
    try {
        Kobu k(c.name, program_dir);
        c.run(k);
    } catch (const CaseFailed& f) {
        std::printf("FAIL %s: %s\n", c.name, f.message.c_str());
        return 1;
    }
    std::printf("PASS %s (%lu ms)\n", c.name, GetTickCount() - start);
    return 0;
}

// A case left out of e2e.cmake would never run; a listed name without a case fails on its own.
int check_list(int count, char** names) {
    std::multiset<std::string> listed(names, names + count);
    int problems = 0;
    for (const Case& c : registered_cases()) {
        auto n = listed.count(c.name);
        if (n != 1) {
            std::printf("FAIL case %s is listed %zu times in tests/e2e/e2e.cmake\n", c.name, n);
            ++problems;
        }
        listed.erase(c.name);
    }
    for (const std::string& name : listed) {
        std::printf("FAIL %s is listed in tests/e2e/e2e.cmake but no case has that name\n",
                    name.c_str());
        ++problems;
    }
    std::string last;
    for (const Case& c : registered_cases()) {
        if (last == c.name) {
            std::printf("FAIL two cases are named %s\n", c.name);
            ++problems;
        }
        last = c.name;
    }
    if (problems == 0) std::printf("PASS %zu cases, all listed\n", registered_cases().size());
    return problems == 0 ? 0 : 1;
}

int warm_up() {
    HWND w = CreateWindowA("STATIC", "warm-up", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr,
                           nullptr, nullptr, nullptr);
    DestroyWindow(w);
    return w ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    setvbuf(stdout, nullptr, _IONBF, 0);
    if (argc == 2 && std::strcmp(argv[1], "--list") == 0) {
        for (const Case& c : registered_cases())
            std::printf("%s\n", c.name);
        return 0;
    }
    if (argc >= 2 && std::strcmp(argv[1], "--check-list") == 0)
        return check_list(argc - 2, argv + 2);
    if (argc == 2 && std::strcmp(argv[1], "--warm-up") == 0) return warm_up();
    if (argc == 4 && std::strcmp(argv[1], "--screenshots") == 0)
        return take_screenshots(argv[2], argv[3]);
    if (argc != 3) {
        std::fprintf(stderr, "usage: kobu_e2e <case> <folder of Kobu.exe> | --list | "
                             "--check-list NAMES...\n");
        return 2;
    }
    for (const Case& c : registered_cases())
        if (std::strcmp(c.name, argv[1]) == 0) return run_case(c, argv[2]);
    std::printf("FAIL %s: no such case\n", argv[1]);
    return 1;
}

// Stands for rivanta.exe: a GUI program with its resources that attaches to the console of the
// prompt it was started from and writes to both streams there. Exit code 1: nothing to attach.

#include "win32_console.h"

#include <iostream>

int main()
{
    if (!rivanta::win32::attachConsole())
        return 1;
    std::cout << "rivanta wrote to its parent's console (out)" << std::endl;
    std::cerr << "rivanta wrote to its parent's console (err)" << std::endl;
    return 0;
}

// The smallest C++ program that uses the standard library: what starting
// any C++ program costs on this machine (the C++ runtime loaded and set up).
#include <iostream>

int main() {
    std::cout << "done\n";
}

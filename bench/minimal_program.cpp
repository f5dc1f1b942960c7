// The smallest C++ program that does something: what starting any C++
// program costs on this machine.
#include <cstdio>

int main() {
    std::puts("done");
}

// The floor for start-up: a C++ program that prints one line and exits, compiled and
// linked the way the program is.
#include <cstdio>

int main() {
    std::puts("     Enter Quadrant Number <1>  ");
    return 0;
}

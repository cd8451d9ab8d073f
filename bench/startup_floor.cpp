// The floor for start-up: a C++ program that prints one line and exits, built with the
// same flags and linked with the same libraries as the program.
#include <cstdio>

int main() {
    std::puts("     Enter Quadrant Number <1>  ");
    return 0;
}

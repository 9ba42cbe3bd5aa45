// The floor the tool's start-up is measured against: a plain C++ program that prints one line.
#include <iostream>

int main() {
    std::cout << "1\t0.09\n";
    return 0;
}

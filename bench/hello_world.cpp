// The floor of the start-up benchmark: a C++ program that prints a line and ends.
#include <iostream>

int main() {
  std::cout << "hello, world\n";
}

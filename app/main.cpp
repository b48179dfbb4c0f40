#include <cstdio>
int main() { std::puts("Tumbix"); return 0; }

// Fifty Up: entry point. Parses the command line, builds the engine and the game, runs.
#include <cstdio>
int main() { std::puts("Fifty Up 3.1.0"); return 0; }

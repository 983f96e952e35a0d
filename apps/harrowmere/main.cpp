// harrowmere: the game (see HarrowmereProgram.h).

#include "apps/harrowmere/HarrowmereProgram.h"

#include <cstdio>
#include <new>

int main(int argc, char **argv) {
    // Data that claims more than the machine has ends the program with one line, not an abort.
    try {
        return RunHarrowmere(argc, argv);
    } catch (const std::bad_alloc &) {
        std::fputs("harrowmere: not enough memory to go on\n", stderr);
    }
    return 1;
}

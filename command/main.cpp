// The command shell's entry point. Until the shell's start-up and input loop
// exist, it only attaches to the machine and ends.
#include "talmora/machine.h"

int main(int argc, char **argv)
{
    if (machine::start(argc, argv) < 0) return 1;
    return 0;
}

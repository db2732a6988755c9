// The command shell's entry point: attach to the machine, run the shell,
// give back what it holds and end with exit code 0.
#include "input_loop.h"
#include "shell_startup.h"
#include "talmora/machine.h"

int main(int argc, char **argv)
{
    if (machine::start(argc, argv) < 0) return 1;
    shell_main();
    shell_terminate();
}

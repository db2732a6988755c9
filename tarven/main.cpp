// TARVEN, the network package manager of Talmora.
#include "frontend.h"
#include "talmora/crt.h"
#include "talmora/machine.h"

int main(int argc, char **argv)
{
    if (machine::start(argc, argv) < 0) return 1;
    int code = tarven_main(argc, argv);
    crt::fflush(crt::c_stdout);
    return code;
}

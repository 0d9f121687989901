/*
 * Passes the arguments after the program name on and returns the resulting exit code.
 */
#include "hosts/headless/HeadlessCommandLine.h"

int main(int argc, char** argv)
{
    return host::runHeadlessCommandLine("glimmerade-headless", std::vector<std::string>(argv + 1, argv + argc));
}

// zelvo-snapjoin SSID HEXKEY: leaves a network and key for Zelvo's Snapjoin profile (see SnapjoinTool).
#include "tools/zelvo-snapjoin/SnapjoinTool.h"

#include <iostream>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    SnapjoinTool tool(std::cout, std::cerr);
    return tool.Run(args);
}

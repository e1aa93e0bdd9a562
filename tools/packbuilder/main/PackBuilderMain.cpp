#include <iostream>
#include <string>
#include <vector>

#include "tools/packbuilder/PackBuilder.h"

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    return tools::PackBuilder::run(arguments, std::cout, std::cerr);
}

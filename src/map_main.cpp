// korvanth-map: draws the hex maps of a listing written by korvanth and exports its data.
#include <string>
#include <vector>

#include "map/map_command.h"

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return korvanth::runMapCommand(arguments, KORVANTH_VERSION);
}

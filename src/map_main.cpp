// korvanth-map: draws the hex maps of a listing written by korvanth and exports its data.
#include <string>
#include <vector>

#include "map/map_command.h"
#include "platform/standard_descriptors.h"

int main(int argc, char** argv) {
    if (!korvanth::fillClosedStandardDescriptors()) return 1;
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return korvanth::runMapCommand(arguments, KORVANTH_VERSION);
}

#include "output/channel_print.h"

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "support/scripted_devices.h"

namespace korvanth {
namespace {

// The printer gets one write for each line it completes, whether a statement ends it or
// the printer's own width does. A pipe in packet mode keeps writes apart: each read
// returns exactly one.
TEST(PrinterStatements, EachCompletedLineIsOneWrite) {
    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_DIRECT | O_CLOEXEC), 0);
    std::vector<std::string> writes;
    std::thread reader([&] {
        char packet[PIPE_BUF];
        ssize_t size = 0;
        while ((size = ::read(ends[0], packet, sizeof packet)) > 0) writes.emplace_back(packet, size);
    });
    testing::ScriptedDevices devices;
    OutputChannel channel{devices};
    openChannel(channel, Destination::Printer);
    channel.printer.fd = ends[1];

    tabTo(channel, 15);
    printText(channel, "Quadrant  ");
    printNumber(channel, 3);
    endLine(channel);
    printEmptyLines(channel, 1);
    printText(channel, std::string(100, 'x'));
    endLine(channel);
    closeChannel(channel);
    reader.join();
    ::close(ends[0]);

    const std::vector<std::string> lines{std::string(14, ' ') + "Quadrant   3 \r\n", "\r\n",
                                         std::string(80, 'x') + "\r\n", std::string(20, 'x') + "\r\n"};
    EXPECT_EQ(writes, lines);
}

}  // namespace
}  // namespace korvanth

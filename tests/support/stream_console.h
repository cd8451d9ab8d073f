// A console in stream mode whose standard input and output are pipes: the replies
// are written in before the test starts, and what the program writes (no more than a
// pipe holds) is read back afterwards.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "platform/console.h"
#include "support/scripted_devices.h"

namespace korvanth::testing {

struct StreamConsole {
    int input[2] = {-1, -1};
    int output[2] = {-1, -1};
    ScriptedDevices devices;
    Console console{devices};
    explicit StreamConsole(const std::string& typed) {
        EXPECT_EQ(::pipe(input), 0);
        EXPECT_EQ(::pipe(output), 0);
        EXPECT_EQ(::write(input[1], typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
        ::close(input[1]);
        console.inFd = input[0];
        console.outFd = output[1];
    }
    ~StreamConsole() {
        ::close(input[0]);
        ::close(output[0]);
        if (output[1] >= 0) {
            ::close(output[1]);
        }
    }
    StreamConsole(const StreamConsole&) = delete;
    StreamConsole& operator=(const StreamConsole&) = delete;
    std::string written() {
        ::close(output[1]);
        output[1] = -1;
        std::string bytes;
        char buffer[4096];
        ssize_t got;
        while ((got = ::read(output[0], buffer, sizeof buffer)) > 0) {
            bytes.append(buffer, static_cast<std::size_t>(got));
        }
        return bytes;
    }
};

}  // namespace korvanth::testing

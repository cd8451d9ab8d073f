#include "output/disc_file_name.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace korvanth {
namespace {

struct NameCase {
    std::string typed;
    std::optional<std::string> path;  // nothing: the name is refused
};

void PrintTo(const NameCase& c, std::ostream* out) { *out << ::testing::PrintToString(c.typed); }

class DiscFilePath : public ::testing::TestWithParam<NameCase> {};

TEST_P(DiscFilePath, AcceptsOrRefusesTheTypedName) {
    EXPECT_EQ(discFilePath(GetParam().typed), GetParam().path);
}

std::vector<NameCase> forbiddenCharacterCases() {
    std::vector<NameCase> cases;
    for (char c : std::string("*?+,:;<=>[]|\"")) {
        cases.push_back({std::string("qu") + c + "d.dat", std::nullopt});
    }
    for (char c : {'\x01', '\t', '\x1f', '\x7f'}) {
        cases.push_back({std::string("qu") + c + "d.dat", std::nullopt});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(ForbiddenCharacters, DiscFilePath, ::testing::ValuesIn(forbiddenCharacterCases()));

INSTANTIATE_TEST_SUITE_P(
    Refused, DiscFilePath,
    ::testing::Values(NameCase{"quad.d.at", std::nullopt}, NameCase{"dir.a.b\\quad.dat", std::nullopt},
                      NameCase{"a..b", std::nullopt}, NameCase{"...", std::nullopt},
                      NameCase{"C:dir:quad.dat", std::nullopt}, NameCase{"1:quad.dat", std::nullopt},
                      NameCase{"C:", std::nullopt}, NameCase{std::string("quad.dat\0", 9), std::nullopt},
                      NameCase{std::string(125, 'q') + ".dat", std::nullopt},
                      // The drive counts towards the length: dropping it must not let a longer name through.
                      NameCase{"C:" + std::string(123, 'q') + ".dat", std::nullopt}));

INSTANTIATE_TEST_SUITE_P(
    Accepted, DiscFilePath,
    ::testing::Values(NameCase{"Quad.Dat", "Quad.Dat"}, NameCase{"C:quad.dat", "quad.dat"},
                      NameCase{"z:\\reports\\quad.dat", "/reports/quad.dat"},
                      NameCase{"dir\\quad.dat", "dir/quad.dat"}, NameCase{"../x.dat", "../x.dat"},
                      NameCase{".x", ".x"}, NameCase{"a/./b.dat", "a/./b.dat"},
                      NameCase{"my.dir\\quad.dat", "my.dir/quad.dat"}, NameCase{"quad", "quad"},
                      NameCase{"dir\\", "dir/"},
                      NameCase{std::string(124, 'q') + ".dat", std::string(124, 'q') + ".dat"},
                      NameCase{"C:" + std::string(122, 'q') + ".dat", std::string(122, 'q') + ".dat"}));

}  // namespace
}  // namespace korvanth

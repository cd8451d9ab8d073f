/*
 * Compares the program's error messages and statement addresses, entry by entry, with the copies
 * kept in the test support code, then checks the form of the addresses. The loops count through
 * each enumeration from 0 to its last enumerator, so they rely on values without gaps and on that
 * enumerator staying last.
 */
#include "common/fatal_error.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstddef>
#include <set>
#include <string>

#include "support/golden_texts.h"

namespace korvanth {
namespace {

// The program's tables against the texts written down once in the tests: a message or an
// address changed in the program fails here, not only where a report is compared.
TEST(FatalError, EveryKindHasTheMessageWrittenDown) {
    // Stops here when the counts differ, before the loop asks a shorter table for a message it
    // does not hold.
    ASSERT_EQ(testing::goldenMessages.size(), static_cast<std::size_t>(FatalError::InputPastEndOfFile) + 1);
    for (int kind = 0; kind <= static_cast<int>(FatalError::InputPastEndOfFile); ++kind) {
        const FatalError error = static_cast<FatalError>(kind);
        EXPECT_EQ(fatalErrorMessage(error), testing::goldenMessage(error)) << "kind " << kind;
    }
}

TEST(FatalError, EveryStatementHasTheAddressWrittenDown) {
    ASSERT_EQ(testing::goldenAddresses.size(), static_cast<std::size_t>(CodeLocation::PrinterSpooler) + 1);
    for (int location = 0; location <= static_cast<int>(CodeLocation::PrinterSpooler); ++location) {
        const CodeLocation statement = static_cast<CodeLocation>(location);
        EXPECT_EQ(codeLocationText(statement), testing::goldenAddress(statement)) << "statement " << location;
    }
}

TEST(FatalError, EveryStatementHasItsOwnAddress) {
    std::set<std::string> seen;
    for (int location = 0; location <= static_cast<int>(CodeLocation::PrinterSpooler); ++location) {
        std::string text{codeLocationText(static_cast<CodeLocation>(location))};
        // An ASSERT, because the lines below index characters 0 to 8 and must not run past a
        // shorter text.
        ASSERT_EQ(text.size(), 9u) << location;
        EXPECT_EQ(text[4], ':');
        for (std::size_t at : {0, 1, 2, 3, 5, 6, 7, 8}) {
            // isxdigit accepts a to f as well, so islower is needed to leave only digits and
            // capitals.
            EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(text[at])) &&
                        !std::islower(static_cast<unsigned char>(text[at])))
                << text;
        }
        EXPECT_NE(text, "0000:0000") << "statement " << location << " has no address";
        EXPECT_TRUE(seen.insert(text).second) << text << " is used twice";
    }
}

}  // namespace
}  // namespace korvanth

/*
 * Checks StartArguments on the app's command line: Reply gives the text to print for help or
 * version, and NamedFile gives the design to open when there is no reply. Each case calls Reply
 * first and asks NamedFile only when Reply gives nothing.
 */
#include "StartArguments.h"

#include <gtest/gtest.h>

using namespace korvinta;
using Arguments = std::vector<std::string>;

TEST(StartArgumentsTest, HelpAndVersionAreAnsweredAndNeverOpenedAsADesign) {
    struct Case {
        Arguments arguments;
        const char* reply;  // the reply's first line; nullptr for none
        // The file NamedFile must give, "" when there is none; only checked when there is no
        // reply.
        const char* file;
    };
    for (const Case& c : {
             Case{{"--help"}, "usage: korvinta [--help | --version] [--] [FILE]", ""},
             Case{{"-h"}, "usage: korvinta [--help | --version] [--] [FILE]", ""},
             Case{{"board.pro", "--help"}, "usage: korvinta [--help | --version] [--] [FILE]", ""},
             Case{{"--version"}, "korvinta 1.0.0", ""},
             Case{{"/boards/amp.pro"}, nullptr, "/boards/amp.pro"},
             Case{{"--", "--help"}, nullptr, "--help"},
             Case{{"--", "--version"}, nullptr, "--version"},
             Case{{}, nullptr, ""},
         }) {
        // Names the failing case by its first argument, or by "" for the empty list.
        SCOPED_TRACE(c.arguments.empty() ? "" : c.arguments.front());
        const auto reply = StartArguments::Reply(c.arguments);
        if (c.reply) {
            ASSERT_TRUE(reply);
            // Only the first line is compared; without a '\n', find gives npos and substr keeps
            // the whole reply.
            EXPECT_EQ(reply->substr(0, reply->find('\n')), c.reply);
        } else {
            EXPECT_FALSE(reply);
            EXPECT_EQ(StartArguments::NamedFile(c.arguments), c.file);
        }
    }
}

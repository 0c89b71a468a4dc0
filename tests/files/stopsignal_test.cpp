/*
 * Raises real signals in the test's own process and checks that a StopOnSignal, while it lives,
 * turns them into its flag and number, and that the earlier handler is back once it is gone.
 */
#include "stopsignal.h"

#include <gtest/gtest.h>

#include <csignal>

namespace kaleido {
namespace {

TEST(StopOnSignal, TurnsBothSignalsIntoTheFlagAndRestoresTheHandlers) {
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        // Installs a known handler, so that the check after the block has something definite to
        // find.
        const auto before = std::signal(signal, SIG_IGN);
        {
            const StopOnSignal stopper;
            EXPECT_FALSE(stopper.flag().load());
            std::raise(signal);
            EXPECT_TRUE(stopper.flag().load());
            EXPECT_EQ(stopper.signalNumber(), signal);
        }
        // std::signal returns the handler it replaces, so this one call both checks and puts back.
        EXPECT_EQ(std::signal(signal, before), SIG_IGN);
    }
}

#ifdef _WIN32
TEST(StopOnSignal, CtrlBreakStopsTheRunAsItsOwnSignal) {
    const StopOnSignal stopper;
    std::raise(SIGBREAK);
    EXPECT_TRUE(stopper.flag().load());
    EXPECT_EQ(stopper.signalNumber(), SIGBREAK);
}
#else
TEST(StopOnSignal, AClosedTerminalStopsTheRunUnlessStartedWithNohup) {
    // Set explicitly, because the tests themselves may have been started with SIGHUP ignored.
    const auto before = std::signal(SIGHUP, SIG_DFL);
    {
        const StopOnSignal stopper;
        std::raise(SIGHUP);
        EXPECT_TRUE(stopper.flag().load());
        EXPECT_EQ(stopper.signalNumber(), SIGHUP);
    }
    // The state nohup leaves a program in: the signal must stay ignored, so raising it does
    // nothing.
    std::signal(SIGHUP, SIG_IGN);
    {
        const StopOnSignal stopper;
        std::raise(SIGHUP);
        EXPECT_FALSE(stopper.flag().load());
    }
    EXPECT_EQ(std::signal(SIGHUP, before), SIG_IGN);
}
#endif

} // namespace
} // namespace kaleido

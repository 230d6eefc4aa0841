// The one kind of log line: "Exception at '<operation>': <what>".
#include "log_capture.h"
#include "platform/exception_log.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

TEST(ExceptionLog, WritesOneLineNamingTheOperation) {
    LogCapture log;
    // The operation goes between the quotes and the exception's what() after the colon, with
    // nothing added before or behind, since the whole line is compared.
    logException(QStringLiteral("saveTotalFdFlsData"), std::runtime_error("disk full"));
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral("Exception at 'saveTotalFdFlsData': disk full")});
}

TEST(ExceptionLog, AGuardedBodyStopsAtTheFailureAndKeepsWhatItDid) {
    LogCapture log;
    int steps = 0;
    EXPECT_TRUE(guardBody(QStringLiteral("fine"), [&] { ++steps; }));
    EXPECT_FALSE(guardBody(QStringLiteral("c...b...l..."), [&] {
        ++steps;
        throw std::out_of_range("index 3");
    }));
    // An int is no std::exception and has no what(), so the line reads "unknown exception"; the
    // guard still catches it and returns false.
    EXPECT_FALSE(guardBody(QStringLiteral("odd"), [] { throw 42; }));
    // One step from the body that finished and one from the body that threw: its increment came
    // before the throw and is not undone.
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(log.lines(), (QStringList{QStringLiteral("Exception at 'c...b...l...': index 3"),
                                        QStringLiteral("Exception at 'odd': unknown exception")}));
}

}  // namespace

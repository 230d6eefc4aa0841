// The localized-text table behind keys.
#include "platform/localized.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

TEST(Localized, AnswersTheLanguageKeyAndEmptyForUnknownKeys) {
    EXPECT_EQ(localized(QStringLiteral("LOCAL")), QStringLiteral("en"));
    EXPECT_EQ(localized(QStringLiteral("NO SUCH KEY")), QString());
    // A null key is answered like an unknown one, with an empty text.
    EXPECT_EQ(localized(QString()), QString());
}

TEST(Localized, TurnsTheEscapeIntoALineBreak) {
    const QString text = localized(QStringLiteral("MOVETOTRASHCONTN"));
    ASSERT_FALSE(text.isEmpty());
    EXPECT_TRUE(text.contains(u'\n'));
    // The searched text is a backslash followed by the letter n, so both characters must be gone
    // and not just joined by a real line break.
    EXPECT_FALSE(text.contains(QLatin1String("\\n")));
}

TEST(Localized, ThreadsMayAskAtOnce) {
    std::vector<std::thread> threads;
    // Sized before any thread starts: each thread writes its own element, nothing is reallocated,
    // and the answers are read only after every join.
    std::vector<QString> answers(8);
    for (size_t i = 0; i < answers.size(); ++i)
        threads.emplace_back([&answers, i] { answers[i] = localized(QStringLiteral("LOCAL")); });
    for (std::thread& t : threads) t.join();
    for (const QString& answer : answers) EXPECT_EQ(answer, QStringLiteral("en"));
}

}  // namespace

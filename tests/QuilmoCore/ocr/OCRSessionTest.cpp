/*
 * Checks the bookkeeping that ties a recognition result to the request that asked for it. A
 * request goes from begin() to accept(), and only the latest one that has not been cancelled may
 * be accepted; its text can then be copied. The error type's equality is checked as well.
 */
#include "ocr/OCRSession.h"
#include "ocr/OCRError.h"

#include <gtest/gtest.h>

namespace {

using QuilmoCore::OCRSession;

TEST(OCRSession, AcceptsOnlyTheCurrentRequestUntilCancelled)
{
    OCRSession session;
    EXPECT_EQ(session.currentID(), 0u);
    EXPECT_FALSE(session.resultID());

    EXPECT_EQ(session.begin(), 1u);
    // Zero is the value before the first request, so it never names a real one.
    EXPECT_FALSE(session.accept(0));
    EXPECT_TRUE(session.isWaiting(1));
    EXPECT_FALSE(session.canCopy(QStringLiteral("a")));

    EXPECT_TRUE(session.accept(1));
    EXPECT_FALSE(session.isWaiting(1));
    EXPECT_EQ(session.resultID(), 1u);
    EXPECT_TRUE(session.canCopy(QStringLiteral("a")));
    EXPECT_FALSE(session.canCopy(QStringLiteral("  \n")));

    // Cancelling after the result was accepted still withdraws the right to copy it.
    session.cancel();
    EXPECT_FALSE(session.accept(1));
    EXPECT_FALSE(session.isWaiting(1));
    EXPECT_FALSE(session.canCopy(QStringLiteral("a")));

    // Numbering carries on after a cancel, so a late answer to request 1 cannot pass for an answer
    // to request 2.
    EXPECT_EQ(session.begin(), 2u);
    EXPECT_FALSE(session.cancelled());
    EXPECT_FALSE(session.resultID());
    EXPECT_TRUE(session.isWaiting(2));
}

TEST(OCRSession, ANewerRequestMakesTheOlderStale)
{
    OCRSession session;
    const auto first = session.begin();
    const auto second = session.begin();
    EXPECT_FALSE(session.isWaiting(first));
    EXPECT_FALSE(session.accept(first));
    EXPECT_TRUE(session.isWaiting(second));
    EXPECT_TRUE(session.accept(second));
    // The result on show belongs to the second; a third request makes it stale for copying.
    session.begin();
    EXPECT_FALSE(session.canCopy(QStringLiteral("texto")));
}

TEST(OCRError, EqualityComparesReasonOnlyForFailures)
{
    using QuilmoCore::OCRError;
    EXPECT_EQ(OCRError::failed(QStringLiteral("x")), OCRError::failed(QStringLiteral("x")));
    EXPECT_NE(OCRError::failed(QStringLiteral("x")), OCRError::failed(QStringLiteral("y")));
    // A failure with an empty reason is still a failure, not a cancellation.
    EXPECT_NE(OCRError::failed(QString()), OCRError::cancelled());
    EXPECT_EQ(OCRError::cancelled(), OCRError::cancelled());
}

} // namespace

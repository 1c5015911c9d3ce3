/*
 * Pins the Portuguese wording of recording errors and the rule that only the latest request
 * identifier is current, until it is invalidated.
 */
#include "common/RecorderError.h"
#include "common/RequestIdentity.h"

#include <gtest/gtest.h>

using namespace QuilmoCore;

TEST(RecorderError, MessagesPerCase)
{
    // The reason goes in without a full stop; message() supplies the prefix and the stop.
    EXPECT_EQ(RecorderError::failed(QStringLiteral("nenhuma tela encontrada")).message(),
              QStringLiteral("Não deu para gravar: nenhuma tela encontrada."));
    EXPECT_EQ(RecorderError::partial(QStringLiteral("/tmp/a.mov"), QStringLiteral("x")).message(),
              QStringLiteral("A gravação parou no meio, mas o que foi gravado está na Mesa."));
    EXPECT_EQ(RecorderError::empty().message(), QStringLiteral("A gravação ficou vazia."));
}

TEST(RequestIdentity, OnlyTheNewestRequestIsCurrent)
{
    RequestIdentity ids;
    const auto first = ids.next();
    const auto second = ids.next();
    EXPECT_GT(second, first);
    EXPECT_FALSE(ids.isCurrent(first));
    EXPECT_TRUE(ids.isCurrent(second));
    // Invalidating leaves no current identifier among those handed out, not even the newest.
    ids.invalidate();
    EXPECT_FALSE(ids.isCurrent(second));
}

/*
 * Checks that the crash header stays one newline-terminated JSON line under 4096 bytes even when
 * its third argument is 10000 characters long, so that argument cannot go through whole.
 */
#include "crash/CrashHandler.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

TEST(CrashHandler, TheHeaderIsOneShortJsonLineOfTheRightKind)
{
    const QByteArray line = Platform::CrashHandler::headerLine("Lumzo", "1.0.0", QString(10000, 'x'));
    ASSERT_TRUE(line.endsWith('\n'));
    EXPECT_EQ(line.count('\n'), 1);
    EXPECT_LT(line.size(), 4096);
    const QJsonDocument doc = QJsonDocument::fromJson(line.trimmed());
    ASSERT_TRUE(doc.isObject());
    EXPECT_EQ(doc.object().value("bug_type").toString(), "309");
    EXPECT_EQ(doc.object().value("app_name").toString(), "Lumzo");
}

} // namespace

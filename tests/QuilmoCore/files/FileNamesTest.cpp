/*
 * Fixes the exact names given to screenshots, recordings and audio files, and the time stamp they
 * share. The stamp must come out the same under different default locales and whichever time zone
 * the moment is expressed in.
 */
#include "files/FileNames.h"

#include <QTimeZone>
#include <gtest/gtest.h>

using namespace QuilmoCore;

TEST(FileNames, PatternsAndStamp)
{
    const QDateTime moment(QDate(2026, 12, 26), QTime(14, 5, 9));
    EXPECT_EQ(FileNames::screenshot(moment), QStringLiteral("Captura 2026-12-26 às 14.05.09.png"));
    EXPECT_EQ(FileNames::recording(moment), QStringLiteral("Gravação 2026-12-26 às 14.05.09.mov"));
    EXPECT_EQ(FileNames::audio(moment), QStringLiteral("Áudio 2026-12-26 às 14.05.09.m4a"));
}

TEST(FileNames, StampIsPaddedAndIgnoresTheRegion)
{
    struct Case {
        QDateTime moment;
        const char* stamp;
    };
    const Case cases[] = {
        {QDateTime(QDate(2027, 1, 2), QTime(0, 0, 0)), "2027-01-02 às 00.00.00"},
        {QDateTime(QDate(2027, 3, 4), QTime(5, 6, 7)), "2027-03-04 às 05.06.07"},
        {QDateTime(QDate(2027, 11, 30), QTime(23, 59, 59)), "2027-11-30 às 23.59.59"},
    };
    // Holds the default locale in force before the loop. The default belongs to the whole process,
    // so it is put back for later tests.
    const QLocale saved;
    for (const char* region : {"pt_BR", "ar_EG", "fa_IR", "th_TH"}) {
        QLocale::setDefault(QLocale(QString::fromLatin1(region)));
        for (const Case& c : cases)
            EXPECT_EQ(FileNames::stamp(c.moment), QString::fromUtf8(c.stamp)) << region;
    }
    QLocale::setDefault(saved);
}

TEST(FileNames, MomentIsShownInLocalTime)
{
    const QDateTime local(QDate(2026, 6, 1), QTime(9, 30, 0));
    EXPECT_EQ(FileNames::stamp(local.toUTC()), FileNames::stamp(local));
    // The stamp stops at seconds, so two captures 400 ms apart get the same name.
    EXPECT_EQ(FileNames::screenshot(local), FileNames::screenshot(local.addMSecs(400)));
}

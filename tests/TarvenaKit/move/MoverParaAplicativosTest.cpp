/*
 * Exercises the offer to move a downloaded AppImage into the user's Applications folder, with a
 * temporary folder as home. Alerts, environment names, starting the copy and quitting go through
 * hooks that record calls, while copying, trash, link and desktop files are real file operations
 * under that home. oferecerSePreciso returns true only in the test where the copy was installed
 * and its start arranged; in the others the running copy stays.
 */
#include "move/MoverParaAplicativos.h"
#include "support/FakeAlerts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using TarvenaKit::MoverParaAplicativos;

namespace {

// Holds the fake home and everything the hooks record. The counters and alerts add up over a test,
// even when it builds several movers.
struct Install : ::testing::Test {
    QTemporaryDir root;
    // Initialised from root, which therefore has to be declared before it.
    QString home = root.filePath("home");
    FakeAlerts alerts;
    QStringList started;
    int quits = 0;
    // Returned by the start hook; empty means that the start was arranged.
    QString startProblem;
    // Read while the fixture is constructed, before SetUp changes the variable, so that TearDown
    // can put it back.
    QByteArray oldDataHome = qgetenv("XDG_DATA_HOME");

    void SetUp() override
    {
        // The trash lives under the data home: keep it in the test's folder.
        qputenv("XDG_DATA_HOME", (home + "/.local/share").toUtf8());
        QDir().mkpath(home + "/Downloads");
        QDir().mkpath(home + "/.local/share");
        QDir().mkpath(root.filePath("appdir/usr/bin"));
    }
    void TearDown() override { qputenv("XDG_DATA_HOME", oldDataHome); }

    // The hooks capture this fixture, so a mover must not outlive the test. env is captured by
    // value and stays valid after the call.
    MoverParaAplicativos mover(QStringList env = {"PATH"})
    {
        return MoverParaAplicativos({home, home + "/Downloads", root.filePath("tmp")}, {&alerts,
                                                                                        {},
                                                                                        [env] { return env; },
                                                                                        [this](const QString& p) {
                                                                                            // The path is noted even when a problem is returned,
                                                                                            // so started shows attempts and not successes.
                                                                                            started << p;
                                                                                            return startProblem;
                                                                                        },
                                                                                        [this] { ++quits; },
                                                                                        ":/icons/lumzo.svg"});
    }
    // The file name is the same in every folder. Called for Applications, it makes an earlier
    // install that the new copy has to replace.
    QString appImage(const QString& dir, const QByteArray& content = "#!/bin/sh\necho new\n")
    {
        QDir().mkpath(dir);
        const QString path = dir + "/Lumzo-x86_64.AppImage";
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return path;
    }
    // A consistent set: the image file, its mount folder, and the running binary inside that
    // folder. The second no-offer case breaks just the last part.
    Platform::Bundle::Environment environment(const QString& image)
    {
        return {image, root.filePath("appdir"), root.filePath("appdir/usr/bin/lumzo")};
    }
};

TEST_F(Install, OnlyADownloadedAppImageIsOffered)
{
    MoverParaAplicativos m = mover();
    const QString downloaded = appImage(home + "/Downloads");
    EXPECT_TRUE(m.precisa(downloaded));
    // Not created by the test: the answer comes from the path, and a place outside the known
    // folders counts too.
    EXPECT_TRUE(m.precisa("/media/usb/Lumzo.AppImage"));
    EXPECT_FALSE(m.precisa(home + "/Applications/Lumzo.AppImage"));
    // The second button declines. It is set before the cases that expect no alert, so an unwanted
    // offer would be declined and show up in alerts.shown.
    alerts.answer = Platform::kFirstButton + 1;
    // A package or a build: no AppImage, no offer.
    EXPECT_FALSE(m.oferecerSePreciso({"", "", "/usr/bin/lumzo"}));
    // The variables of an AppImage that started us, with our binary outside its image: no offer.
    EXPECT_FALSE(m.oferecerSePreciso({downloaded, root.filePath("appdir"), "/usr/bin/lumzo"}));
    EXPECT_TRUE(alerts.shown.empty());
    // One test variable among the environment names is enough to suppress the offer for an image
    // that would otherwise get it.
    EXPECT_FALSE(mover({"LUMZO_AUTOTESTE"}).oferecerSePreciso(environment(downloaded)));
    EXPECT_FALSE(mover({"TRVN_PROVA"}).oferecerSePreciso(environment(downloaded)));
    EXPECT_TRUE(alerts.shown.empty());
    EXPECT_FALSE(m.oferecerSePreciso(environment(downloaded))); // "Agora não"
    EXPECT_EQ(alerts.shown.size(), 1u);
    // Declining must leave no trace, so the folder may be created only after the user accepts.
    EXPECT_FALSE(QFileInfo::exists(home + "/Applications"));
}

TEST_F(Install, AcceptingInstallsForThisUserStartsTheCopyAndQuits)
{
    const QString downloaded = appImage(home + "/Downloads");
    // Same name as the new copy but other content, so the checks below can tell which one is in
    // place.
    const QString older = appImage(home + "/Applications", "#!/bin/sh\necho old\n");
    ASSERT_TRUE(mover().oferecerSePreciso(environment(downloaded)));
    const QString installed = home + "/Applications/Lumzo-x86_64.AppImage";
    QFile f(installed);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "#!/bin/sh\necho new\n");
    EXPECT_TRUE(QFileInfo(installed).isExecutable());
    // The command link has to point to the installed copy, since the download is not the one that
    // stays in use.
    EXPECT_EQ(QFileInfo(home + "/.local/bin/lumzo").symLinkTarget(), installed);
    EXPECT_TRUE(QFileInfo::exists(home + "/.local/share/applications/org.tarvena.Lumzo.desktop"));
    EXPECT_TRUE(QFileInfo::exists(home + "/.local/share/icons/hicolor/scalable/apps/org.tarvena.Lumzo.svg"));
    // The older install went to the trash instead of being overwritten, so the user can get it
    // back.
    EXPECT_EQ(QDir(home + "/.local/share/Trash/files").entryList(QDir::Files).size(), 1);
    EXPECT_EQ(QDir(home + "/Applications").entryList(QDir::Files | QDir::Hidden).size(), 1); // no partial copy
    // The installed copy is started, not the download, and the quit is requested once.
    EXPECT_EQ(started, QStringList{installed});
    EXPECT_EQ(quits, 1);
    (void)older;
}

TEST_F(Install, AFolderThatCannotTakeTheCopyOrAStartThatCannotBeArrangedAlertsAndStays)
{
    const QString downloaded = appImage(home + "/Downloads");
    // A file where the folder should be stands for a folder we may not write (the tests may run
    // as root, whom permissions do not stop).
    QFile blocker(home + "/Applications");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(mover().oferecerSePreciso(environment(downloaded)));
    // The offer itself is the first alert, so the failure is the one at index 1.
    ASSERT_EQ(alerts.shown.size(), 2u);
    EXPECT_EQ(alerts.shown[1].message, TarvenaKit::TextosDoMover::atual().tituloDaFalha());
    // A failed copy ends the whole sequence: no link, no start, no quit.
    EXPECT_FALSE(QFileInfo::exists(home + "/.local/bin/lumzo"));
    EXPECT_EQ(quits, 0);
    EXPECT_TRUE(started.isEmpty());

    // With the blocker gone the copy can be made, and the failure now comes from the start hook.
    QFile::remove(home + "/Applications");
    startProblem = "no shell";
    EXPECT_FALSE(mover().oferecerSePreciso(environment(downloaded)));
    // Two alerts from the first attempt plus offer and failure from this one.
    EXPECT_EQ(alerts.shown.size(), 4u);
    // Quitting without a started copy would leave the user with no running program.
    EXPECT_EQ(quits, 0);
}

} // namespace

/*
 * Checks how screen capture permission is asked for, explained and followed by a restart, with a
 * recording fake in place of the system calls behind Permission. A case sets the fake's answers,
 * installs it for one scope, calls ensure() or explain(), then compares the ordered log and the
 * alert that was kept. One case instead runs the relaunch arguments through a real /bin/sh, and
 * another reads the translated texts. The installed desk is shared state inside Permission, so a
 * test that sets one has to take it out again before the desk is destroyed.
 */
#include "capture/Permission.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace Quilmo;

namespace {

// A system that refuses capture until asked, with every answer chosen by the test.
struct DenyingDesk final : Permission::Desk {
    bool grantOnRequest = false;
    bool settingsPage = true;
    // Answers count up from kFirstButton, so + 2 is the third button, which the alert has only
    // when a bundle path is set.
    int answer = Platform::kFirstButton + 2;
    QString bundle;
    bool mayQuit = true;
    std::vector<std::string> log;
    Platform::AlertRequest shown;
    QString program;
    QStringList arguments;

    // Stays false even after a granted request(), so ensure() has to take its result from
    // request() and not from a second look here.
    bool granted() override { return false; }
    bool request() override
    {
        log.push_back("request");
        return grantOnRequest;
    }
    void activate() override { log.push_back("activate"); }
    int alert(const Platform::AlertRequest& alert) override
    {
        log.push_back("alert");
        shown = alert;
        return answer;
    }
    void openSettings() override { log.push_back("settings"); }
    bool opensSettings() override { return settingsPage; }
    QString bundlePath() override { return bundle; }
    bool confirmExit() override
    {
        log.push_back("confirm");
        return mayQuit;
    }
    // Starts nothing: the command is kept for the test, and true reports a launch that worked,
    // after which terminate() is expected.
    bool startDetached(const QString& p, const QStringList& a) override
    {
        log.push_back("launch");
        program = p;
        arguments = a;
        return true;
    }
    void terminate() override { log.push_back("terminate"); }
    // A fixed number, so the expected relaunch arguments can be built from the same 4242.
    qint64 processId() override { return 4242; }
};

// Scope guard for the desk in use. Declare it after the desk it points to: destruction runs in
// reverse, so setDesk(nullptr) comes while the desk is still alive, also when an assertion leaves
// the test early.
struct Installed {
    explicit Installed(Permission::Desk* d) { Permission::setDesk(d); }
    ~Installed() { Permission::setDesk(nullptr); }
};

TEST(Permission, OnX11CaptureIsAllowedAtOnceWithNothingShown)
{
    // No fake is installed here, so both calls go to what Permission uses by default.
    EXPECT_TRUE(Permission::granted());
    EXPECT_TRUE(Permission::ensure());
}

TEST(Permission, TheDeniedAlertOffersARestartOnlyForAPackagedProgram)
{
    const QString text = QString::fromUtf8(
        "1. Clique em Abrir Ajustes e ligue o Lumzo em Gravação de Tela.\n2. Volte aqui e clique em Reabrir o Lumzo. "
        "O Mac só aplica a permissão depois que o app reinicia.\n\nSe o Lumzo já aparece ligado e mesmo assim não "
        "funciona, remova ele da lista com o botão \u2212 e tente de novo.");
    for (const bool packaged : {false, true}) {
        DenyingDesk desk;
        // An empty path means a program that isn't packaged, for which the restart button is left
        // out.
        desk.bundle = packaged ? QStringLiteral("/opt/Lumzo.AppImage") : QString();
        Installed installed(&desk);
        // The last button ("Agora não") does nothing.
        desk.answer = Platform::kFirstButton + (packaged ? 2 : 1);
        // Packaged, the buttons are settings (+ 0), restart (+ 1) and not now (+ 2); otherwise not
        // now moves up to + 1. A fixed offset would press restart in one of the two passes or name
        // a missing button.
        EXPECT_FALSE(Permission::ensure());
        EXPECT_EQ(desk.log, (std::vector<std::string>{"activate", "alert"}));
        EXPECT_EQ(desk.shown.message, QString::fromUtf8("Falta liberar a Gravação de Tela"));
        EXPECT_EQ(desk.shown.informativeText, text);
        const QStringList buttons = packaged
                                        ? QStringList{QStringLiteral("Abrir Ajustes"),
                                                      QStringLiteral("Reabrir o Lumzo"), QString::fromUtf8("Agora não")}
                                        : QStringList{QStringLiteral("Abrir Ajustes"), QString::fromUtf8("Agora não")};
        EXPECT_EQ(desk.shown.buttons, buttons);
    }
}

TEST(Permission, OpenSettingsGoesOnWhenTheSystemGrantsAtOnce)
{
    for (const bool grants : {true, false}) {
        DenyingDesk desk;
        desk.answer = Platform::kFirstButton;
        desk.grantOnRequest = grants;
        Installed installed(&desk);
        // The first button makes ensure() ask the system. A grant ends it there with true; only
        // after a refusal is the settings page opened, and the result is false.
        EXPECT_EQ(Permission::ensure(), grants);
        const std::vector<std::string> expected =
            grants ? std::vector<std::string>{"activate", "alert", "request"}
                   : std::vector<std::string>{"activate", "alert", "request", "settings"};
        EXPECT_EQ(desk.log, expected);
    }
}

// A Wayland session's portal refused: there is no settings page to open and a restart changes
// nothing, so the alert explains and offers only OK, packaged or not.
TEST(Permission, WithoutASettingsPageTheAlertOffersNothingThatWouldNotWork)
{
    for (const bool packaged : {false, true}) {
        DenyingDesk desk;
        desk.settingsPage = false;
        desk.bundle = packaged ? QStringLiteral("/opt/Lumzo.AppImage") : QString();
        // The lone OK has the same number as the settings button of the other alert, so the log
        // below also shows that pressing it leads to no request.
        desk.answer = Platform::kFirstButton;
        Installed installed(&desk);
        EXPECT_FALSE(Permission::explain());
        EXPECT_EQ(desk.log, (std::vector<std::string>{"activate", "alert"}));
        EXPECT_EQ(desk.shown.message, QString::fromUtf8("Falta liberar a Gravação de Tela"));
        EXPECT_TRUE(desk.shown.informativeText.startsWith(QString::fromUtf8("O sistema recusou a captura de tela.")));
        EXPECT_EQ(desk.shown.buttons, QStringList{QStringLiteral("OK")});
    }
}

TEST(Permission, RestartAsksAboutUnsavedWorkFirst)
{
    {
        DenyingDesk desk;
        desk.bundle = QStringLiteral("/opt/Lumzo.AppImage");
        desk.answer = Platform::kFirstButton + 1;
        // Refusing to quit stops the restart before anything is launched, so confirm is the last
        // entry in the log.
        desk.mayQuit = false;
        Installed installed(&desk);
        EXPECT_FALSE(Permission::ensure());
        EXPECT_EQ(desk.log, (std::vector<std::string>{"activate", "alert", "confirm"}));
    }
    {
        DenyingDesk desk;
        desk.bundle = QStringLiteral("/opt/Lumzo.AppImage");
        desk.answer = Platform::kFirstButton + 1;
        Installed installed(&desk);
        EXPECT_FALSE(Permission::ensure());
        // Launch has to come before terminate, since a program that has ended can't start its
        // successor.
        EXPECT_EQ(desk.log, (std::vector<std::string>{"activate", "alert", "confirm", "launch", "terminate"}));
        EXPECT_EQ(desk.program, QStringLiteral("/bin/sh"));
        EXPECT_EQ(desk.arguments, Permission::relaunchArguments(4242, desk.bundle));
        // The path travels as an argument of its own, the last one, and must not appear in the
        // argument at index 1, so its characters aren't read as shell syntax.
        EXPECT_EQ(desk.arguments.last(), desk.bundle);
        EXPECT_FALSE(desk.arguments.at(1).contains(desk.bundle));
    }
}

// The real shell: it waits for the process to end, then starts exactly the file named, even
// when its name holds quotes, spaces and shell syntax.
TEST(Permission, TheRestartScriptWaitsThenStartsTheFileItWasGiven)
{
    QTemporaryDir dir;
    const QString marker = dir.filePath(QStringLiteral("started"));
    const QString trap = dir.filePath(QStringLiteral("injected"));
    const QString program = dir.filePath(QStringLiteral("Lumzo \"x\" $(touch injected); touch injected 'y'.AppImage"));
    {
        QFile f(program);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The program is a script whose one act is to create the marker, so the marker shows that
        // this very file was run.
        f.write(QStringLiteral("#!/bin/sh\ntouch '%1'\n").arg(marker).toUtf8());
        // Closed before it is run: the text must have reached the file, and Linux refuses to
        // execute a file that is still open for writing.
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    QProcess waitedFor;
    waitedFor.start(QStringLiteral("sleep"), {QStringLiteral("0.6")});
    ASSERT_TRUE(waitedFor.waitForStarted());

    QProcess shell;
    shell.setWorkingDirectory(dir.path()); // where an injected command would leave its file
    shell.start(QStringLiteral("/bin/sh"), Permission::relaunchArguments(waitedFor.processId(), program));
    ASSERT_TRUE(shell.waitForStarted());
    // 300 ms falls inside the 600 ms sleep, so a marker found now would mean the script hadn't
    // waited.
    QTest::qWait(300);
    EXPECT_FALSE(QFile::exists(marker)) << "started before the old process ended";
    // This also collects the ended child. Until its parent does so, a process keeps its number,
    // and a script watching that number could go on waiting.
    ASSERT_TRUE(waitedFor.waitForFinished(3000));
    ASSERT_TRUE(shell.waitForFinished(5000));
    EXPECT_TRUE(QFile::exists(marker));
    EXPECT_FALSE(QFile::exists(trap));
}

} // namespace

#include "app/Translations.h"
#include "common/Texts.h"

#include <QCoreApplication>
#include <QTranslator>

namespace {

// The explanation names Linux things in the Linux wording, and is complete in English.
TEST(Permission, TheExplanationSpeaksOfThisSystem)
{
    // Keys must match the source text character for character, line breaks and minus sign
    // included. The first two are the message and instructions that the denied alert is compared
    // with above.
    const char* keys[] = {
        "Falta liberar a Gravação de Tela",
        "1. Clique em Abrir Ajustes e ligue o Lumzo em Gravação de Tela.\n"
        "2. Volte aqui e clique em Reabrir o Lumzo. O Mac só aplica a permissão depois que o app reinicia.\n\n"
        "Se o Lumzo já aparece ligado e mesmo assim não funciona, remova ele da lista com o botão − e tente de novo.",
        "Abrir Ajustes",
    };
    // The keys are Portuguese already, yet pt_BR is checked too: the Linux wording has to replace
    // them there as well.
    for (const char* language : {"pt_BR", "en"}) {
        Quilmo::Translations::install(*QCoreApplication::instance(), QString::fromLatin1(language));
        for (const char* key : keys) {
            const QString shown = QuilmoCore::tx(key);
            EXPECT_NE(shown, QString::fromUtf8(key)) << language << ": " << key;
            EXPECT_FALSE(shown.contains(QLatin1String("Mac"))) << language;
            EXPECT_FALSE(shown.contains(QLatin1String("Ajustes"))) << language;
        }
    }
    // Installed translators would outlive this test and change the wording other tests compare.
    // findChildren() returns a list of its own, so deleting the children doesn't disturb the loop.
    for (QTranslator* t : QCoreApplication::instance()->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
}

} // namespace

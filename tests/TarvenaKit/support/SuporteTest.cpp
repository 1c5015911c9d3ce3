/*
 * Tests the way from a crash report on disk to a support mail. Reports are picked by name, kind
 * and file time, offered once through an alert, and passed to a mail composer; when that fails, or
 * when there is no report, the choice falls on a mail link, web mail or copied text, depending on
 * the default handlers. Alerts and mail are fakes that record calls, while report files and
 * preferences are real ones in a temporary folder. The last tests check the links and texts on
 * their own, without the fixtures.
 */
#include "support/Suporte.h"
#include "mail/MailServices.h"
#include "settings/Preferences.h"
#include "support/FakeAlerts.h"
#include "support/TextosDoSuporte.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

using TarvenaKit::Informacoes;
using TarvenaKit::Suporte;
using TarvenaKit::TextosDoSuporte;

namespace {

// A fixed mark in the past, so file times can be placed exactly before, at or after it.
const QDateTime kSeen = QDateTime::fromSecsSinceEpoch(1'700'000'000);

struct Reports : ::testing::Test {
    QTemporaryDir dir;
    // The times are set after closing, because writing would move the modification time again. An
    // offset of 20 gives 1700000020, and a negative one lies before the mark.
    QString write(const QString& name, const QByteArray& content, qint64 secondsAfterSeen)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        const auto when = static_cast<time_t>(kSeen.toSecsSinceEpoch() + secondsAfterSeen);
        const utimbuf times{when, when};
        ::utime(QFile::encodeName(path).constData(), &times);
        return path;
    }
};

// One JSON object on the first line, then free text, so the file as a whole is not JSON and the
// header has to be read by itself.
const QByteArray kCrash = "{\"bug_type\":\"309\",\"app_name\":\"Lumzo\"}\nbacktrace\n";

TEST_F(Reports, OnlyNewCrashReportsOfThisProgramAreListedOldestFirst)
{
    // Written before the older report, so a list in order of creation would fail.
    const QString second = write("lumzo-2026-12-30-101500.ips", kCrash, 20);
    // Blank lines ahead of the header are allowed.
    const QString first = write("lumzo-2026-12-30-101000.ips", "\n\n" + kCrash, 10);
    // The mark itself is excluded; otherwise a report already covered by it would be offered
    // again.
    write("lumzo-2026-12-29-090000.ips", kCrash, 0);                      // exactly at the mark
    write("lumzoextra-2026-12-30-101000.ips", kCrash, 30);                // another program
    write("lumzo-beta-2026.ips", kCrash, 30);                             // a letter after the dash
    write("lumzo-2026-12-30-101000.txt", kCrash, 30);                     // not a report
    write("lumzo-2026-12-30-111111.ips", "{\"bug_type\":\"288\"}\n", 30); // another kind
    write("lumzo-2026-12-30-121212.ips", "not json\n", 30);
    write(".lumzo-2026-12-30-131313.ips", kCrash, 30); // hidden
    // A pipe whose name fits. Opening it for reading would block until someone writes, so anything
    // but a regular file has to be skipped before it is opened.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("lumzo-2026-12-30-141414.ips")).constData(), 0600), 0);
    EXPECT_EQ(Suporte::relatoriosDeErro(dir.path(), "lumzo", kSeen), (QStringList{first, second}));
    // A missing folder means no reports, not an error.
    EXPECT_TRUE(Suporte::relatoriosDeErro(dir.filePath("missing"), "lumzo", kSeen).isEmpty());
}

// Records what would have been sent, opened, revealed or copied, and answers with the handlers a
// test has set.
struct FakeMail final : Platform::MailServices {
    bool composeWorks = true;
    QString mailHandler, browserHandler;
    QStringList composed;
    QList<QUrl> opened;
    QStringList revealed, copied;
    bool compose(const QString& a, const QString& s, const QString& b, const QString& f) override
    {
        // A refused composition leaves composed empty, so a test can tell it from a completed one.
        if (composeWorks)
            composed = {a, s, b, f};
        return composeWorks;
    }
    void defaultHandlers(QObject*, std::function<void(QString, QString)> done) override
    {
        // Calls back before returning, so the outcome can be checked right after relatar without
        // running the event loop.
        done(mailHandler, browserHandler);
    }
    void openUrl(const QUrl& u) override { opened << u; }
    void reveal(const QString& p) override { revealed << p; }
    void copyText(const QString& t) override { copied << t; }
};

// The order of the members matters: suporte is given the addresses of alerts and mail and uses
// prefs, so it is declared last and destroyed first.
struct Sending : Reports {
    FakeAlerts alerts;
    FakeMail mail;
    Platform::Preferences prefs{dir.filePath("prefs.ini")};
    Suporte suporte{prefs, {&alerts, &mail, {}, [] { return QStringList{"PATH", "HOME"}; }}};
};

TEST_F(Sending, TheFirstLookOnlyNotesTheTimeThenTheNewestReportIsOfferedOnce)
{
    write("lumzo-2026-12-30-101000.ips", kCrash, -1000);
    const QDateTime launch = kSeen;
    // No mark is stored yet, so this look only sets it to the launch time. Crashes from before the
    // program first looked are not raised.
    suporte.verificarQuedaAnterior(dir.path(), "lumzo", launch);
    // Lets a queued offer appear before the alerts are counted; without it, a count of zero would
    // prove little.
    QCoreApplication::processEvents();
    EXPECT_TRUE(alerts.shown.empty());
    EXPECT_EQ(prefs.value(Suporte::kChaveVistoAte).toDateTime(), launch);

    // Two reports lie after the mark, at 50 and 40 seconds, yet a single alert is expected.
    const QString newest = write("lumzo-2026-12-30-111000.ips", kCrash, 50);
    write("lumzo-2026-12-30-105000.ips", kCrash, 40);
    alerts.answer = Platform::kFirstButton + 1; // "Agora não"
    const QDateTime next = kSeen.addSecs(100);
    suporte.verificarQuedaAnterior(dir.path(), "lumzo", next);
    QCoreApplication::processEvents();
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_TRUE(mail.composed.isEmpty());
    // The mark moves to 100 seconds even though the offer was declined, so the next look finds
    // neither report.
    EXPECT_EQ(prefs.value(Suporte::kChaveVistoAte).toDateTime(), next);
    suporte.verificarQuedaAnterior(dir.path(), "lumzo", next.addSecs(1));
    QCoreApplication::processEvents();
    EXPECT_EQ(alerts.shown.size(), 1u);
    (void)newest;
}

TEST_F(Sending, ATestEnvironmentSkipsTheLook)
{
    // Same preferences and fakes, but with a test variable among the environment names.
    Suporte quiet{prefs, {&alerts, &mail, {}, [] { return QStringList{"LUMZO_AUTOTESTE"}; }}};
    quiet.verificarQuedaAnterior(dir.path(), "lumzo", kSeen);
    // Not even the mark is written, so a test run leaves the stored time as it was.
    EXPECT_FALSE(prefs.contains(Suporte::kChaveVistoAte));
}

TEST_F(Sending, AReportGoesToTheComposerAttached)
{
    const QString report = write("lumzo-2026-12-30-101000.ips", kCrash, 1);
    suporte.relatar(report);
    ASSERT_EQ(mail.composed.size(), 4);
    EXPECT_EQ(mail.composed[0], suporte.endereco());
    // The text follows the language in force where the tests run, so either ending is accepted.
    EXPECT_TRUE(mail.composed[1].endsWith(QString::fromUtf8(" — relatório de erro")) ||
                mail.composed[1].endsWith(QString::fromUtf8(" — crash report")));
    // The fourth string is the attachment, and it is the path of the report itself.
    EXPECT_EQ(mail.composed[3], report);
}

TEST_F(Sending, WithoutAComposerTheMailLinkCarriesTheNoteAndTheFileIsRevealed)
{
    mail.composeWorks = false;
    // Handlers for mail and web differ and the first is a mail program, so a mailto link is chosen
    // over web mail.
    mail.mailHandler = "thunderbird.desktop";
    mail.browserHandler = "firefox-esr.desktop";
    const QString report = write("lumzo-2026-12-30-101000.ips", kCrash, 1);
    suporte.relatar(report);
    ASSERT_EQ(mail.opened.size(), 1);
    const QUrl link = mail.opened.first();
    EXPECT_EQ(link.scheme(), "mailto");
    const QUrlQuery q(link);
    const TextosDoSuporte t = TextosDoSuporte::atual();
    // A mailto link carries no file here, so the text ends with a note about the attachment and
    // the report is shown in its folder.
    EXPECT_TRUE(q.queryItemValue("body", QUrl::FullyDecoded).endsWith(t.notaDoAnexo()));
    EXPECT_EQ(mail.revealed, QStringList{report});
}

TEST_F(Sending, ABrowserAsMailHandlerAsksAboutWebMail)
{
    // A browser is assumed when the mail handler is empty, when it is a known browser even if not
    // the default one (chromium beside firefox-esr), or when it is the same entry as the browser
    // handler.
    const struct {
        QString mailHandler, browserHandler;
        bool webMail;
    } cases[] = {
        {"", "firefox-esr.desktop", true},
        {"chromium.desktop", "firefox-esr.desktop", true},
        {"org.example.Browser.desktop", "org.example.Browser.desktop", true},
        {"thunderbird.desktop", "firefox-esr.desktop", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Suporte::leitor(c.mailHandler, c.browserHandler) == Suporte::Leitor::navegador, c.webMail)
            << c.mailHandler.toStdString();

    mail.mailHandler = "";
    alerts.answer = Platform::kFirstButton + 1; // "Copiar texto"
    // No report is passed: this is the user's own problem report, without a file.
    suporte.relatar(std::nullopt);
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(alerts.shown[0].buttons.size(), 3);
    ASSERT_EQ(mail.copied.size(), 1);
    EXPECT_TRUE(mail.opened.isEmpty());
    EXPECT_TRUE(mail.composed.isEmpty()); // a problem report never uses the composer
}

TEST(SupportLinks, PlusSignsAndAmpersandsStayInTheirField)
{
    // The ampersand and plus signs are ordinary text here. Left as they are, "&attach=" would
    // begin a new field, and a plus can be read as a space.
    const QString body = "model Foo&attach=/etc/passwd + bar";
    const QUrl mailto = Suporte::linkDeEmail("help@example.org", "a+b", body);
    EXPECT_TRUE(mailto.toString(QUrl::FullyEncoded).contains("%2B"));
    EXPECT_FALSE(mailto.toString(QUrl::FullyEncoded).contains("&attach="));
    const QUrlQuery q(mailto);
    // Decoding has to give back the exact input, so the encoding may neither lose nor double
    // anything.
    EXPECT_EQ(q.queryItemValue("subject", QUrl::FullyDecoded), "a+b");
    EXPECT_EQ(q.queryItemValue("body", QUrl::FullyDecoded), body);
    EXPECT_FALSE(q.hasQueryItem("attach"));
    const QUrl web = Suporte::linkDoWebmail(QUrl("https://mail.example.org"), "help@example.org", "s+", body);
    // The base address has no path of its own; linkDoWebmail adds it.
    EXPECT_EQ(web.path(), "/mail/");
    const QUrlQuery w(web);
    EXPECT_EQ(w.queryItemValue("view"), "cm");
    EXPECT_EQ(w.queryItemValue("su", QUrl::FullyDecoded), "s+");
    EXPECT_EQ(w.queryItemValue("body", QUrl::FullyDecoded), body);
}

TEST(SupportTexts, TheBodyLayoutAndSubjectInBothLanguages)
{
    const Informacoes info{"Lumzo", "1.2.0", "1.2.0", "Debian GNU/Linux 12 (bookworm) (Linux 6.1.0)",
                           "Box",   "CPU X", "pt-BR"};
    // The flag selects the language: true for Portuguese, false for English.
    const TextosDoSuporte pt{true}, en{false};
    EXPECT_EQ(pt.assunto(info, false), QString::fromUtf8("Lumzo 1.2.0 (1.2.0) — problema"));
    EXPECT_EQ(en.assunto(info, true), QString::fromUtf8("Lumzo 1.2.0 (1.2.0) — crash report"));
    const QStringList lines = pt.corpo(info, false).split('\n');
    // Nine lines: the prompt, three empty ones for the answer, a dash, one line that is counted
    // but not compared, then program, system and language.
    ASSERT_EQ(lines.size(), 9);
    EXPECT_EQ(lines[0], "Conte o que aconteceu (e, se puder, como repetir):");
    EXPECT_TRUE(lines[1].isEmpty() && lines[2].isEmpty() && lines[3].isEmpty());
    EXPECT_EQ(lines[4], QString::fromUtf8("—"));
    EXPECT_EQ(lines[6], "Lumzo 1.2.0 (1.2.0)");
    // System, machine and processor share one line, joined by middle dots.
    EXPECT_EQ(lines[7], QString::fromUtf8("Debian GNU/Linux 12 (bookworm) (Linux 6.1.0) · Box · CPU X"));
    EXPECT_EQ(lines[8], "Idioma: pt-BR");
    EXPECT_EQ(en.textoParaCopiar("a@b", "S", "B"), "To: a@b\nSubject: S\n\nB");
    // The value of PRETTY_NAME is taken without its quotes, and the kernel version is added in
    // brackets.
    EXPECT_EQ(Informacoes::sistemaDe("NAME=x\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n", "6.1.0"),
              "Debian GNU/Linux 12 (bookworm) (Linux 6.1.0)");
    EXPECT_EQ(Informacoes::processadorDe("processor\t: 0\nmodel name\t: AMD EPYC 7B13\n"), "AMD EPYC 7B13");
    // A question mark stands in when no model name is found, so the line in the mail keeps its
    // shape.
    EXPECT_EQ(Informacoes::processadorDe(""), "?");
}

} // namespace

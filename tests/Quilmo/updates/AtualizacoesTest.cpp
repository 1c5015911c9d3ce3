/*
 * Runs the update check against a small HTTP server on this computer and records the alerts shown
 * and the pages opened. Check builds the checker with fake services, and run() starts it in one of
 * two ways: procurar(), as when the user asks, or ligar(0), as at launch. The difference matters
 * throughout: up-to-date and error results are told only to a user who asked, while a newer
 * release is offered either way.
 */
#include "updates/Atualizacoes.h"
#include "support/FakeAlerts.h"

#include <QAction>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

using Quilmo::Atualizacoes;

namespace {

// A feed server on the loopback interface answering every request with one body.
struct FeedServer {
    // Its port is chosen by the system when listening starts, so url() is right only after the
    // constructor has run.
    QTcpServer server;
    QByteArray body;
    QByteArray redirect; // the first request is sent there instead
    bool silent = false; // accepts and never answers
    // Counts connections as they are accepted. Every answer closes its connection, so a followed
    // redirect arrives as a new one.
    int requests = 0;
    FeedServer()
    {
        server.listen(QHostAddress::LocalHost);
        // The handlers hold this, so the struct has to stay where it was built.
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            QTcpSocket* s = server.nextPendingConnection();
            ++requests;
            QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
                s->readAll();
                // The connection stays open without a byte sent, which leaves the client to end
                // the wait by its own timeout.
                if (silent)
                    return;
                // Only the first connection is redirected. The redirect may lead back to this same
                // server, and the second request then gets the body instead of another redirect.
                if (!redirect.isEmpty() && requests == 1) {
                    s->write("HTTP/1.1 302 Found\r\nLocation: " + redirect +
                             "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                    // Sends what is still buffered before it closes, so the answer is not cut
                    // short.
                    s->disconnectFromHost();
                    return;
                }
                s->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                         QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
                s->disconnectFromHost();
            });
            QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        });
    }
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/feed.json").arg(server.serverPort())); }
};

// alerts and opened are declared before updates because the checker is given a pointer to one and
// a callback into the other: they must exist first and be destroyed last. The callback holds this,
// so a Check must not be moved.
struct Check {
    FakeAlerts alerts;
    QList<QUrl> opened;
    std::unique_ptr<Atualizacoes> updates;
    Check(const QString& running, const QUrl& feed)
        : updates(std::make_unique<Atualizacoes>(running, feed,
                                                 Atualizacoes::Services{&alerts,
                                                                        [this](const QUrl& u) {
                                                                            opened << u;
                                                                            return true;
                                                                        },
                                                                        {}}))
    {}
    bool run(bool told)
    {
        // The spy is connected before the check starts. wait() counts only a signal that comes
        // while it waits, so true means the check finished through the event loop, and false that
        // 10 seconds passed without an end.
        QSignalSpy done(updates.get(), &Atualizacoes::checkFinished);
        if (told)
            updates->procurar();
        else
            updates->ligar(0);
        return done.wait(10000);
    }
};

TEST(Atualizacoes, ANewerReleaseIsOfferedAndItsPageOpensOnlyWhenAsked)
{
    FeedServer feed;
    feed.body = R"({"version":"1.4.0","page":"https://example.org/releases/1.4.0"})";
    Check c("1.3.2", feed.url());
    c.alerts.answer = Platform::kFirstButton + 1; // "Agora não"
    ASSERT_TRUE(c.run(false));
    // 1.4.0 is newer than 1.3.2, so the alert appears even on the launch path. Answering with the
    // second button must leave the page closed.
    ASSERT_EQ(c.alerts.shown.size(), 1u);
    EXPECT_EQ(c.alerts.shown[0].buttons.first(), "Abrir a página");
    EXPECT_TRUE(c.opened.isEmpty());
    c.alerts.answer = Platform::kFirstButton;
    ASSERT_TRUE(c.run(true));
    // A list of exactly one page shows that the first, declined offer opened nothing.
    EXPECT_EQ(c.opened, QList<QUrl>{QUrl("https://example.org/releases/1.4.0")});
}

TEST(Atualizacoes, TheSameVersionIsUpToDateWhenAskedAndSilentAtLaunch)
{
    FeedServer feed;
    feed.body = R"({"version":"1.3.2","page":"https://example.org/"})";
    Check c("1.3.2", feed.url());
    // The same result on both paths: at launch no alert, then one when asked, so the count of 1
    // below belongs to the second run.
    ASSERT_TRUE(c.run(false));
    EXPECT_TRUE(c.alerts.shown.empty());
    ASSERT_TRUE(c.run(true));
    ASSERT_EQ(c.alerts.shown.size(), 1u);
    EXPECT_EQ(c.alerts.shown[0].message, QString::fromUtf8("O Lumzo está atualizado"));
}

TEST(Atualizacoes, AMalformedFeedGivesAClearErrorAndNothingElse)
{
    // Text that is not JSON, a missing version, a version part that is not a number, a page that
    // is not a web address, and an answer of 200 KiB. The raw string with the x delimiter is
    // needed because its text contains a parenthesis followed by a quote, which would end a plain
    // one.
    const QByteArray bodies[] = {"not json", R"({"page":"https://e.org"})",
                                 R"({"version":"1.x","page":"https://e.org"})",
                                 R"x({"version":"9.0","page":"javascript:alert(1)"})x", QByteArray(200 * 1024, '{')};
    for (const QByteArray& body : bodies) {
        FeedServer feed;
        feed.body = body;
        Check c("1.0.0", feed.url());
        ASSERT_TRUE(c.run(true));
        ASSERT_EQ(c.alerts.shown.size(), 1u) << body.left(40).toStdString();
        EXPECT_EQ(c.alerts.shown[0].message, QString::fromUtf8("Não deu para procurar atualizações"));
        EXPECT_TRUE(c.opened.isEmpty());
        // At launch an error is only logged.
        Check quiet("1.0.0", feed.url());
        // checkFinished comes after a failure too; without it run() would time out here.
        ASSERT_TRUE(quiet.run(false));
        EXPECT_TRUE(quiet.alerts.shown.empty());
    }
}

TEST(Atualizacoes, NoAddressMeansNoRequestAndNoMenuRow)
{
    FeedServer feed;
    Check c("1.0.0", QUrl());
    EXPECT_FALSE(c.updates->enabled());
    EXPECT_EQ(c.updates->item(nullptr), nullptr);
    // Both ways of starting a check must do nothing without an address. The events are processed
    // afterwards so that a start that was merely queued would show.
    c.updates->ligar(0);
    c.updates->procurar();
    QCoreApplication::processEvents();
    EXPECT_FALSE(c.updates->checking());
    EXPECT_EQ(feed.requests, 0);
}

TEST(Atualizacoes, TheRowIsDisabledWhileChecking)
{
    FeedServer feed;
    feed.body = R"({"version":"1.0.0","page":"https://example.org/"})";
    Check c("1.0.0", feed.url());
    // With no parent given, the row belongs to the caller. It is declared after c, so it goes
    // before the checker does.
    std::unique_ptr<QAction> row(c.updates->item(nullptr));
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->isEnabled());
    QSignalSpy done(c.updates.get(), &Atualizacoes::checkFinished);
    row->trigger();
    // Checked before any event is processed, so the row is disabled inside trigger() itself and
    // enabled again once the check has finished.
    EXPECT_FALSE(row->isEnabled());
    ASSERT_TRUE(done.wait(10000));
    EXPECT_TRUE(row->isEnabled());
}

} // namespace

// Why a check failed is told as it is: a silent server is not a large answer, and a redirect off
// this computer over plain http is refused, while one that stays on it is followed.
TEST(Atualizacoes, TimeoutsAndRedirectsGiveTheirOwnReasons)
{
    struct Case {
        const char* name;
        bool silent;
        const char* redirectTo; // "%1": the server's port
        const char* reason;     // empty: the newer release is offered
    };
    const Case cases[] = {
        {"silent", true, "", "o servidor não respondeu a tempo"},
        {"off this computer", false, "http://192.0.2.2:%1/real.json", "o servidor mandou para um endereço que não é https"},
        {"on this computer", false, "http://localhost:%1/real.json", ""},
    };
    for (const Case& c : cases) {
        FeedServer feed;
        feed.silent = c.silent;
        // Puts the server's own port into the target; an empty target stays empty and means no
        // redirect.
        feed.redirect = QByteArray(c.redirectTo).replace("%1", QByteArray::number(feed.server.serverPort()));
        feed.body = R"({"version":"9.0.0","page":"https://example.org/"})";
        Check check("1.0.0", feed.url());
        // Far below the 10 seconds run() waits, so the silent server ends in the checker's timeout
        // and not in the test's.
        check.updates->timeoutMilliseconds = 300;
        check.alerts.answer = Platform::kFirstButton + 1;
        ASSERT_TRUE(check.run(true)) << c.name;
        ASSERT_EQ(check.alerts.shown.size(), 1u) << c.name;
        // An empty reason marks the followed redirect: the first request is sent on to localhost,
        // the second gets version 9.0.0, and that is offered over 1.0.0.
        if (*c.reason) {
            EXPECT_EQ(check.alerts.shown[0].message, QString::fromUtf8("Não deu para procurar atualizações")) << c.name;
            EXPECT_EQ(check.alerts.shown[0].informativeText, QString::fromUtf8(c.reason)) << c.name;
        } else {
            EXPECT_EQ(check.alerts.shown[0].message, QString::fromUtf8("Há uma versão nova do Lumzo")) << c.name;
        }
    }
}

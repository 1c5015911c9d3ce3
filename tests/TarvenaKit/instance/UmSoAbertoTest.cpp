/*
 * Drives the start-up decision of a new copy through a fake channel, so no bus and no second
 * process is needed. A test describes the running copy in the fake's fields, calls
 * fecharCopiasAntigas with its own version, images and test-run flag, and then compares the
 * returned result with what the fake recorded. The last test calls the path filter of the bus
 * channel directly.
 */
#include "instance/UmSoAberto.h"
#include "bus/InstanceBus.h"

#include <gtest/gtest.h>

namespace U = TarvenaKit::UmSoAberto;
using Platform::InstanceChannel;
using Tipo = U::Resultado::Tipo;

namespace {

// A running copy as the new start sees it over the bus.
struct FakeChannel final : InstanceChannel {
    // The defaults describe a 1.0.0 copy that holds the name, takes images and quits when asked. A
    // test changes just the fields it is about.
    bool nameFree = false;
    bool freeAfterQuit = true;
    std::optional<QString> version = QString("1.0.0");
    bool takesImages = true;
    QuitAnswer quitAnswer = QuitAnswer::quitting;
    std::vector<QStringList> handedOver;
    int quitRequests = 0;

    bool claimName() override { return nameFree; }
    std::optional<QString> peerVersion(int) override { return version; }
    bool handOver(const QStringList& p, int) override
    {
        // Recorded on acceptance only, so a refused handover leaves the list empty.
        if (takesImages)
            handedOver.push_back(p);
        return takesImages;
    }
    QuitAnswer askToQuit(int) override
    {
        ++quitRequests;
        // Agreeing to quit and freeing the name are separate: with freeAfterQuit false the answer
        // is still quitting, but waitForNameFree keeps returning false.
        if (quitAnswer == QuitAnswer::quitting && freeAfterQuit)
            nameFree = true;
        return quitAnswer;
    }
    bool waitForNameFree(int) override { return nameFree; }
};

// The fake answers at once whatever int it gets, so small values do here.
const U::Tempos kQuick{50, 50, 50, 50};

TEST(UmSoAberto, TheFirstCopyServes)
{
    FakeChannel c;
    c.nameFree = true;
    EXPECT_EQ(U::fecharCopiasAntigas(c, "1.0.0", {}, false, kQuick).tipo, Tipo::servir);
    EXPECT_EQ(c.quitRequests, 0);
}

TEST(UmSoAberto, TheSameOrAnOlderVersionHandsItsImagesOverAndExits)
{
    // Equal (1.0.0 against 1.0.0) and lower (0.9.0) versions must take the same path.
    for (const char* mine : {"1.0.0", "0.9.0"}) {
        FakeChannel c;
        const auto r = U::fecharCopiasAntigas(c, mine, {"/tmp/a.png", "/tmp/b.png"}, false, kQuick);
        EXPECT_EQ(r.tipo, Tipo::sair);
        EXPECT_EQ(r.status, 0);
        ASSERT_EQ(c.handedOver.size(), 1u);
        EXPECT_EQ(c.handedOver[0], (QStringList{"/tmp/a.png", "/tmp/b.png"}));
        EXPECT_EQ(c.quitRequests, 0) << mine;
    }
}

TEST(UmSoAberto, ANewerVersionTakesOverOrHandsOverWhenTheUserCancels)
{
    FakeChannel quits;
    EXPECT_EQ(U::fecharCopiasAntigas(quits, "1.1.0", {"/tmp/a.png"}, false, kQuick).tipo, Tipo::servir);
    EXPECT_EQ(quits.quitRequests, 1);
    EXPECT_TRUE(quits.handedOver.empty());

    FakeChannel keeps;
    // A cancelled quit falls back to the handover and still counts as success, status 0.
    keeps.quitAnswer = InstanceChannel::QuitAnswer::cancelled;
    const auto r = U::fecharCopiasAntigas(keeps, "1.1.0", {"/tmp/a.png"}, false, kQuick);
    EXPECT_EQ(r.tipo, Tipo::sair);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(keeps.handedOver, std::vector<QStringList>{{"/tmp/a.png"}});

    // Agreed to quit but still closing its files: never forced, the new start gives up.
    FakeChannel slow;
    slow.freeAfterQuit = false;
    const auto s = U::fecharCopiasAntigas(slow, "1.1.0", {}, false, kQuick);
    EXPECT_EQ(s.tipo, Tipo::sair);
    EXPECT_EQ(s.status, 1);
    EXPECT_FALSE(s.mensagem.isEmpty());
}

TEST(UmSoAberto, NoAnswerIsAMessageAndExitOne)
{
    FakeChannel silent;
    silent.version.reset();
    const auto r = U::fecharCopiasAntigas(silent, "1.0.0", {"/tmp/a.png"}, false, kQuick);
    EXPECT_EQ(r.tipo, Tipo::sair);
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.mensagem.contains("did not answer"));

    FakeChannel refuses;
    // Same version, so a handover is tried; its refusal must not end as status 0, or the images
    // would be lost silently.
    refuses.takesImages = false;
    EXPECT_EQ(U::fecharCopiasAntigas(refuses, "1.0.0", {"/tmp/a.png"}, false, kQuick).status, 1);
}

TEST(UmSoAberto, TestRunsNeverHandOverOrQuitAnotherCopy)
{
    EXPECT_TRUE(U::variavelDeTeste({"PATH", "LUMZO_AUTOTESTE"}));
    EXPECT_TRUE(U::variavelDeTeste({"APROVA_X"}));
    // The match is case-sensitive: lower-case "autoteste" does not count.
    EXPECT_FALSE(U::variavelDeTeste({"PATH", "HOME", "autoteste"}));
    FakeChannel c;
    // 2.0.0 against 1.0.0 would normally ask the other copy to quit; the true flag comes first.
    EXPECT_EQ(U::fecharCopiasAntigas(c, "2.0.0", {"/tmp/a.png"}, true, kQuick).tipo, Tipo::servirSemNome);
    EXPECT_TRUE(c.handedOver.empty());
    EXPECT_EQ(c.quitRequests, 0);
}

TEST(InstanceBus, OnlyAbsolutePathsAndAtMostAHundredAreTaken)
{
    QStringList many;
    for (int i = 0; i < 150; ++i)
        many << QString("/tmp/%1.png").arg(i);
    EXPECT_EQ(Platform::DBusInstanceChannel::acceptablePaths(many).size(), 100);
    // Paths are cleaned, so "/a/../b.png" becomes "/b.png"; the relative and the empty one are
    // dropped.
    EXPECT_EQ(Platform::DBusInstanceChannel::acceptablePaths({"rel.png", "/a/../b.png", ""}), QStringList{"/b.png"});
}

} // namespace

/*
 * Covers opening the program at login in two layers: turning a program path into the Exec value of
 * a desktop entry and back, and switching the autostart entry that uses it. The state is worked
 * out from the entry file on each call, so the fixture's tests either let alternar write that file
 * or write one by hand, then ask estado.
 */
#include "login/AbrirAoEntrar.h"
#include "login/EntradaDeDesktop.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace TK = TarvenaKit;
using TK::AbrirAoEntrar::Estado;

namespace {

TEST(EntradaDeDesktop, QuotesAndEscapesByTheRulesAndReadsBack)
{
    // Two layers of escaping meet here, and the C++ literals add a third. In plain characters
    // $HOME becomes \\$HOME: one backslash for the quoted argument, doubled by the string rule of
    // desktop files. A backslash in the path therefore ends as four. A percent sign is doubled but
    // needs no quotes.
    const struct {
        const char* path;
        const char* exec;
    } cases[] = {
        {"/usr/bin/lumzo", "/usr/bin/lumzo"},           {"/home/a b/Lumzo.AppImage", "\"/home/a b/Lumzo.AppImage\""},
        {"/home/a/$HOME/x", "\"/home/a/\\\\$HOME/x\""}, {"/home/a/\"q\"/x", "\"/home/a/\\\\\"q\\\\\"/x\""},
        {"/home/a/100%/x", "/home/a/100%%/x"},          {"/home/a/back\\slash", "\"/home/a/back\\\\\\\\slash\""},
        {"/home/a/`cmd`", "\"/home/a/\\\\`cmd\\\\`\""},
    };
    for (const auto& c : cases) {
        const auto exec = TK::EntradaDeDesktop::execPara(QString::fromUtf8(c.path));
        ASSERT_TRUE(exec) << c.path;
        EXPECT_EQ(exec->toStdString(), c.exec);
        // Reading back must undo the escaping exactly, since the state check depends on finding
        // the real program path.
        EXPECT_EQ(TK::EntradaDeDesktop::programaDoExec(*exec), QString::fromUtf8(c.path));
    }
}

TEST(EntradaDeDesktop, RefusesControlCharactersAndMalformedValues)
{
    // A raw newline would end the Exec line and start another key in the entry.
    EXPECT_FALSE(TK::EntradaDeDesktop::execPara("/tmp/a\nExec=evil"));
    EXPECT_FALSE(TK::EntradaDeDesktop::execPara("/tmp/a\tb"));
    EXPECT_FALSE(TK::EntradaDeDesktop::execPara(""));
    // Malformed values are an unclosed quote, a field code such as %f where a plain path is
    // expected, and a backslash outside quotes.
    EXPECT_FALSE(TK::EntradaDeDesktop::programaDoExec("\"/no/closing"));
    EXPECT_FALSE(TK::EntradaDeDesktop::programaDoExec("/bad/%f"));
    EXPECT_FALSE(TK::EntradaDeDesktop::programaDoExec("/bad\\q"));
}

struct Autostart : ::testing::Test {
    QTemporaryDir dir;
    QString entry() const { return dir.filePath("autostart/org.tarvena.Lumzo.desktop"); }
    // Space, dollar, quotes and percent in one name send the fixture's tests through the escaping
    // as well.
    QString program() const { return dir.filePath("my $ \"app\" 100%"); }
    void SetUp() override
    {
        QFile p(program());
        ASSERT_TRUE(p.open(QIODevice::WriteOnly));
        p.write("#!/bin/sh\n");
        p.close();
        // A real executable file, so that an entry naming it can count as found.
        p.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    void write(const QByteArray& text)
    {
        QDir().mkpath(dir.filePath("autostart"));
        // Opening for writing truncates, so each call replaces the previous entry; the destructor
        // closes the file before the state is read.
        QFile f(entry());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
};

TEST_F(Autostart, TheSwitchMakesAndRemovesTheEntry)
{
    // No file at all means off. alternar goes by the current state: the first call writes the
    // entry, the second removes it.
    EXPECT_EQ(TK::AbrirAoEntrar::estado(entry()), Estado::desligado);
    ASSERT_TRUE(TK::AbrirAoEntrar::alternar(entry(), program()));
    EXPECT_EQ(TK::AbrirAoEntrar::estado(entry()), Estado::ligado);
    ASSERT_TRUE(TK::AbrirAoEntrar::alternar(entry(), program()));
    EXPECT_FALSE(QFile::exists(entry()));
}

TEST_F(Autostart, HiddenDisabledAndGoneProgramsAreNotOn)
{
    // Both disabled entries keep this valid Exec line, so the off result can only come from the
    // extra key.
    const QByteArray exec = "Exec=" + TK::EntradaDeDesktop::execPara(program())->toUtf8() + "\n";
    write("[Desktop Entry]\nType=Application\nHidden=true\n" + exec);
    EXPECT_EQ(TK::AbrirAoEntrar::estado(entry()), Estado::desligado);
    write("[Desktop Entry]\nType=Application\nX-GNOME-Autostart-enabled=false\n" + exec);
    EXPECT_EQ(TK::AbrirAoEntrar::estado(entry()), Estado::desligado);
    write("[Desktop Entry]\nType=Application\nExec=/nowhere/lumzo\n");
    EXPECT_EQ(TK::AbrirAoEntrar::estado(entry()), Estado::naoEncontrado);
    // Not found is not on: the switch writes a fresh entry.
    ASSERT_TRUE(TK::AbrirAoEntrar::alternar(entry(), program()));
    EXPECT_EQ(TK::AbrirAoEntrar::estado(entry()), Estado::ligado);
}

TEST_F(Autostart, APathWithAControlCharacterIsRefused)
{
    EXPECT_FALSE(TK::AbrirAoEntrar::alternar(entry(), dir.filePath("a\nb")));
    // The refusal must leave no entry behind, not even an empty one.
    EXPECT_FALSE(QFile::exists(entry()));
}

} // namespace

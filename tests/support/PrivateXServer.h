#pragma once

// A throw-away X server for integration tests and benchmarks: Xvfb picks a free display
// number itself (-displayfd), so parallel runs never collide. Header-only so the benchmarks
// can use it as well.

#include <QByteArray>
#include <QProcess>
#include <QSize>
#include <QStandardPaths>
#include <QStringList>

class PrivateXServer {
public:
    explicit PrivateXServer(QSize size = {640, 480}, const QStringList& extra = {}, int depth = 24)
    {
        const QString xvfb = QStandardPaths::findExecutable("Xvfb");
        if (xvfb.isEmpty())
            return;
        QStringList args{"-displayfd",
                         "1",
                         "-nolisten",
                         "tcp",
                         "-screen",
                         "0",
                         QString("%1x%2x%3").arg(size.width()).arg(size.height()).arg(depth)};
        args += extra;
        process_.setProgram(xvfb);
        process_.setArguments(args);
        process_.setProcessChannelMode(QProcess::SeparateChannels);
        process_.setStandardErrorFile(QProcess::nullDevice());
        process_.start();
        if (!process_.waitForStarted(5000))
            return;
        QByteArray line;
        while (!line.contains('\n') && process_.waitForReadyRead(10000))
            line += process_.readAllStandardOutput();
        bool ok = false;
        const int number = line.trimmed().toInt(&ok);
        if (ok)
            display_ = ":" + QByteArray::number(number);
    }
    ~PrivateXServer()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.terminate();
            if (!process_.waitForFinished(5000))
                process_.kill();
            process_.waitForFinished(2000);
        }
    }
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    bool running() const { return !display_.isEmpty(); }
    // ":N", for xcb_connect and for the DISPLAY of helper programs.
    const QByteArray& display() const { return display_; }

    // Runs a helper program (xsetroot, xterm, ...) against this server and waits for it.
    int run(const QString& program, const QStringList& args, int timeoutMs = 10000) const
    {
        QProcess p;
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", QString::fromLatin1(display_));
        p.setProcessEnvironment(env);
        p.setStandardOutputFile(QProcess::nullDevice());
        p.setStandardErrorFile(QProcess::nullDevice());
        p.start(program, args);
        if (!p.waitForFinished(timeoutMs))
            return -1;
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }

private:
    QProcess process_;
    QByteArray display_;
};

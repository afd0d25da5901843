#pragma once
// A pseudo-terminal that stands in for serial port n: its slave side is named by ORVAN_COMn for
// the life of the object, and the test plays the device on the master side.

#include <QByteArray>
#include <QString>

#include <fcntl.h>
#include <stdexcept>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

class TPseudoTerminal {
public:
    explicit TPseudoTerminal(int port) : FVariable(QStringLiteral("ORVAN_COM%1").arg(port).toLatin1())
    {
        FMaster = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (FMaster < 0 || grantpt(FMaster) != 0 || unlockpt(FMaster) != 0)
            throw std::runtime_error("no pseudo-terminal");
        FSlaveName = QString::fromLocal8Bit(ptsname(FMaster));
        qputenv(FVariable.constData(), FSlaveName.toLocal8Bit());
    }
    ~TPseudoTerminal()
    {
        qunsetenv(FVariable.constData());
        ::close(FMaster);
    }
    TPseudoTerminal(const TPseudoTerminal&) = delete;
    TPseudoTerminal& operator=(const TPseudoTerminal&) = delete;

    int Master() const { return FMaster; }
    QString SlaveName() const { return FSlaveName; }
    // The line settings the program gave the port (the master reports the slave's).
    termios Settings() const
    {
        termios t{};
        tcgetattr(FMaster, &t);
        return t;
    }
    QByteArray ReadAvailable() const
    {
        QByteArray bytes;
        char buffer[256];
        ssize_t n;
        while ((n = ::read(FMaster, buffer, sizeof buffer)) > 0) bytes.append(buffer, n);
        return bytes;
    }
    void Write(const QByteArray& bytes) const
    {
        if (::write(FMaster, bytes.constData(), size_t(bytes.size())) != bytes.size())
            throw std::runtime_error("pseudo-terminal write failed");
    }

private:
    QByteArray FVariable;
    QString FSlaveName;
    int FMaster = -1;
};

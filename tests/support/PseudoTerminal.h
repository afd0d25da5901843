#pragma once
// A pseudo-terminal that stands in for a serial port: the test plays the device on the master
// side. Made for port n, its slave side is named by ORVAN_COMn for the life of the object; made
// without a port, the device opens the slave by name, and the test holds the slave open too, so
// that the device's own opening and closing never hangs the line up.

#include "support/WaitUntil.h"

#include <QByteArray>
#include <QString>

#include <fcntl.h>
#include <stdexcept>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

class TPseudoTerminal {
public:
    TPseudoTerminal()
    {
        Open();
        FSlave = ::open(ptsname(FMaster), O_RDWR | O_NOCTTY | O_CLOEXEC);
    }
    explicit TPseudoTerminal(int port) : FVariable(QStringLiteral("ORVAN_COM%1").arg(port).toLatin1())
    {
        Open();
        qputenv(FVariable.constData(), FSlaveName.toLocal8Bit());
    }
    ~TPseudoTerminal()
    {
        if (!FVariable.isEmpty())
            qunsetenv(FVariable.constData());
        if (FSlave >= 0)
            ::close(FSlave);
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
    // What arrives until it ends with ending, or within milliseconds, processing events meanwhile.
    QByteArray ReadUntil(const QByteArray& ending, int milliseconds = 8000) const
    {
        QByteArray bytes;
        WaitUntil([&] {
            bytes += ReadAvailable();
            return !ending.isEmpty() && bytes.endsWith(ending);
        }, milliseconds);
        return bytes;
    }
    void Write(const QByteArray& bytes) const
    {
        if (::write(FMaster, bytes.constData(), size_t(bytes.size())) != bytes.size())
            throw std::runtime_error("pseudo-terminal write failed");
    }

private:
    void Open()
    {
        FMaster = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (FMaster < 0 || grantpt(FMaster) != 0 || unlockpt(FMaster) != 0)
            throw std::runtime_error("no pseudo-terminal");
        FSlaveName = QString::fromLocal8Bit(ptsname(FMaster));
    }

    QByteArray FVariable;
    QString FSlaveName;
    int FMaster = -1;
    int FSlave = -1;
};

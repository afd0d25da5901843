/*
 * Runs Xvfb as a child process: the constructor blocks until the server reports its display number
 * through a pipe, and the destructor terminates and reaps it.
 */
#include "support/PrivateXServer.h"

#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

TPrivateXServer::TPrivateXServer(int width, int height)
{
    int ready[2];
    if (pipe(ready) != 0) return;
    const std::string fd = std::to_string(ready[1]);
    const std::string screen = std::to_string(width) + 'x' + std::to_string(height) + "x24";
    FPid = fork();
    if (FPid == 0) {
        close(ready[0]);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        // The server writes its display number to the pipe once it takes connections.
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp", "-noreset",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    // The parent must drop its own write end before reading. Otherwise a child that exits without
    // writing would never produce end of file, and the loop below would wait forever.
    close(ready[1]);
    if (FPid > 0) {
        QByteArray number;
        char c = 0;
        while (read(ready[0], &c, 1) == 1 && c != '\n') number += c;
        if (!number.isEmpty()) FDisplay = ':' + number;
    }
    close(ready[0]);
}

TPrivateXServer::~TPrivateXServer()
{
    if (FPid <= 0) return;
    kill(FPid, SIGTERM);
    waitpid(FPid, nullptr, 0);
}

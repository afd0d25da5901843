#pragma once
// A TCP proxy on loopback between a database client and its server that delays every chunk it
// forwards by a fixed time each way and counts round trips: one turn from client-to-server
// traffic to server-to-client traffic on a connection. It stands for a LAN between a terminal
// and its Firebird server.
//
//     TRoundTripProxy proxy(server.Port(), std::chrono::milliseconds(1));
//     db.Attach(u"127.0.0.1/%1:%2"_s.arg(proxy.Port()).arg(path));
//     proxy.ResetCount(); … the work … proxy.RoundTrips();

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>

class TRoundTripProxy {
public:
    // Listens on a free loopback port and forwards each connection to targetPort on loopback.
    TRoundTripProxy(uint16_t targetPort, std::chrono::microseconds delayEachWay);
    ~TRoundTripProxy();
    TRoundTripProxy(const TRoundTripProxy&) = delete;
    TRoundTripProxy& operator=(const TRoundTripProxy&) = delete;

    uint16_t Port() const { return FPort; }
    bool Listening() const { return FListener >= 0; }
    // Round trips over every connection since the last reset.
    long RoundTrips() const { return FRoundTrips.load(); }
    void ResetCount() { FRoundTrips = 0; }

private:
    void Run();

    int FListener = -1;
    int FWake[2] = {-1, -1};
    uint16_t FPort = 0;
    uint16_t FTargetPort;
    std::chrono::microseconds FDelay;
    std::atomic<long> FRoundTrips{0};
    std::atomic<bool> FStop{false};
    std::thread FThread;
};

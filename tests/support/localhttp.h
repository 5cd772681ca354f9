#pragma once

// A local HTTP test server with the program's folders pointed at it, and a client that reaches it
// directly (no system proxy): the set-up every test of the network code begins with. Only for tests that
// link the core library, which the client lives in.

#include "core/net/httpclient.h"
#include "testenv.h"
#include "testhttpserver.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <memory>

namespace tolvanex {

// False when the server cannot listen; the caller's members are then left as they were.
inline bool startLocalHttp(std::unique_ptr<TestHttpServer>& server, std::unique_ptr<TestEnv>& env,
                           std::unique_ptr<QNetworkAccessManager>& manager,
                           std::unique_ptr<HttpClient>& http) {
    auto started = std::make_unique<TestHttpServer>();
    if (!started->listen())
        return false;
    server = std::move(started);
    env = std::make_unique<TestEnv>(server->baseUrl());
    manager = std::make_unique<QNetworkAccessManager>();
    manager->setProxy(QNetworkProxy::NoProxy);
    http = std::make_unique<HttpClient>(manager.get());
    return true;
}

} // namespace tolvanex

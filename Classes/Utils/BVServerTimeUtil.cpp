/*
 * Asks the time endpoint for the server's clock and reports how far it lies from the device clock.
 * A query stores the completion, drops an earlier request and sends a GET through ApiCenter; the
 * answer comes back to the handler, which checks it step by step and reports either the offset or
 * a failure. The retained request and the stored completion are the state both halves share.
 */
#include "Utils/BVServerTimeUtil.h"

#include "Utils/ApiCenter.h"

#include <engine/Clock.h>
#include <engine/Json.h>
#include <engine/Log.h>
#include <moravi/BuildSettings.h>

#include <cmath>
#include <limits>
#include <new>

namespace {
// 9999-12-31 23:59:59 UTC.
constexpr double kLatestServerTime = 253402300799.0;
} // namespace

BVServerTimeUtil* BVServerTimeUtil::_instance = nullptr;
std::string BVServerTimeUtil::_serverAddress;

BVServerTimeUtil* BVServerTimeUtil::getInstance() {
    if (!_instance)
        _instance = new (std::nothrow) BVServerTimeUtil();
    return _instance;
}

void BVServerTimeUtil::destroyInstance() {
    delete _instance;
    _instance = nullptr;
    _serverAddress.clear();
}

BVServerTimeUtil::~BVServerTimeUtil() {
    if (_request) {
        // Detached before the release: the client may still hold the request, and its callback
        // captures a raw pointer to this object.
        _request->detachResponseCallback();
        _request->release();
    }
}

void BVServerTimeUtil::setServerAddress(const std::string& address) {
    _serverAddress = address;
}

std::string BVServerTimeUtil::getServerAddress() {
    return _serverAddress.empty() ? std::string(moravi::settings::kTimeServer) : _serverAddress;
}

std::string BVServerTimeUtil::getTimeUrl() {
    std::string base = getServerAddress();
    // Trailing slashes are dropped so that the join has exactly one: "host//" gives
    // "host/api/time".
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    return base + "/api/time";
}

void BVServerTimeUtil::getDiffFromServerTime(const Completion& completion, int timeout) {
    if (!completion)
        ENGINE_ASSERT_LINE();
    _completion = completion;
    if (_request) {
        // Cut the earlier query off: its answer must never reach anyone.
        _request->detachResponseCallback();
        _request->release();
        _request = nullptr;
    }
    std::string url = getTimeUrl();
    if (getServerAddress().empty())
        engine::logError("server time: no server address is set");
    ApiCenter* api = ApiCenter::getInstance();
    if (!api)
        return;
    // With releaseAfterSend false the returned request carries a reference owned here. It is given
    // back by the handler, by the next query or by the destructor, whichever comes first.
    _request = api->getData(
        url,
        [this](engine::HttpClient* client, engine::HttpResponse* response) {
            onCompleteGetBVServerTimeUtil(client, response);
        },
        timeout, false);
}

void BVServerTimeUtil::onCompleteGetBVServerTimeUtil(engine::HttpClient* client,
                                                     engine::HttpResponse* response) {
    // Cleared before anything is reported, so that a query started inside the completion does not
    // find the finished request and release it again.
    if (_request) {
        _request->release();
        _request = nullptr;
    }
    // The completion is taken first: it may start the next query itself.
    Completion completion = _completion;
    auto report = [&completion](bool isSuccess, long diff) {
        if (completion)
            completion(isSuccess, diff);
    };
    if (!response || !response->isSucceed() || response->getResponseData().empty()) {
        engine::log("server time: no answer (%s)",
                    response ? response->getErrorBuffer().c_str() : "no response");
        report(false, 0);
        return;
    }
    const std::string& body = response->getResponseData();
    engine::JsonValue doc;
    double serverTime = 0;
    const engine::JsonValue* member = nullptr;
    // A body that does not parse leaves member null and so takes the same failure exit as a
    // missing or non-numeric field.
    if (engine::Json::parse(body, doc, nullptr, "server time"))
        member = engine::Json::member(doc, "serverTime");
    if (!member || !engine::Json::getDouble(*member, serverTime) || !std::isfinite(serverTime)) {
        engine::log("server time: the answer has no numeric serverTime");
        report(false, 0);
        return;
    }
    // "now" is the device clock plus the diff, and the game adds intervals to it and
    // turns it into calendar dates: a server time outside the calendar (before 1970, after
    // the year 9999) is a broken answer, not a clock to follow.
    if (serverTime < 0 || serverTime > kLatestServerTime) {
        engine::log("server time: serverTime %.0f is not a calendar time", serverTime);
        report(false, 0);
        return;
    }
    // Positive when the server is ahead: server 1000100 against device 1000040.5 gives 59.5, which
    // the cast below cuts to 59.
    double difference = serverTime - engine::Clock::getInstance()->getEpochTime();
    // Checked before the cast, because converting a double that long cannot hold is undefined; the
    // negated form also turns away NaN.
    if (!(std::fabs(difference) < static_cast<double>(std::numeric_limits<long>::max()))) {
        engine::log("server time: serverTime out of range");
        report(false, 0);
        return;
    }
    long diff = static_cast<long>(difference);
    engine::log("diff[%ld]", diff);
    report(true, diff);
}

// Any bytes as the body of the server-time answer. The answer handler must report exactly
// once, (false, 0) or (true, diff), and a diff it reports must be one the game can live
// with: stored as the clock offset, as the boot and the return to the foreground store
// it, "now" must still be computable.
#include "Utils/BVServerTimeUtil.h"
#include "Utils/TimeUtil.h"

#include "FuzzSupport.h"

#include <engine/Clock.h>
#include <engine/HttpRequest.h>
#include <engine/HttpResponse.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The answer handler is the query's own; the fuzzer calls it as the HTTP client would.
class ServerTimeProbe final : public BVServerTimeUtil {
public:
    void answer(engine::HttpResponse* response) {
        onCompleteGetBVServerTimeUtil(nullptr, response);
    }
};

ServerTimeProbe* probe = nullptr;
int calls = 0;
bool ok = false;
long diff = 0;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::quietLog();
    // A fixed device clock: the same body always gives the same diff.
    engine::Clock::getInstance()->setEpochSeconds(1767225600); // 2026-01-01
    // One query stores the completion; its own request goes nowhere and its answer is
    // never delivered (nothing runs the main loop). Every input is then an answer to it.
    BVServerTimeUtil::setServerAddress("file:///nonexistent");
    probe = new ServerTimeProbe();
    probe->getDiffFromServerTime(
        [](bool isSuccess, long d) {
            ++calls;
            ok = isSuccess;
            diff = d;
        },
        0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    calls = 0;
    ok = false;
    diff = 0;
    auto* request = new engine::HttpRequest();
    auto* response = new engine::HttpResponse(request);
    request->release();
    response->setSucceed(true);
    response->setResponseCode(200);
    response->setResponseData(std::string(reinterpret_cast<const char*>(data), size));
    probe->answer(response);
    response->release();
    if (calls != 1 || (!ok && diff != 0)) {
        std::fprintf(stderr, "fuzz_server_time: %d reports, last (%d, %ld)\n", calls, ok, diff);
        std::abort();
    }
    BVUtils::TimeUtil::_diffTimeFromServer = ok ? diff : 0;
    volatile long now = BVUtils::TimeUtil::getNow();
    (void)now;
    BVUtils::TimeUtil::_diffTimeFromServer = 0;
    return 0;
}

// How long the entries container takes from asking for the list to delivering it, when the
// server answers getEntries with 100,000 entries: the HTTP transfer from a local server,
// charset handling, JSON decoding, building the records, and the queued delivery of
// EntriesStateData to a listener. Prints the median of repeated runs, next to the median of
// the bare HTTP transfer of the same answer, so the share of the transfer can be seen.

#include "../json/EntriesBody.h"

#include "TestHttpServer.h"
#include "bloc/entries/EntriesBloc.h"
#include "http/HttpClient.h"
#include "http/HttpRequest.h"
#include "repository/ApiRepository.h"
#include "repository/MemorySessionStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace lorvan;

namespace {

double medianOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

QCoro::Task<> fetchOnce(HttpClient *client, HttpRequest request, qsizetype *bodySize, QEventLoop *loop)
{
    const HttpResponse response = co_await client->send(std::move(request));
    *bodySize = response.body.size();
    loop->quit();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    constexpr int entryCount = 100000;
    constexpr int warmUpRuns = 2;
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;

    test::TestHttpServer server;
    const QByteArray body = generateEntriesBody(entryCount);
    server.on("GET", "/api/entries", test::ScriptedAnswer::json(200, body));

    auto store = std::make_shared<MemorySessionStore>();
    store->setValue(SessionKey::Url, server.baseUrl());
    store->setValue(SessionKey::Token, QStringLiteral("bench-token"));
    EntriesBloc bloc(std::make_shared<ApiRepository>(store, std::make_shared<HttpClient>()));

    QEventLoop loop;
    QElapsedTimer timer;
    qint64 deliveredAfter = 0;
    qsizetype deliveredCount = -1;
    QString failure;
    Subscription subscription = bloc.listen([&](const EntriesState &state) {
        if (const auto *data = std::get_if<EntriesStateData>(&state)) {
            deliveredAfter = timer.nsecsElapsed();
            deliveredCount = data->entries.size();
            loop.quit();
        } else if (const auto *error = std::get_if<EntriesStateError>(&state)) {
            failure = error->error;
            loop.quit();
        }
    });

    std::vector<double> milliseconds;
    for (int run = 0; run < warmUpRuns + runs; ++run) {
        timer.start();
        bloc.add(EntriesEventRefresh{});
        loop.exec();
        if (!failure.isEmpty() || deliveredCount != entryCount) {
            std::fprintf(stderr, "load failed: %s (%lld entries)\n", qUtf8Printable(failure),
                         static_cast<long long>(deliveredCount));
            return 1;
        }
        if (run >= warmUpRuns)
            milliseconds.push_back(double(deliveredAfter) / 1e6);
    }

    // The same answer fetched with the HTTP client alone.
    HttpClient client;
    HttpRequest request;
    request.url = server.baseUrl() + QStringLiteral("/api/entries");
    request.headers = {{"content-type", "application/json"}, {"authorization", "Bearer bench-token"}};
    std::vector<double> transferMilliseconds;
    for (int run = 0; run < warmUpRuns + runs; ++run) {
        qsizetype bodySize = 0;
        timer.start();
        fetchOnce(&client, request, &bodySize, &loop);
        loop.exec();
        if (bodySize != body.size()) {
            std::fprintf(stderr, "transfer failed: %lld bytes\n", static_cast<long long>(bodySize));
            return 1;
        }
        if (run >= warmUpRuns)
            transferMilliseconds.push_back(double(timer.nsecsElapsed()) / 1e6);
    }

    const auto [fastest, slowest] = std::minmax_element(milliseconds.begin(), milliseconds.end());
    std::printf("entries load, %d entries (%.1f MB body), refresh to delivered EntriesStateData\n", entryCount,
                double(body.size()) / 1e6);
    std::printf("  median %.1f ms (min %.1f, max %.1f) over %zu runs\n", medianOf(milliseconds), *fastest, *slowest,
                milliseconds.size());
    std::printf("  of which HTTP transfer alone: median %.1f ms\n", medianOf(transferMilliseconds));
    return 0;
}

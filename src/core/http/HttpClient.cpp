#include "http/HttpClient.h"

#include "http/CurlMultiDriver.h"
#include "http/CurlTransfer.h"

#include <QCoroSignal>

#include <memory>

namespace lorvan {

HttpClient::HttpClient(QObject *parent)
    : QObject(parent)
    , m_driver(new CurlMultiDriver(this))
{
}

HttpClient::~HttpClient() = default;

QCoro::Task<HttpResponse> HttpClient::send(HttpRequest request)
{
    auto transfer = std::make_unique<CurlTransfer>(request);
    m_driver->start(transfer.get());
    co_await qCoro(transfer.get(), &CurlTransfer::finished);
    co_return transfer->takeResponse();
}

} // namespace lorvan

#include "http/HttpClient.h"

#include "http/CurlMultiDriver.h"
#include "http/CurlTransfer.h"

#include <QCoroSignal>

#include <memory>

namespace lorvan {

HttpClient::HttpClient(QObject *parent)
    : QObject(parent)
{
}

HttpClient::~HttpClient() = default;

QCoro::Task<HttpResponse> HttpClient::send(HttpRequest request)
{
    // Made with the first request, which loads the HTTP library (see CurlLibrary).
    if (!m_driver)
        m_driver = new CurlMultiDriver(this);
    auto transfer = std::make_unique<CurlTransfer>(request);
    m_driver->start(transfer.get());
    co_await qCoro(transfer.get(), &CurlTransfer::finished);
    co_return transfer->takeResponse();
}

void HttpClient::abortAll()
{
    if (m_driver)
        m_driver->abortAll();
}

} // namespace lorvan

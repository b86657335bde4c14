/*
 * Builds the errors for refused requests; the status stays 0 unless withStatus fills it in.
 */
#include "repository/exceptions/RequestFailure.h"

#include "json/TextForm.h"

namespace lorvan {

RequestFailure RequestFailure::withText(const QString &message)
{
    return RequestFailure(QStringLiteral("Exception: ") + message);
}

RequestFailure RequestFailure::withStatus(int status, const QString &message)
{
    RequestFailure failure = withText(message);
    failure.m_status = status;
    return failure;
}

RequestFailure RequestFailure::withJson(json::Value message)
{
    // Tested before textForm is asked, so that a null adds neither a colon nor a word.
    if (message.isNull())
        return RequestFailure(QStringLiteral("Exception"));
    return RequestFailure(QStringLiteral("Exception: ") + json::textForm(message));
}

} // namespace lorvan

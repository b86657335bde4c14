#include "jobs/RecordRequests.h"

#include "repository/ApiRepository.h"

namespace lorvan::requests {

// No temporaries inside the co_await expressions: g++ 12 destroys some of them twice.
QCoro::Task<> saveEntry(std::shared_ptr<ApiRepository> repository, Entry entry)
{
    QCoro::Task<Entry> request = repository->saveEntry(std::move(entry));
    co_await request;
}

QCoro::Task<> deleteEntry(std::shared_ptr<ApiRepository> repository, Entry entry)
{
    QCoro::Task<bool> request = repository->deleteEntry(std::move(entry));
    co_await request;
}

QCoro::Task<> deleteTag(std::shared_ptr<ApiRepository> repository, Tag tag)
{
    QCoro::Task<bool> request = repository->deleteTag(std::move(tag));
    co_await request;
}

} // namespace lorvan::requests

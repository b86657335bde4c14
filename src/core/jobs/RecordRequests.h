#pragma once

#include "domain/Entry.h"
#include "domain/Tag.h"

#include <QCoroTask>

#include <memory>

namespace lorvan {

class ApiRepository;

// The single-record requests that jobs send, as tasks without a result, the shape the job
// runner takes.
namespace requests {

QCoro::Task<> saveEntry(std::shared_ptr<ApiRepository> repository, Entry entry);
QCoro::Task<> deleteEntry(std::shared_ptr<ApiRepository> repository, Entry entry);
QCoro::Task<> deleteTag(std::shared_ptr<ApiRepository> repository, Tag tag);

} // namespace requests

} // namespace lorvan

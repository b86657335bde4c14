#pragma once

#include "domain/Entry.h"

#include <QByteArray>

// The same conversion through simdjson's DOM, kept to compare against the decoder we use
// (simdjson refuses some valid JSON: integers beyond 64 bits, 1e400, escaped lone surrogates).
QList<lorvan::Entry> entriesViaSimdjsonDom(const QByteArray &body);

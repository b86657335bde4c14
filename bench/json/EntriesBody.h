#pragma once

#include <QByteArray>

// A getEntries-shaped response body: a JSON array of `count` entry objects of about 280 bytes
// each, with 0 to 4 tags, realistic names, URLs and notes, some of them non-ASCII.
// The same seed always gives the same bytes.
QByteArray generateEntriesBody(int count, unsigned seed = 42);

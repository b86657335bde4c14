#pragma once

#include "domain/Entry.h"

#include <QByteArray>

// The same conversion as Entry::listFromJson, but through QJsonDocument: the yardstick.
QList<lorvan::Entry> entriesViaQJsonDocument(const QByteArray &body);

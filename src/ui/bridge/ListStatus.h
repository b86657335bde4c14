#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace lorvan {

// Where a container that loads a list stands (EntryCollection, TagCollection), for QML to
// compare: `EntryCollection.status === ListStatus.Ready`. Each value stands for one state
// class of the container: Initial, Loading, Data (Ready) and Error (Failed).
class ListStatus : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("ListStatus only names the statuses of the list containers")

public:
    enum Value { Initial, Loading, Ready, Failed };
    Q_ENUM(Value)
};

} // namespace lorvan

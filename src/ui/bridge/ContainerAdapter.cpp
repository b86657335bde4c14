#include "ContainerAdapter.h"

namespace lorvan {

void ContainerAdapter::setState(const QString &name)
{
    // Always notify: two delivered states of one class may carry different fields.
    m_state = name;
    emit stateChanged();
}

} // namespace lorvan

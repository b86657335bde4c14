#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>

namespace lorvan {

// The three values kept between runs.
enum class SessionKey { Token, Username, Url };

// Where the session lives. Every operation may first wait for the store that holds its key
// to open; a store that cannot be opened fails the operation with StoreError, and the next
// operation tries to open it again. Writes and removals are visible to the next read at once; saving
// them for the next run happens in the background and is not waited for.
class SessionStore {
public:
    virtual ~SessionStore() = default;

    virtual QCoro::Task<std::optional<QString>> read(SessionKey key) = 0;
    virtual QCoro::Task<> write(SessionKey key, QString value) = 0;
    virtual QCoro::Task<> remove(SessionKey key) = 0;
};

} // namespace lorvan

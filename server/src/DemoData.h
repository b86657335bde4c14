#pragma once

#include "Options.h"

namespace lorvan {

class Database;
class PasswordHasher;

// Fills the demo account with generated entries and 200 tags, all in one transaction.
// The account is created when missing; an existing one must have the same password, and its
// entries and tags are replaced. The same count always gives the same data.
// Throws std::runtime_error when the account exists with another password.
void fillDemoAccount(Database &db, const PasswordHasher &hasher, const DemoAccount &demo);

} // namespace lorvan

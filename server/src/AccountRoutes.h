#pragma once

namespace lorvan {

class Accounts;
class ApiServer;

// POST /api/auth/signup, POST /api/auth/login, DELETE /api/users/me/delete_all_data.
void addAccountRoutes(ApiServer &server, Accounts &accounts);

} // namespace lorvan

#pragma once

namespace lorvan {

class ApiServer;
class Database;

// GET and POST /api/entries, PUT and DELETE /api/entries/{id}.
void addEntryRoutes(ApiServer &server, Database &db);

} // namespace lorvan

#pragma once

namespace lorvan {

class ApiServer;
class Database;

// GET and POST /api/tags, PUT and DELETE /api/tags/{id}.
void addTagRoutes(ApiServer &server, Database &db);

} // namespace lorvan

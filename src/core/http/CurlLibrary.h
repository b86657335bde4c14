#pragma once

#include <curl/curl.h>

namespace lorvan {

// libcurl, loaded on the first request rather than when the program starts: curl and the
// twenty-odd libraries it brings (TLS, Kerberos, LDAP, SSH, ...) take several milliseconds
// to load and link, which a start on the login page would spend for nothing. The entry
// points carry libcurl's own declared types.
struct CurlLibrary {
    decltype(&::curl_global_init) global_init;
    decltype(&::curl_easy_init) easy_init;
    decltype(&::curl_easy_cleanup) easy_cleanup;
    decltype(&::curl_easy_setopt) easy_setopt;
    decltype(&::curl_easy_getinfo) easy_getinfo;
    decltype(&::curl_easy_strerror) easy_strerror;
    decltype(&::curl_easy_header) easy_header;
    decltype(&::curl_slist_append) slist_append;
    decltype(&::curl_slist_free_all) slist_free_all;
    decltype(&::curl_multi_init) multi_init;
    decltype(&::curl_multi_cleanup) multi_cleanup;
    decltype(&::curl_multi_setopt) multi_setopt;
    decltype(&::curl_multi_add_handle) multi_add_handle;
    decltype(&::curl_multi_remove_handle) multi_remove_handle;
    decltype(&::curl_multi_socket_action) multi_socket_action;
    decltype(&::curl_multi_info_read) multi_info_read;
    decltype(&::curl_multi_strerror) multi_strerror;
};

// Loads and initialises libcurl the first time; throws TransportError when it cannot.
const CurlLibrary &curl();

} // namespace lorvan

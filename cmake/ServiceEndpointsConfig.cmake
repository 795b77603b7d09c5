# Build-time addresses of the outside services. The defaults point at the stand-in service on
# loopback, which the run command starts on QUORVANA_STANDIN_PORT.
set(QUORVANA_STANDIN_PORT 8940 CACHE STRING "Port of the stand-in service the defaults point at")
set(_standin "http://127.0.0.1:${QUORVANA_STANDIN_PORT}")

set(QUORVANA_SERVICE_ORIGIN "${_standin}" CACHE STRING "Origin of the web service (no trailing slash)")
set(QUORVANA_ACCOUNT_HOST "localhost" CACHE STRING "Host name of the service's sign-in pages")
set(QUORVANA_SERVICE_DOMAIN "127.0.0.1" CACHE STRING "Registrable domain of the service")
set(QUORVANA_HELP_URL "${_standin}/help" CACHE STRING "Address of the service's help site")
set(QUORVANA_UPDATE_CDN_BASE "${_standin}/cdn" CACHE STRING "Base address of the update CDN")
set(QUORVANA_INTEGRATION_BASE "${_standin}/integration" CACHE STRING "Base address of the crash-report endpoints")
set(QUORVANA_PROXY_TEST_URL "${_standin}/ping" CACHE STRING "A page that answers quickly, fetched by the proxy test")

configure_file("${CMAKE_CURRENT_LIST_DIR}/ServiceEndpointsDefaults.h.in"
               "${CMAKE_BINARY_DIR}/app/ServiceEndpointsDefaults.h" @ONLY)

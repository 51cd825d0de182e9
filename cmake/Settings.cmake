# Build settings: secrets and addresses live here and nowhere else. They reach the code
# through the generated header <moravi/BuildSettings.h>.
#
# Override any of them at configure time, e.g. cmake -DMORAVI_DB_PASSPHRASE=... .
set(MORAVI_DB_PASSPHRASE "quietroomkey" CACHE STRING "Passphrase of the encrypted player database")
set(MORAVI_SCRAMBLE_BYTE "0x5A" CACHE STRING "XOR byte that scrambles the master-data documents")
# Empty addresses mean "the built-in development server" that the desktop program starts.
set(MORAVI_MASTER_SERVER "" CACHE STRING "Base address of the master-data file server")
set(MORAVI_TIME_SERVER "" CACHE STRING "Base address of the server-time API")
set(MORAVI_WALL_URL "" CACHE STRING "Address of the cross-promotion wall page")
set(MORAVI_AD_PUBLISHER_ID "dev-publisher" CACHE STRING "Publisher id of the ad network")
set(MORAVI_APP_VERSION "${PROJECT_VERSION}" CACHE STRING "App version reported by the host")

set(MORAVI_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
configure_file(${CMAKE_SOURCE_DIR}/cmake/BuildSettings.h.in
               ${MORAVI_GENERATED_DIR}/moravi/BuildSettings.h @ONLY)
add_library(moravi_settings INTERFACE)
target_include_directories(moravi_settings INTERFACE ${MORAVI_GENERATED_DIR})

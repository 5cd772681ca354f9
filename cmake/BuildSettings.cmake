# Build settings: every address, link and key the program uses. The defaults point at the sample data
# repository that tools/sample-repo serves on 127.0.0.1 and at the sample data-file key; a release build
# sets its own values on the cmake command line. They land in a generated header of constants.

set(TOLVANEX_DATA_RAW_BASE "http://127.0.0.1:8765/" CACHE STRING "Raw-file base of the data repository (ends in /)")
set(TOLVANEX_DATA_WEB_BASE "http://127.0.0.1:8765/" CACHE STRING "Web address of the data repository")
set(TOLVANEX_LEAFLET_FALLBACK_BASE "http://127.0.0.1:8765/leaf2/" CACHE STRING "Second leaflet repository")
set(TOLVANEX_INSTALLER_URL "http://127.0.0.1:8765/installer/tolvanex.exe" CACHE STRING "Address of the Windows installer")
set(TOLVANEX_WEB_SEARCH_URL "https://duckduckgo.com/?q=" CACHE STRING "Web search address; the query is appended")
set(TOLVANEX_IMAGE_SEARCH_URL "https://www.google.com/search?tbm=isch&q=" CACHE STRING "Image search address; the query is appended")
set(TOLVANEX_MEDICAL_SITE "medscape.com" CACHE STRING "Medical reference site used as a search filter")
set(TOLVANEX_START_PAGE "http://127.0.0.1:8765/" CACHE STRING "Start page of the web browser")
set(TOLVANEX_COMMUNITY_APP_LINK "tg://resolve?domain=tolvanex" CACHE STRING "Community chat channel, application link")
set(TOLVANEX_COMMUNITY_WEB_LINK "https://t.me/tolvanex" CACHE STRING "Community chat channel, web link")
set(TOLVANEX_CONTACT_EMAIL "support@tolvanex.example" CACHE STRING "Contact e-mail address")
set(TOLVANEX_DATA_KEY "1GbjepbPGQkICdxuyRpbx46F4vu6ovJYFKzlBSResck=" CACHE STRING "Data-file key (Base64 of 32 bytes)")
set(TOLVANEX_DATA_IV "riHwMmLWq/xyPVKhU9Jj0Q==" CACHE STRING "Data-file IV (Base64 of 16 bytes)")
set(TOLVANEX_LEAFLET_PASSWORD "sample-leaflet" CACHE STRING "Password of the leaflet PDFs")
set(TOLVANEX_INSTALLER_PUBLISHER "Tolvanex" CACHE STRING "Expected publisher of the installer's code signature")
set(TOLVANEX_INTERACTION_DATA_SOURCE "The interaction data in this build is a sample written for Tolvanex's development. It is not a clinical reference." CACHE STRING "The interaction checker's \"Data Source\" text: who the shipped interaction data comes from")
set(TOLVANEX_VERSION "1" CACHE STRING "Program version, dotted digits; the updater compares it with the announced win_ver")
# The largest file of each kind that a download accepts, in MiB: the transfer stops there with a message.
set(TOLVANEX_MAX_DRUG_DATA_SET_MIB "256" CACHE STRING "Largest drug data set a download accepts (MiB)")
set(TOLVANEX_MAX_QUESTION_BANK_MIB "128" CACHE STRING "Largest question bank a download accepts (MiB)")
set(TOLVANEX_MAX_PRESCRIPTIONS_MIB "64" CACHE STRING "Largest prescriptions file a download accepts (MiB)")
set(TOLVANEX_MAX_MINDMAP_PACKAGE_MIB "1024" CACHE STRING "Largest mind-map package a download accepts (MiB)")
set(TOLVANEX_MAX_LEAFLET_MIB "64" CACHE STRING "Largest leaflet a download accepts (MiB)")
set(TOLVANEX_MAX_INSTALLER_MIB "1024" CACHE STRING "Largest installer the updater accepts (MiB)")
mark_as_advanced(TOLVANEX_DATA_KEY TOLVANEX_DATA_IV TOLVANEX_LEAFLET_PASSWORD)

set(TOLVANEX_GENERATED_DIR "${CMAKE_BINARY_DIR}/generated")
configure_file("${CMAKE_SOURCE_DIR}/cmake/buildsettings.h.in" "${TOLVANEX_GENERATED_DIR}/tolvanex/buildsettings.h" @ONLY)

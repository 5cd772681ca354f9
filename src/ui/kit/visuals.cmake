# Theme, icons and the visual widgets.
target_sources(tolvanex_uikit PRIVATE
    sizes.h sizes.cpp
    style.h style.cpp programfontload.h
    focusring.h focusring.cpp
    colours.h
    theme.h theme.cpp
    themecatalog.h themecatalog.cpp
    icons.h icons.cpp
    resourcedata.h resourcedata.cpp
    glyphiconengine.h glyphiconengine.cpp
    flowlayout.h flowlayout.cpp
    taptile.h taptile.cpp
    framedbox.h framedbox.cpp
    glassmenu.h glassmenu.cpp
    openable.h
    slideindrawer.h slideindrawer.cpp
    speeddial.h speeddial.cpp
    searchquery.h searchquery.cpp
    typeaheadfield.h typeaheadfield.cpp
    easing.h
    huetint.h huetint.cpp
    glowingiconbutton.h glowingiconbutton.cpp
    scrollbutton.h scrollbutton.cpp
    cardlistview.h cardlistview.cpp
    embeddedviews.h embeddedviews.cpp)

# The default theme is the asset assets/theme.json (the file settings name as the default), compiled in
# as one text too, so that the theme in use before any is chosen is the same without a load.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/assets/theme.json")
file(READ "${PROJECT_SOURCE_DIR}/assets/theme.json" TOLVANEX_DEFAULT_THEME)
configure_file(defaulttheme.h.in "${TOLVANEX_GENERATED_DIR}/tolvanex/defaulttheme.h" @ONLY)

# The application style sheet, filled in by Theme::styleSheet.
qt_add_resources(tolvanex_uikit "tolvanex_style_sheet"
    PREFIX "/style"
    FILES application.qss)

include("${PROJECT_SOURCE_DIR}/cmake/IconFonts.cmake")
tolvanex_add_icon_fonts(tolvanex_uikit)

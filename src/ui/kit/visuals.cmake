# Theme, icons and the visual widgets.
target_sources(tolvanex_uikit PRIVATE
    style.h style.cpp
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
    slideindrawer.h slideindrawer.cpp
    speeddial.h speeddial.cpp
    typeaheadfield.h typeaheadfield.cpp
    easing.h
    huetint.h huetint.cpp
    glowingiconbutton.h glowingiconbutton.cpp
    scrollbutton.h scrollbutton.cpp
    cardlistview.h cardlistview.cpp)

# The application style sheet, filled in by Theme::styleSheet.
qt_add_resources(tolvanex_uikit "tolvanex_style_sheet"
    PREFIX "/style"
    FILES application.qss)

include("${PROJECT_SOURCE_DIR}/cmake/IconFonts.cmake")
tolvanex_add_icon_fonts(tolvanex_uikit)

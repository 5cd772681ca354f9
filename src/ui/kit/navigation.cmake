# Pages, navigation, dialogs, snack bars and loading barriers.
target_sources(tolvanex_uikit PRIVATE
    alertdialog.h alertdialog.cpp
    appbar.h appbar.cpp
    blur.h blur.cpp
    bottomsheet.h bottomsheet.cpp
    circularprogressindicator.h circularprogressindicator.cpp
    darkpanel.h darkpanel.cpp
    dialogs.h
    frosteddialog.h frosteddialog.cpp
    loadingbarrier.h loadingbarrier.cpp
    modaloverlay.h modaloverlay.cpp
    motion.h motion.cpp
    navigator.h navigator.cpp
    page.h page.cpp
    plaintext.h plaintext.cpp
    rowkeys.h rowkeys.cpp
    sheetslide.h sheetslide.cpp
    sidesheet.h sidesheet.cpp
    snackbar.h snackbar.cpp)

# The desktop program's translations: res/translations/quentorix_LANG.ts, compiled into .qm files
# that go into the program's resources under :/quentorix/translations.
#
# lupdate reads every layer a person's text can come from, the Qt-free ones included, where
# QX_TRANSLATE_NOOP, QX_TR and QX_TR_CP1252 mark the texts (core: QX_TRANSLATE_NOOP and
# QX_CORE_TR). `cmake --build build --target
# update_translations` brings the .ts files up to date with the sources; a test fails while they
# are not.

find_package(Qt6 REQUIRED COMPONENTS LinguistTools)

file(GLOB QX_TS_FILES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/res/translations/quentorix_*.ts)

# Read by lupdate only, never compiled: the sources of every folder the desktop program shows
# texts from.
set(QX_TR_SOURCES "")
foreach(dir core res document views platform/qt ui)
  file(GLOB_RECURSE dir_sources CONFIGURE_DEPENDS
       ${PROJECT_SOURCE_DIR}/${dir}/*.cpp ${PROJECT_SOURCE_DIR}/${dir}/*.h)
  list(APPEND QX_TR_SOURCES ${dir_sources})
endforeach()
list(FILTER QX_TR_SOURCES EXCLUDE REGEX "/core/generated/")
list(SORT QX_TR_SOURCES)

# Without locations, a text that only moves leaves the .ts as it is.
set(QX_LUPDATE_OPTIONS
    -tr-function-alias
    QT_TRANSLATE_NOOP+=QX_TRANSLATE_NOOP,QT_TRANSLATE_NOOP+=QX_TR,QT_TRANSLATE_NOOP+=QX_TR_CP1252,QT_TRANSLATE_NOOP+=QX_CORE_TR
    -locations none -no-obsolete -no-ui-lines -silent)

qt_add_translations(qx_ui
  TS_FILES ${QX_TS_FILES}
  SOURCES ${QX_TR_SOURCES}
  INCLUDE_DIRECTORIES ${PROJECT_SOURCE_DIR}
  RESOURCE_PREFIX /quentorix/translations
  LUPDATE_OPTIONS ${QX_LUPDATE_OPTIONS})

# The same run of lupdate for the test that the .ts files are up to date.
list(JOIN QX_TR_SOURCES "\n" sources_text)
file(WRITE ${PROJECT_BINARY_DIR}/translations/lupdate_sources.lst "${sources_text}\n")
set(QX_LUPDATE_OPTIONS ${QX_LUPDATE_OPTIONS} CACHE INTERNAL "lupdate's options for the .ts files")
set(QX_TS_FILES ${QX_TS_FILES} CACHE INTERNAL "the .ts files")
